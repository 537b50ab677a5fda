// Selectable — the base of the UI controls (Button, Toggle, Slider, InputField).
//
// The EventSystem hands a control the touches that hit it or one of its graphics below it,
// in the Input phase: down, drag, up, click (up over the control it went down on), select when
// pressed, deselect when another control or empty space is pressed. A control that is not
// interactable, or is disabled, still blocks touches with its graphics but reacts to none.
// The visual state (normal, highlighted, pressed, selected, disabled) changes through
// `DoStateTransition`; the default tints `targetGraphic` with the matching colour of `colors`.
// Controls that show their state another way (a button that shrinks while pressed) override
// `DoStateTransition` and `InstantClearState`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color selected{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
public:
    Ref<Graphic> targetGraphic;  ///< tinted by the state; empty: the Graphic on this object
    ColorBlock colors;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Interactable, enabled and on an active object.
    bool IsInteractable() const;
    /// True while a touch that went down on the control is over it.
    bool IsPressed() const { return pressed_ && inside_ && IsInteractable(); }
    bool IsSelected() const { return selected_; }
    SelectionState CurrentState() const { return state_; }

    // ---- touch hooks, called by the EventSystem ----------------------------------------------
    virtual void OnPointerDown(const PointerEventData& e);
    virtual void OnPointerUp(const PointerEventData& e);
    virtual void OnPointerEnter(const PointerEventData& e);
    virtual void OnPointerExit(const PointerEventData& e);
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnSelect();
    virtual void OnDeselect();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    /// Shows `state`; `instant` when there is no reason to animate (enable, clear).
    virtual void DoStateTransition(SelectionState state, bool instant);
    /// Forgets the press, hover and selection at once and clears the tint (disable,
    /// deactivation); it does not call DoStateTransition.
    virtual void InstantClearState();
    /// Recomputes the state and calls DoStateTransition when it changed.
    void EvaluateAndTransition(bool instant);
    Graphic* TargetGraphic() const;

private:
    SelectionState ComputeState() const;

    bool interactable_ = true;
    bool pressed_ = false;
    bool inside_ = false;
    bool selected_ = false;
    SelectionState state_ = SelectionState::Normal;
};

}  // namespace engine
