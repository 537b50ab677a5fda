/*
 * Passes a click on to `onClick` listeners.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& /*e*/) {
    // Tested at click time, so disabling mid-press drops the click.
    if (!IsInteractable()) {
        return;
    }
    onClick.Invoke();
}

}  // namespace engine
