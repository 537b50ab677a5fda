/*
 * Every change of state passes through SetIsOnWithoutNotify, which stores the value and then
 * updates the graphic, so listeners called by SetIsOn already find both in step.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() const {
    if (Graphic* g = graphic.Get()) {
        g->SetEnabled(isOn_);
    }
}

void Toggle::OnPointerClick(const PointerEventData& /*e*/) {
    if (IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

// Applies the starting state, which may never have gone through a setter.
void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(graphic);
}

}  // namespace engine
