#include "game/progress/SaveNotice.h"

#include "engine/core/Runtime.h"
#include "game/progress/SaveStatus.h"

namespace game {

void SaveNotice::Awake() {
    changed_ = SaveStatus::Of(GetRuntime()).Changed.Subscribe([this] { Refresh(); });
    Refresh();  // a failure before a level change still shows in the next scene
}

void SaveNotice::OnDestroy() {
    changed_.Reset();
}

void SaveNotice::Refresh() {
    if (strip != nullptr) {
        strip->SetActive(SaveStatus::Of(GetRuntime()).Failing());
    }
}

}  // namespace game
