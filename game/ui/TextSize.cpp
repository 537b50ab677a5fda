/*
 * Scales labels from minFontSize, which Apply stores unscaled, so repeated option changes never
 * compound.
 */
#include "game/ui/TextSize.h"

#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "game/common/AccessOptions.h"

namespace game {

void TextSize::Apply(engine::TextLabel& label, float layoutSize) {
    label.minFontSize = layoutSize;
    label.fontSize = layoutSize * AccessOptions::Of(label.GetRuntime()).TextScale();
}

void TextSize::ApplyToAll(engine::Runtime& runtime) {
    for (engine::TextLabel* label : runtime.FindComponents<engine::TextLabel>(true)) {
        if (label->minFontSize > 0.0f) {
            Apply(*label, label->minFontSize);
        }
    }
}

void TextSize::OnEnable() {
    engine::Runtime* runtime = &GetRuntime();
    // The handler captures the runtime, not `this`, because ApplyToAll is static; the subscription
    // is kept in `changed_` until OnDisable resets it.
    changed_ = AccessOptions::Of(*runtime).changed.Subscribe([runtime] { ApplyToAll(*runtime); });
}

void TextSize::OnDisable() {
    changed_.Reset();
}

}  // namespace game
