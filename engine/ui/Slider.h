// Slider — a value between a minimum and a maximum, set by code or by dragging along it.
//
// The value is kept inside [min, max] (and rounded to a whole number with `WholeNumbers`);
// changing it raises `onValueChanged` with the new value, `SetValueWithoutNotify` does not.
// Pressing and dragging sets the value from the touch's horizontal position over the track: the
// parent rectangle of `handleRect` if set, else of `fillRect`, else the slider's own rectangle,
// left = min, right = max. `fillRect`'s right anchor and `handleRect`'s anchors follow the
// normalised value, so the render list shows the bar without knowing about sliders.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;    ///< stretched from the left to the value; may be empty
    Ref<RectTransform> handleRect;  ///< placed at the value; may be empty
    UiEvent<float> onValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    /// Sets the range (a max below min is raised to min) and re-clamps the value, notifying.
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// 0..1 over the range; 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEnable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    float ClampValue(float v) const;
    void Set(float value, bool notify);
    void UpdateVisuals() const;
    void SetFromPointer(Vector2 screen);
    const RectTransform* Track() const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
