/*
 * Teaches one station's upgrade with a coroutine that waits in two phases and a per-frame follower
 * that places the hand. ShowTutorial picks the station and sets _station, _update and _onBtn;
 * LateUpdate and PointedObject read them through CurrentTarget. The target is worked out anew at
 * each call, so closing the panel or changing its tab moves the hand without the coroutine taking
 * part.
 */
#include "game/tutorial/UpgradeStationStep.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/shell/CameraManager.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

bool UpgradeStationStep::CanStart() {
    const GameManager* manager = GameManager::Instance();
    // The comparison is strict: level 11 does not start the step, level 12 does.
    return manager != nullptr && manager->GameData().MetroLevel > kMetroLevelAbove;
}

StationMetro* UpgradeStationStep::ChooseStation(const Level& level) {
    std::vector<StationMetro*> candidates;
    for (const LineMetro* line : level.LinesMetro()) {
        for (Point* point : line->Points()) {
            StationMetro* s = point != nullptr ? point->AsStation() : nullptr;
            // Level 0 is required because the second wait ends once the level is above 0; a
            // station already upgraded would end it at once.
            if (s != nullptr && s->IsActive && s->StationLevel() == 0) {
                candidates.push_back(s);
            }
        }
    }
    // Stability decides ties: with prices 50, 30, 30 in line order, the first of the two 30s ends
    // up in front.
    std::stable_sort(candidates.begin(), candidates.end(), [](StationMetro* a, StationMetro* b) {
        return a->UpgradePassengerPrice() < b->UpgradePassengerPrice();
    });
    return candidates.empty() ? nullptr : candidates.front();
}

engine::Routine UpgradeStationStep::ShowTutorial() {
    const GameManager* manager = GameManager::Instance();
    StationMetro* chosen = manager != nullptr && manager->CurrentLevel() != nullptr
                               ? ChooseStation(*manager->CurrentLevel())
                               : nullptr;
    if (chosen == nullptr) {
        // Ending here leaves _update false, so LateUpdate does nothing for this run.
        co_return;
    }
    _station = engine::Ref<StationMetro>(chosen);
    _update = true;
    chosen->ShowTutorialAnim();
    if (CameraManager* camera = Manager->cameraManager.Get()) {
        camera->MoveTo(chosen->GetTransform().Position());
    }
    // Only a starting place for the hand; Follow sets the position again each frame while _update
    // is true.
    const engine::Vector2 at = PointerPointOf(StationScreenPoint(*chosen));

    // This wait ends when the panel opens on whichever station, since IsActive does not say which.
    // CurrentTarget checks the station itself and points back at the chosen one if the panel shows
    // another.
    engine::Routine toPanel = Manager->PointerTo(
        at, [] { return StationUpgradeUI::IsActive(); }, nullptr, 0.0f);
    co_await std::move(toPanel);

    _onBtn = true;
    // The condition holds its own Ref and looks the station up at each check; a null one counts as
    // not upgraded.
    const engine::Ref<StationMetro> station = _station;
    engine::Routine toUpgrade = Manager->PointerTo(
        at,
        [station] {
            const StationMetro* s = station.Get();
            return s != nullptr && s->StationLevel() > 0;
        },
        nullptr, 0.0f);
    co_await std::move(toUpgrade);

    // Looked up again because the station may be gone after the waits, when `chosen` can no longer
    // be relied on.
    if (StationMetro* s = _station.Get()) {
        s->HideTutorialAnim();
    }
    _update = false;
    _onBtn = false;
    _station.Reset();
}

engine::Vector2 UpgradeStationStep::StationScreenPoint(const StationMetro& station) const {
    if (_cam == nullptr) {
        return {};
    }
    return _cam->WorldToScreenPoint(station.GetTransform().Position()).XY();
}

UpgradeStationStep::Target UpgradeStationStep::CurrentTarget() const {
    StationMetro* station = _station.Get();
    if (station == nullptr) {
        return {};
    }
    const StationUpgradeUI* panel = _panel.Get();
    if (_onBtn && panel != nullptr && StationUpgradeUI::IsActive() && panel->Station() == station) {
        // A panel without passenger tab content counts as showing it. With the train tab open the
        // hand points at the passengers tab, and after that tab is tapped, at the upgrade button.
        const bool passengersShown =
            panel->_passengerTabContent == nullptr || panel->_passengerTabContent->ActiveSelf();
        engine::Button* control =
            passengersShown ? panel->_upgradePassengers : panel->_passengerTab;
        const engine::RectTransform* rect =
            control != nullptr ? control->GetComponent<engine::RectTransform>() : nullptr;
        if (rect != nullptr) {
            return {&control->GetGameObject(), ScreenPointOf(*rect, rect->LocalRect().Center()),
                    false};
        }
    }
    // Also reached when the panel's control or its rectangle is missing, so the hand still has a
    // target.
    return {&station->GetGameObject(), StationScreenPoint(*station), true};
}

engine::GameObject* UpgradeStationStep::PointedObject() {
    return _update && Running() ? CurrentTarget().object : nullptr;
}

void UpgradeStationStep::LateUpdate() {
    if (_update && Running()) {
        Follow();
    }
}

void UpgradeStationStep::Follow() {
    const Target target = CurrentTarget();
    engine::RectTransform* pointer = Manager->Pointer();
    if (target.object == nullptr || pointer == nullptr) {
        return;
    }
    // Placed before it is shown or hidden, so the hand is already at the right point when it
    // becomes visible.
    pointer->SetAnchoredPosition(PointerPointOf(target.screen));
    if (!target.onMap) {
        Manager->SetPointerSeen(true);
        return;
    }
    Manager->SetPointerSeen(InView(target.screen));
    // Only a target on the map may move the camera; a panel control has returned above. _station
    // is set here, since CurrentTarget gives no object without it.
    KeepInView(_station.Get()->GetTransform().Position(), target.screen);
}

}  // namespace game
