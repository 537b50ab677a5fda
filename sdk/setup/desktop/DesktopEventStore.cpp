// The desktop event store beside the save (see SdkServices.h).
#include "engine/prefs/PreferencesPath.h"
#include "sdk/events/desktop/SqliteEventStore.h"
#include "sdk/setup/SdkServices.h"

namespace sdk {

std::unique_ptr<events::EventStore> OpenDesktopEventStore(
    const std::optional<std::string>& dataDirFlag, const events::EventsSettings& settings) {
    return std::make_unique<events::SqliteEventStore>(
        engine::ResolveDataDirectory(dataDirFlag) / settings.desktopFile, settings.desktopMaxBytes);
}

}  // namespace sdk
