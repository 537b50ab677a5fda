/*
 * Finds or creates the session service in the runtime, and clears dead popup handles out of the
 * open stack whenever that stack is read.
 */
#include "game/shell/ShellSession.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "game/shell/BasePopup.h"

namespace game {

ShellSession& ShellSession::Of(engine::Runtime& runtime) {
    if (ShellSession* session = runtime.GetService<ShellSession>()) {
        return *session;
    }
    return runtime.EmplaceService<ShellSession>();
}

std::vector<engine::Ref<BasePopup>>& ShellSession::ActivePopups() {
    std::erase_if(activePopups_, [](const engine::Ref<BasePopup>& p) { return !p.Alive(); });
    // Callers get the stored list itself, so what they change in it stays.
    return activePopups_;
}

}  // namespace game
