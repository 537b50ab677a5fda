/*
 * Plays the tutorial by tapping what its hand points at, in two halves: one Look presses, the next
 * lifts at the same stored point. TargetPoint supplies the press point and withholds it when
 * something else would receive the touch.
 */
#include "app/sim/SimTutorialFinger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Input.h"
#include "game/tutorial/TutorialManager.h"

namespace sim {
namespace {

// Counts the object itself as well as its parents, so a hit on a label or icon inside a button is
// accepted as a hit on the button.
bool IsOrIsBelow(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

void SimTutorialFinger::Look(engine::Runtime& rt) {
    engine::Input* input = rt.GetService<engine::Input>();
    if (input == nullptr) {
        return;
    }
    // Returns after lifting, so a new press waits for the following Look and a tap takes two
    // calls.
    if (down_) {
        input->TouchUp(kFingerId, *down_);
        down_.reset();
        return;
    }
    down_ = TargetPoint(rt);
    if (down_) {
        input->TouchDown(kFingerId, *down_);
    }
}

std::optional<engine::Vector2> SimTutorialFinger::TargetPoint(engine::Runtime& rt) {
    game::TutorialManager* manager = game::TutorialManager::Instance();
    const engine::GameObject* pointed = manager != nullptr ? manager->PointedObject() : nullptr;
    const std::optional<engine::Vector2> tip =
        pointed != nullptr ? manager->PointerScreenPoint() : std::nullopt;
    if (!tip) {
        return std::nullopt;
    }
    // A control is tapped where it is the topmost thing; a place on the map where no control
    // covers it.
    const engine::Graphic* top = engine::EventSystem::Of(rt).RaycastUi(*tip);
    // A pointed object without a RectTransform is taken as a place on the map and needs the
    // raycast to hit nothing. One that has a RectTransform needs a hit on itself or a child, so a
    // miss makes it unreachable.
    const bool reachable = top != nullptr
                               ? IsOrIsBelow(&top->GetGameObject(), pointed)
                               : pointed->GetComponent<engine::RectTransform>() == nullptr;
    return reachable ? tip : std::nullopt;
}

}  // namespace sim
