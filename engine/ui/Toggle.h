// Toggle — an on/off control: a click flips `IsOn` and raises `onValueChanged` with the new value.
//
// `graphic` (the check mark) is enabled exactly while the toggle is on. Setting the value to what
// it already is raises nothing; `SetIsOnWithoutNotify` changes it silently. Groups are not
// supported.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;  ///< shown while on; may be empty
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void ShowGraphic() const;
    bool isOn_ = true;
};

}  // namespace engine
