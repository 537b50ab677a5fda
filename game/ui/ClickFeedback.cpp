/*
 * Adds a click listener to the button on the same object in Awake and removes it in OnDestroy,
 * using button_ and listener_ to remember what to undo.
 */
#include "game/ui/ClickFeedback.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/Button.h"
#include "game/ui/UiFeedback.h"

namespace game {

void ClickFeedback::Awake() {
    engine::Button* button = GetComponent<engine::Button>();
    if (button == nullptr) {
        return;
    }
    button_ = engine::Ref<engine::Button>(button);
    listener_ = button->onClick.AddListener([this] {
        if (const UiFeedback* target = feedback.Get()) {
            target->click();
        }
    });
}

void ClickFeedback::OnDestroy() {
    // Null when Awake found no button, so there is no listener to remove.
    if (engine::Button* button = button_.Get()) {
        button->onClick.RemoveListener(listener_);
    }
}

void ClickFeedback::RemapReferences(const engine::CloneMap& map) {
    map.Remap(feedback);
}

}  // namespace game
