// The web event store in local storage (see SdkServices.h).
#include "sdk/events/web/WebEventStore.h"
#include "sdk/setup/SdkServices.h"

namespace sdk {

std::unique_ptr<events::EventStore> OpenWebEventStore(const events::EventsSettings& settings) {
    return std::make_unique<events::WebEventStore>(settings.webStorageKey,
                                                   static_cast<std::size_t>(settings.webMaxEvents),
                                                   static_cast<std::size_t>(settings.webMaxBytes));
}

}  // namespace sdk
