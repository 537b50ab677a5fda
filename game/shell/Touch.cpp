/*
 * Reads the first touch of the Input service afresh on each call and turns "no service" and "no
 * touches" into the same empty answer.
 */
#include "game/shell/Touch.h"

#include "engine/core/Runtime.h"
#include "engine/world/Input.h"

namespace game {
namespace {

const engine::TouchPoint* FirstTouch(const engine::Runtime& runtime) {
    const engine::Input* input = runtime.GetService<engine::Input>();
    if (input == nullptr || input->TouchCount() == 0) {
        return nullptr;
    }
    // Points into storage the Input service owns, so it is read at once and not kept.
    return &input->GetTouch(0);
}

}  // namespace

bool Touch::HasInput(const engine::Runtime& runtime) {
    return FirstTouch(runtime) != nullptr;
}

// The empty answer (0, 0, 0) is also the screen's bottom-left corner; HasInput tells the two
// apart.
engine::Vector3 Touch::Position(const engine::Runtime& runtime) {
    const engine::TouchPoint* touch = FirstTouch(runtime);
    return touch != nullptr ? engine::Vector3(touch->position.x, touch->position.y, 0.0f)
                            : engine::Vector3();
}

engine::TouchPhase Touch::Phase(const engine::Runtime& runtime) {
    const engine::TouchPoint* touch = FirstTouch(runtime);
    return touch != nullptr ? touch->phase : engine::TouchPhase::Cancelled;
}

}  // namespace game
