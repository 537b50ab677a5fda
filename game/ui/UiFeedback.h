// UiFeedback — what the kit's buttons give the player besides their own press look: the click
// sound, through a hook the presentation shell connects its audio player to.
//
// One per game scene, created with the scene's UiKit and destroyed with the scene, so the
// reloaded scene's shell connects its own. Without a connection a click makes no sound (the
// headless player leaves the shell out; so do tests of single parts).
//
// Frame phase: the click's (Input).
#pragma once

#include "engine/core/Component.h"
#include "game/common/Hook.h"

namespace game {

class UiFeedback : public engine::Component {
public:
    /// A kit button was clicked.
    Hook<void()> click;
};

}  // namespace game
