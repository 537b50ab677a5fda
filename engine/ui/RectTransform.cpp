/*
 * Computes rectangles from anchors, pivot and parent size, and maps points between local, canvas
 * and screen space. LocalRect only derives sizes up the parent chain, while Sync also writes the
 * Transforms, ancestors first. Mappings go through the Transform's world position and then the
 * canvas, so they call Sync beforehand; otherwise they would use positions from an earlier layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Rect BoundsOf(const std::array<Vector2, 4>& points) {
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (const Vector2& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::array<Vector2, 4> Corners(const Rect& r) {
    return {Vector2{r.XMin(), r.YMin()}, Vector2{r.XMax(), r.YMin()}, Vector2{r.XMax(), r.YMax()},
            Vector2{r.XMin(), r.YMax()}};
}

}  // namespace

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

Vector2 RectTransform::DrivenSize() const {
    // On a canvas's own object the root is applied first, so drivenSize_ is read after that
    // update.
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        canvas->ApplyRoot();
    }
    return drivenSize_;
}

Rect RectTransform::ParentLocalRect() const {
    const RectTransform* parent = ParentRect();
    // Without a parent the size is zero, so the anchors add nothing and sizeDelta alone gives this
    // rectangle's size.
    return parent != nullptr ? parent->LocalRect() : Rect{};
}

Rect RectTransform::LocalRect() const {
    const Rect parent = ParentLocalRect();
    // Only the parent's size matters here, not its position. With a parent width of 1080, anchors
    // 0 to 1, sizeDelta.x -40 and pivot.x 0.5, the width is 1040 and x is -520.
    return RectFor({parent.width, parent.height});
}

Vector2 RectTransform::Size() const {
    const Rect r = LocalRect();
    return {r.width, r.height};
}

void RectTransform::Sync() const {
    SyncChain();
}

Rect RectTransform::SyncChain() const {
    if (driven_) {
        return RectFor({});  // the canvas places its rectangle and says how big it is
    }
    // A free root (no parent rectangle) keeps its local position as its anchored position.
    const RectTransform* parent = ParentRect();
    // The recursion places the ancestors before this rectangle and returns the parent's rectangle
    // on the way back, so it needn't be computed separately.
    const Rect parentRect = parent != nullptr ? parent->SyncChain() : Rect{};
    SyncWithParent(parentRect);
    return RectFor({parentRect.width, parentRect.height});
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // Layout treats a local position that differs from written_ as a direct move and recomputes
    // anchored_ from it. Syncing and then setting written_ to the current position rules that out,
    // so the new anchored position survives the SyncWithParent call below.
    Sync();
    anchored_ = position;
    written_ = GetTransform().LocalPosition().XY();
    if (!driven_) {
        SyncWithParent(ParentLocalRect());
    }
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    // Comes after the anchor changes, so the Transform is placed against the stretched anchors.
    SetAnchoredPosition({0.0f, 0.0f});
}

Vector2 RectTransform::LocalPointToScreenPoint(Vector2 local) const {
    Sync();
    const Vector3 world = GetTransform().TransformPoint(Vector3(local));
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr ? canvas->WorldToScreenPoint(world) : world.XY();
}

Vector2 RectTransform::ScreenPointOf(Vector2 normalized) const {
    const Rect r = LocalRect();
    // r.x is minus pivot times width, so the fraction counts from the left edge whatever the
    // pivot: width 200, pivot 0 and fraction 0.5 give x = 100, while pivot 0.5 gives 0.
    return LocalPointToScreenPoint({r.x + r.width * normalized.x, r.y + r.height * normalized.y});
}

Rect RectTransform::ScreenRect() const {
    std::array<Vector2, 4> points = Corners(LocalRect());
    // Each corner is mapped separately because rotation can make any of them the outermost one.
    for (Vector2& p : points) {
        p = LocalPointToScreenPoint(p);
    }
    return BoundsOf(points);
}

Rect RectTransform::CanvasRect() const {
    Sync();
    const Canvas* canvas = GetCanvas();
    std::array<Vector2, 4> points = Corners(LocalRect());
    for (Vector2& p : points) {
        const Vector3 world = GetTransform().TransformPoint(Vector3(p));
        p = canvas != nullptr ? canvas->WorldToCanvasPoint(world) : world.XY();
    }
    return BoundsOf(points);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local,
                                            const Camera* camera) const {
    Sync();
    const Canvas* canvas = GetCanvas();
    if (canvas == nullptr) {
        return false;
    }
    Vector3 world;
    if (!canvas->ScreenToWorldPoint(screen, GetTransform().Position().z, camera, world)) {
        return false;
    }
    // Written only on success; on a false return the caller's point is left as it was, so the
    // result must be checked before using it.
    local = GetTransform().InverseTransformPoint(world).XY();
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen, const Camera* camera) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screen, local, camera) && LocalRect().Contains(local);
}

}  // namespace engine
