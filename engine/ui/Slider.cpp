/*
 * Keeps a number within a range and shows it through the horizontal anchors of the fill and handle
 * rectangles. Changes to the value, the range or the rounding all pass through Set, which clamps,
 * refreshes the visuals and notifies only if the value changed. Touches run the other way: screen
 * point, local point on the track, fraction, value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::ClampValue(float v) const {
    // NaN compares false with everything, so std::clamp would pass it through; the minimum
    // replaces it first.
    if (std::isnan(v)) {
        v = min_;
    }
    v = std::clamp(v, min_, max_);
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
    const float next = ClampValue(value);
    if (next == value_) {
        // The value may be the same while the range is not: 5 moves from fraction 0.5 to 0.25 when
        // 0..10 becomes 0..20.
        UpdateVisuals();
        return;
    }
    value_ = next;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Slider::SetRange(float minValue, float maxValue) {
    min_ = std::isfinite(minValue) ? minValue : 0.0f;
    // Keeps max_ from falling below min_, which std::clamp requires: a range of 5 to 2 becomes 5
    // to 5, and NormalizedValue then returns 0 instead of dividing by zero.
    max_ = std::isfinite(maxValue) ? std::max(maxValue, min_) : min_;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(min_ + (max_ - min_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() const {
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = n;
        handle->anchorMax.x = n;
    }
}

const RectTransform* Slider::Track() const {
    // The anchors are fractions of the part's parent, so touches are measured on that same
    // rectangle. The handle's parent is preferred, then the fill's, then the slider's own
    // rectangle.
    for (const RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (part != nullptr) {
            if (const RectTransform* parent = part->ParentRect()) {
                return parent;
            }
        }
    }
    return GetComponent<RectTransform>();
}

void Slider::SetFromPointer(Vector2 screen) {
    const RectTransform* track = Track();
    Vector2 local;
    if (track == nullptr || !track->ScreenPointToLocalPoint(screen, local)) {
        return;
    }
    const Rect r = track->LocalRect();
    if (r.width <= 0.0f) {
        return;
    }
    // r.x is the left edge relative to the pivot. With width 200, r.x -100 and local.x 50 the
    // fraction is 0.75; touches past either end are clamped in SetNormalizedValue.
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) {
        SetFromPointer(e.position);
    }
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) {
        SetFromPointer(e.position);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(fillRect);
    map.Remap(handleRect);
}

}  // namespace engine
