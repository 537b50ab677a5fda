/*
 * Converts points between rectangles, screen pixels and the pointer hand's parent for the tutorial
 * steps, and steers the camera back to a place that has left the view. Pixels are the common
 * ground: a step takes a spot in its target to the screen with ScreenPointOf, then into the hand's
 * parent with PointerPointOf. The steering keeps one timer between calls, so a step has to call
 * KeepInView repeatedly, as from LateUpdate.
 */
#include "game/tutorial/BaseTutorialStep.h"

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Screen.h"
#include "game/shell/CameraManager.h"
#include "game/shell/Touch.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

bool BaseTutorialStep::Running() const {
    return Manager != nullptr && Manager->RunningStep() == this;
}

// The parent is looked up on each call, because PointerTo can put the hand under another
// rectangle. With no manager, hand or parent, or a failed conversion, the result is a default
// Vector2.
engine::Vector2 BaseTutorialStep::PointerPointOf(engine::Vector2 screen) const {
    const engine::RectTransform* pointer = Manager != nullptr ? Manager->Pointer() : nullptr;
    const engine::RectTransform* parent = pointer != nullptr ? pointer->ParentRect() : nullptr;
    engine::Vector2 local;
    if (parent == nullptr || !parent->ScreenPointToLocalPoint(screen, local)) {
        return {};
    }
    return local;
}

engine::Vector2 BaseTutorialStep::ScreenPointOf(const engine::RectTransform& rect,
                                                engine::Vector2 local) {
    return rect.LocalPointToScreenPoint(local);
}

bool BaseTutorialStep::InView(engine::Vector2 screen) const {
    const CameraManager* camera = Manager != nullptr ? Manager->cameraManager.Get() : nullptr;
    if (camera != nullptr) {
        return camera->VisibleScreenRect().Contains(screen);
    }
    const engine::Screen* display = GetRuntime().GetService<engine::Screen>();
    return display == nullptr || engine::Rect{0.0f, 0.0f, static_cast<float>(display->Width()),
                                              static_cast<float>(display->Height())}
                                     .Contains(screen);
}

void BaseTutorialStep::KeepInView(engine::Vector3 world, engine::Vector2 screen) {
    CameraManager* camera = Manager != nullptr ? Manager->cameraManager.Get() : nullptr;
    if (camera == nullptr) {
        return;
    }
    const float now = GetRuntime().Clock().Time();
    // A touch restarts the count as well: out of view at 10 s with the last touch seen at 13 s,
    // the camera moves at about 15 s.
    if (InView(screen) || Touch::HasInput(GetRuntime())) {
        outOfViewSince_.reset();
        return;
    }
    if (!outOfViewSince_) {
        outOfViewSince_ = now;
    }
    // The count goes on while a camera animation runs, so a place still out of view afterwards may
    // be steered to at once.
    if (now - *outOfViewSince_ < kSteerDelay || camera->animRuns) {
        return;
    }
    camera->MoveTo(world);
    // Counting anew here spaces the requests by kSteerDelay; otherwise each later call could ask
    // for the same move again.
    outOfViewSince_ = now;
}

}  // namespace game
