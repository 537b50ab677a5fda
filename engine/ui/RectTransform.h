// RectTransform — the rectangle of a UI element, laid out inside its parent's rectangle.
//
// Units are canvas units (the canvas's reference resolution, 1080 × 1920 by default). The
// anchors are fractions of the parent's rectangle; `pivot` is the fraction of this rectangle
// that sits at the anchored position; `sizeDelta` is the size beyond the anchors' span (the
// whole size when both anchors are the same). As in players' engines the object's Transform
// carries the result: its local position is the pivot in the parent's local space (origin at
// the parent's pivot), so world positions, rotation and scale come from the Transform chain
// and the Canvas maps the chain onto the screen. Setting the Transform's local position
// directly moves the element (the anchored position follows at the next layout); changing a
// parent's size keeps the anchored position. A rectangle without a parent rectangle is a free
// root: its anchored position is its local position. Layout runs lazily on every query and for the
// whole canvas in its `RefreshLayout` (Input phase hit tests, LateUpdate, the render list). It
// never draws.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Canvas;

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};      ///< 0..1 of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};      ///< 0..1 of the parent's rectangle
    Vector2 pivot{0.5f, 0.5f};          ///< 0..1 of this rectangle
    Vector2 sizeDelta{100.0f, 100.0f};  ///< canvas units

    /// Position of the pivot relative to the anchors' reference point, canvas units.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    /// Sets both anchors (a point anchor).
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Stretches over the whole parent with no margin.
    void Stretch();

    /// The rectangle in its own local space (the pivot at the origin), canvas units.
    Rect LocalRect() const;
    /// Width and height, canvas units.
    Vector2 Size() const;
    /// The rectangle in the canvas's space, origin at the canvas's bottom-left, canvas units
    /// (the bounding box if rotated).
    Rect CanvasRect() const;
    /// The rectangle on the screen, pixels (the bounding box if rotated).
    Rect ScreenRect() const;
    /// A point of the local rectangle (0..1 of it; (0.5, 0.5) is the centre) on the screen.
    Vector2 ScreenPointOf(Vector2 normalized) const;

    /// Converts a screen point (pixels) to this rectangle's local space. `camera` is used when
    /// the canvas renders through a camera (nullptr: the canvas's camera); an overlay canvas
    /// ignores it. False when the element is under no canvas or no camera is available.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local,
                                 const Camera* camera = nullptr) const;
    bool ContainsScreenPoint(Vector2 screen, const Camera* camera = nullptr) const;
    /// Local point → screen point (pixels).
    Vector2 LocalPointToScreenPoint(Vector2 local) const;

    /// The nearest enabled canvas on this object or above it, or nullptr.
    Canvas* GetCanvas() const;
    /// The parent's rectangle component, or nullptr.
    RectTransform* ParentRect() const;

    /// Brings the Transform in line with the layout, parents first.
    void Sync() const;

private:
    friend class Canvas;
    /// Places the Transform against the parent's rectangle (parent local space). Inline: the
    /// canvas's layout pass runs it for every rectangle every frame.
    void SyncWithParent(const Rect& parentRect) const {
        const Vector2 anchor{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                             anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
        const Vector2 reference{parentRect.x + parentRect.width * anchor.x,
                                parentRect.y + parentRect.height * anchor.y};
        Transform& t = GetTransform();
        const Vector3 local = t.LocalPosition();
        if (local.XY() != written_) {
            anchored_ =
                local.XY() - reference;  // moved through the Transform since the last layout
        }
        written_ = reference + anchored_;
        t.SetLocalPosition({written_.x, written_.y, local.z});
    }
    /// This rectangle for a parent of the given size.
    Rect RectFor(Vector2 parentSize) const {
        return RectOfSize(driven_
                              ? DrivenSize()
                              : Vector2{parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                                        parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y});
    }
    Rect RectOfSize(Vector2 size) const {
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    /// A canvas's own rectangle: its size as the canvas places it now.
    Vector2 DrivenSize() const;
    /// Brings the Transforms from the canvas down to this one in line; this rectangle.
    Rect SyncChain() const;
    Rect ParentLocalRect() const;

    // The anchored position is the source of truth; `written_` is the local position last
    // written to the Transform, so a direct change of the Transform can be noticed. A new
    // element sits at its anchors, as in players' engines.
    mutable Vector2 anchored_{};
    mutable Vector2 written_{};
    mutable bool driven_ = false;  // a canvas's own rectangle: sized and placed by the canvas
    mutable Vector2 drivenSize_{};
};

}  // namespace engine
