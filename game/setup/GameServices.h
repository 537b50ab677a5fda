// GameServices — the outside services every entry point puts into its runtime before the first
// scene: our ad network (with the room its banner takes in the game's layout, BannerRoom) and
// consent service, the event store with the four event-reporting SDKs,
// and the advertising side's settings; then the event-analytics SDK is activated, as a game does
// when the application loads.
//
// The app chooses the event store for its platform (SQLite beside the save on the desktop and in
// the headless player, the browser's local storage on the web) and hands it in; everything else
// is the same everywhere. Each service reads its content file in assets/ (assets/sdk/*.json,
// assets/tuning/TarnwickCustomSettings.json) and then what the command line or the page address
// asked for (SdkOptions). A content file that cannot be read is logged naming the file and the
// field and the service runs with its defaults; nothing here stops the game from starting.
//
// Without the ad network (`withAds` false: the headless player unless asked for ads) the
// advertising side stays off: the consent flow still runs, the game still starts, requests for
// ads answer "not loaded".
#pragma once

#include <functional>
#include <memory>

#include "sdk/setup/SdkOptions.h"
#include "sdk/setup/SdkServices.h"

namespace engine {
class Runtime;
}
namespace sdk::events {
class EventStore;
struct EventsSettings;
}  // namespace sdk::events

namespace game {

struct GameServicesOptions {
    sdk::SdkOptions sdk;
    bool withAds = true;
};

class GameServices {
public:
    /// Opens the platform's event store with the event log's settings (OpenDesktopEventStore,
    /// OpenWebEventStore, or a memory store).
    using StoreFactory =
        std::function<std::unique_ptr<sdk::events::EventStore>(const sdk::events::EventsSettings&)>;

    /// Installs the services into `runtime`, the event store from `openStore`, and activates
    /// the event-analytics SDK.
    static sdk::SdkServices Install(engine::Runtime& runtime, const StoreFactory& openStore,
                                    const GameServicesOptions& options = {});
};

}  // namespace game
