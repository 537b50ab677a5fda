// TextSize — keeps the size of the screen's texts with the player's large-text option: each text
// the UI kit made is drawn at its layout size times AccessOptions::TextScale, and no larger than
// its rectangle holds (TextLabel::minFontSize keeps the layout size as the floor, so a text that
// fits today never gets smaller). When the option changes, every such text of the loaded scenes
// takes the new size at once; the layout itself (places and sizes) stays as it is.
//
// One per UI kit (object "TextSize", made by UiKit::Create). Frame phase: the options' `changed`
// event. Never: touches a text the kit did not make (minFontSize 0).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class TextLabel;
}

namespace game {

class TextSize : public engine::Component {
public:
    /// Gives a kit text of layout size `layoutSize` its size for the current option.
    static void Apply(engine::TextLabel& label, float layoutSize);
    /// Resizes every kit text of the runtime's loaded scenes, hidden ones too.
    static void ApplyToAll(engine::Runtime& runtime);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription changed_;
};

}  // namespace game
