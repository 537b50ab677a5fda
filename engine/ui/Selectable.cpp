/*
 * Turns touch and selection hooks into the flags pressed_, inside_ and selected_, and derives one
 * visual state from them and interactable_. The hooks set their flags and then call
 * EvaluateAndTransition, which stores the state and shows it through the virtual
 * DoStateTransition. Disabling takes another path: InstantClearState resets the flags directly,
 * and the next OnEnable shows the state again.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() {
    // A live target that was already assigned is kept; the graphic on this object is only the
    // fallback.
    if (!targetGraphic.Alive()) {
        targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    }
}

void Selectable::RemapReferences(const CloneMap& map) {
    map.Remap(targetGraphic);
}

Graphic* Selectable::TargetGraphic() const {
    return targetGraphic.Get();
}

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) {
        return;
    }
    interactable_ = interactable;
    if (!interactable) {
        // Drops the press so that it does not resume when the control becomes interactable again.
        // Hover and selection are kept, so it may come back as Selected or Highlighted.
        pressed_ = false;
    }
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled();
}

SelectionState Selectable::ComputeState() const {
    // The order of the tests is the priority. A selected control under a held finger is Pressed,
    // turns Selected when the finger slides off, and is Pressed again when it returns.
    if (!interactable_) {
        return SelectionState::Disabled;
    }
    if (pressed_ && inside_) {
        return SelectionState::Pressed;
    }
    if (selected_) {
        return SelectionState::Selected;
    }
    if (inside_) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
    const SelectionState next = ComputeState();
    // An instant call goes through even when the state is unchanged. OnEnable needs this:
    // InstantClearState leaves the tint white with state_ already Normal, so a plain comparison
    // would never apply colors.normal.
    if (next == state_ && !instant) {
        return;
    }
    // Recorded even on an inactive object, where only the display is skipped; OnEnable shows it
    // later.
    state_ = next;
    if (GetGameObject().ActiveInHierarchy()) {
        DoStateTransition(next, instant);
    }
}

void Selectable::DoStateTransition(SelectionState state, bool /*instant*/) {
    Graphic* graphic = TargetGraphic();
    if (graphic == nullptr) {
        return;
    }
    switch (state) {
        case SelectionState::Normal:
            graphic->SetTransitionTint(colors.normal);
            break;
        case SelectionState::Highlighted:
            graphic->SetTransitionTint(colors.highlighted);
            break;
        case SelectionState::Pressed:
            graphic->SetTransitionTint(colors.pressed);
            break;
        case SelectionState::Selected:
            graphic->SetTransitionTint(colors.selected);
            break;
        case SelectionState::Disabled:
            graphic->SetTransitionTint(colors.disabled);
            break;
    }
}

void Selectable::InstantClearState() {
    pressed_ = false;
    inside_ = false;
    selected_ = false;
    // interactable_ outlives the clear, so a control that was switched off is still Disabled
    // afterwards.
    state_ = interactable_ ? SelectionState::Normal : SelectionState::Disabled;
    if (Graphic* graphic = TargetGraphic()) {
        graphic->SetTransitionTint(Color::White());
    }
}

void Selectable::OnEnable() {
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    if (EventSystem* events = GetRuntime().GetService<EventSystem>()) {
        events->Forget(*this);
    }
    // Runs after Forget, so flags changed by any hook during that call are reset too.
    InstantClearState();
}

void Selectable::OnPointerDown(const PointerEventData& /*e*/) {
    if (!IsInteractable()) {
        return;
    }
    pressed_ = true;
    inside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(const PointerEventData& /*e*/) {
    // No interactable check here, unlike OnPointerDown: a control switched off in mid-touch must
    // still drop its flags.
    pressed_ = false;
    inside_ = false;  // a finger that lifts no longer hovers
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(const PointerEventData& /*e*/) {
    inside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(const PointerEventData& /*e*/) {
    inside_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect() {
    selected_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect() {
    selected_ = false;
    EvaluateAndTransition(false);
}

}  // namespace engine
