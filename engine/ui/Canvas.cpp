/*
 * Sizes and places a canvas from the screen and camera, lays out the rectangles below it, and
 * converts points between world, screen and canvas space. A layout pass first fixes the root, then
 * updates the safe-area child, and only then compares the cached node list with its last recorded
 * state to decide whether any rectangle needs work. The list is flat with parents first, so one
 * forward loop can both lay out children and jump over hidden subtrees. The conversions share
 * EventCamera and the canvas's own local rectangle, so they depend on the root having been placed.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/CloneMap.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/ComponentRegistry.h"
#include "engine/world/Screen.h"

namespace engine {

namespace {

// Layout inputs are compared bit for bit: equal bits give equal results.
std::uint64_t Bits(Vector2 v) {
    std::uint64_t word;
    // The whole vector must fit one 64-bit word, or the copy would miss part of it and a change
    // could go unnoticed.
    static_assert(sizeof(v) == sizeof(word));
    std::memcpy(&word, &v, sizeof(word));
    return word;
}

bool SameBits(const Rect& a, const Rect& b) {
    // Comparing bytes makes a NaN equal to itself, so it does not force a pass each time, while
    // 0.0 and -0.0 count as different.
    return std::memcmp(&a, &b, sizeof(Rect)) == 0;
}

}  // namespace

void Canvas::Awake() {
    // Called for its side effect: it adds the RectTransform if the object has none.
    GetRectTransform();
}

void Canvas::OnEnable() {
    ComponentRegistry<Canvas>::Enable(*this);
    // The returned reference is not needed; the call makes sure touches are dispatched once a
    // canvas is enabled.
    EventSystem::Of(GetRuntime());
}

void Canvas::OnDisable() {
    ComponentRegistry<Canvas>::Disable(*this);
}

void Canvas::RemapReferences(const CloneMap& map) {
    map.Remap(worldCamera);
    // UpdateSafeAreaRect writes to whatever this points at, so a copy that still held the
    // original's rectangle would move the wrong canvas's child.
    map.Remap(safeArea_);
}

RectTransform& Canvas::GetRectTransform() const {
    GameObject& o = GetGameObject();
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (rt == nullptr) {
        rt = o.AddComponent<RectTransform>();
    }
    // A world-space canvas is sized by its own rectangle; the others by the screen.
    rt->driven_ = renderMode != CanvasRenderMode::WorldSpace;
    // Each call sets `driven_` anew, so a change of renderMode takes effect at the next access.
    return *rt;
}

float Canvas::ScaleFactor() const {
    return ScaleFactorOn(Screen::Of(GetRuntime()));
}

// On a 1080 by 2400 screen with the default reference, rw is 1 and rh is 1.25: Expand gives 1,
// Shrink gives 1.25, and an even match gives about 1.118. A reference with a zero or negative side
// skips the ratios and leaves the scale at 1.
float Canvas::ScaleFactorOn(const Screen& screen) const {
    const float w = static_cast<float>(screen.Width());
    const float h = static_cast<float>(screen.Height());
    float s = 1.0f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        s = constantScaleFactor;
    } else if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) {
        const float rw = w / referenceResolution.x;
        const float rh = h / referenceResolution.y;
        switch (scaleMode) {
            case CanvasScaleMode::Expand:
                s = std::min(rw, rh);
                break;
            case CanvasScaleMode::Shrink:
                s = std::max(rw, rh);
                break;
            default: {
                const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                // Blending logarithms treats doubling and halving as equal and opposite: ratios 2
                // and 0.5 at m = 0.5 give 1, where a plain average would give 1.25.
                s = std::exp2(std::log2(rw) * (1.0f - m) + std::log2(rh) * m);
                break;
            }
        }
    }
    // A zero-sized screen or a constant factor of 0 ends up here as 0 or a non-finite value.
    // Falling back to 1 keeps ApplyRoot's division by the scale valid.
    return std::isfinite(s) && s > 0.0f ? s : 1.0f;
}

Vector2 Canvas::Size() const {
    return GetRectTransform().Size();
}

Camera* Canvas::EventCamera() const {
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    // An assigned camera is used as it is, without checking that it is enabled or marked main;
    // only the fallback applies those tests.
    if (Camera* own = worldCamera.Get()) {
        return own;
    }
    return Camera::Main(GetRuntime());
}

void Canvas::ApplyRoot() const {
    RectTransform& rt = GetRectTransform();
    if (renderMode == CanvasRenderMode::WorldSpace) {
        rt.driven_ = false;  // sized by its own sizeDelta, placed by its own Transform
        return;
    }
    const Screen& screen = Screen::Of(GetRuntime());
    const float w = static_cast<float>(screen.Width());
    const float h = static_cast<float>(screen.Height());
    const float s = ScaleFactorOn(screen);
    rt.driven_ = true;
    rt.pivot = {0.5f, 0.5f};
    // Dividing pixels by the scale gives canvas units: a 2160 by 3840 screen at scale 2 becomes
    // 1080 by 1920.
    rt.drivenSize_ = {w / s, h / s};
    Transform& t = GetTransform();
    const Camera* camera = EventCamera();
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera && camera != nullptr) {
        // World units per canvas unit: size 5 shows 10 world units, so a canvas 1920 high gets 10
        // / 1920, about 0.0052. The width then fits too, as the canvas has the screen's
        // proportions.
        const float k = 2.0f * camera->orthographicSize / rt.drivenSize_.y;
        t.SetPosition(camera->GetTransform().Position() + Vector3{0.0f, 0.0f, planeDistance});
        t.SetLocalScale({k, k, 1.0f});
    } else {
        // With the pivot at the centre, placing it mid-screen and scaling by s makes world
        // positions equal pixels. A camera canvas that finds no camera also lands here.
        t.SetPosition({w * 0.5f, h * 0.5f, 0.0f});
        t.SetLocalScale({s, s, 1.0f});
    }
    t.SetLocalEulerAngles({});
}

void Canvas::RefreshLayout() {
    ApplyRoot();
    // This must run before the comparison below: it writes the child's anchors, so a changed safe
    // area shows up as a changed node and triggers a pass.
    UpdateSafeAreaRect();
    const RectTransform& rt = GetRectTransform();
    // ApplyRoot has just sized a screen canvas; a world-space one has its own rectangle.
    const Rect root = rt.driven_ ? rt.RectOfSize(rt.drivenSize_) : rt.LocalRect();
    const std::uint64_t structure = GetRuntime().StructureVersion();
    if (layout_.structure != structure) {
        layout_.nodes.clear();
        layout_.alwaysPass = false;
        CollectLayout(GetGameObject(), -1);
        layout_.rects.resize(layout_.nodes.size());
        layout_.structure = structure;
        // Fresh nodes have no recorded state yet, so the next test must not trust `seen`.
        layout_.laidOut = false;
    }
    if (layout_.laidOut && !layout_.alwaysPass && SameBits(root, layout_.root) &&
        LayoutUnchanged()) {
        return;
    }
    // Parents come before their children, so each node finds its parent's rectangle ready.
    const std::size_t count = layout_.nodes.size();
    for (std::size_t i = 0; i < count;) {
        LayoutNode& node = layout_.nodes[i];
        if (!node.object->ActiveSelf()) {
            // Recording the inactive flag lets LayoutUnchanged skip this subtree, and makes the
            // node read as changed once it is shown.
            node.seen = StateOf(node);
            i = static_cast<std::size_t>(node.end);  // laid out when it is shown: every reader
            continue;                                // refreshes the layout first
        }
        const Rect& parent =
            node.parent < 0 ? root : layout_.rects[static_cast<std::size_t>(node.parent)];
        node.rect->SyncWithParent(parent);
        layout_.rects[i] = node.rect->RectFor({parent.width, parent.height});
        // Taken after the layout calls, so that anything they write counts as the settled state
        // rather than as a change next time.
        node.seen = StateOf(node);
        ++i;
    }
    layout_.root = root;
    layout_.laidOut = true;
}

bool Canvas::LayoutUnchanged() const {
    const std::size_t count = layout_.nodes.size();
    for (std::size_t i = 0; i < count;) {
        const LayoutNode& node = layout_.nodes[i];
        if (!SameState(node)) {
            return false;
        }
        // SameState has just confirmed the flag, so `seen.active` is also the current one. Changes
        // inside a hidden subtree are therefore not noticed until it is shown.
        i = node.seen.active ? i + 1 : static_cast<std::size_t>(node.end);
    }
    return true;
}

Canvas::LayoutState Canvas::StateOf(const LayoutNode& node) {
    const RectTransform& rt = *node.rect;
    // The order of these words must match the indices in SameState; a layout input added here
    // needs a test there too.
    return {{Bits(rt.anchorMin), Bits(rt.anchorMax), Bits(rt.pivot), Bits(rt.sizeDelta),
             Bits(rt.anchored_), Bits(rt.written_),
             Bits(node.object->GetTransform().LocalPosition().XY())},
            node.object->ActiveSelf()};
}

bool Canvas::SameState(const LayoutNode& node) {
    const RectTransform& rt = *node.rect;
    const auto& seen = node.seen.bits;
    // One test for all seven words: any differing bit leaves a bit in the sum.
    const std::uint64_t differ = (Bits(rt.anchorMin) ^ seen[0]) | (Bits(rt.anchorMax) ^ seen[1]) |
                                 (Bits(rt.pivot) ^ seen[2]) | (Bits(rt.sizeDelta) ^ seen[3]) |
                                 (Bits(rt.anchored_) ^ seen[4]) | (Bits(rt.written_) ^ seen[5]) |
                                 (Bits(node.object->GetTransform().LocalPosition().XY()) ^ seen[6]);
    return differ == 0 && node.object->ActiveSelf() == node.seen.active;
}

// Appends each child before its descendants. For A with child B, followed by a sibling C, the
// nodes are A, B, C with `end` values 2, 2 and 3.
void Canvas::CollectLayout(const GameObject& parent, std::int32_t parentIndex) {
    for (const auto& child : parent.Children()) {
        const RectTransform* rt = child->GetComponent<RectTransform>();
        if (rt == nullptr) {
            continue;  // a plain object ends the layout below it
        }
        layout_.alwaysPass = layout_.alwaysPass || rt->driven_;
        const auto index = static_cast<std::int32_t>(layout_.nodes.size());
        layout_.nodes.push_back({child.get(), rt, parentIndex, 0, {}});
        CollectLayout(*child, index);
        // The node is reached by index because the recursion may have grown the vector and moved
        // its elements.
        layout_.nodes[static_cast<std::size_t>(index)].end =
            static_cast<std::int32_t>(layout_.nodes.size());
    }
}

Vector2 Canvas::WorldToScreenPoint(Vector3 world) const {
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        return world.XY();
    }
    const Camera* camera = EventCamera();
    return camera != nullptr ? camera->WorldToScreenPoint(world).XY() : world.XY();
}

bool Canvas::ScreenToWorldPoint(Vector2 screen, float z, const Camera* camera,
                                Vector3& world) const {
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        world = {screen.x, screen.y, z};
        return true;
    }
    const Camera* cam = camera != nullptr ? camera : EventCamera();
    if (cam == nullptr) {
        if (renderMode == CanvasRenderMode::ScreenSpaceCamera) {
            world = {screen.x, screen.y, z};  // laid out like an overlay without a camera
            return true;
        }
        return false;
    }
    // The camera expects depth relative to itself: a plane at z = 0 seen from a camera at z = -10
    // has depth 10.
    const float depth = z - cam->GetTransform().Position().z;
    world = cam->ScreenToWorldPoint({screen.x, screen.y, depth});
    return true;
}

Vector2 Canvas::WorldToCanvasPoint(Vector3 world) const {
    const RectTransform& rt = GetRectTransform();
    const Rect r = rt.LocalRect();
    const Vector2 local = GetTransform().InverseTransformPoint(world).XY();
    // Local points are measured from the pivot, so subtracting the rectangle's corner moves the
    // origin to the bottom left. On a centred canvas 1080 wide, local x = 0 becomes 540.
    return {local.x - r.x, local.y - r.y};
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screen) const {
    Vector3 world;
    // The point is taken at the canvas's own depth. Without a usable camera a world-space canvas
    // returns (0, 0), which looks the same as its bottom-left corner.
    if (!ScreenToWorldPoint(screen, GetTransform().Position().z, nullptr, world)) {
        return {};
    }
    return WorldToCanvasPoint(world);
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) const {
    const Rect r = GetRectTransform().LocalRect();
    const Vector3 world =
        GetTransform().TransformPoint({canvasPoint.x + r.x, canvasPoint.y + r.y, 0.0f});
    return WorldToScreenPoint(world);
}

Rect Canvas::SafeArea() const {
    const Rect safe = Screen::Of(GetRuntime()).SafeArea();
    const Rect r = GetRectTransform().LocalRect();
    const Vector2 a = ScreenToCanvasPoint({safe.XMin(), safe.YMin()});
    const Vector2 b = ScreenToCanvasPoint({safe.XMax(), safe.YMax()});
    // ScreenToCanvasPoint counts from the bottom-left corner, so adding r.x and r.y turns the
    // position back into local space; the size is a difference and needs no shift.
    return {a.x + r.x, a.y + r.y, b.x - a.x, b.y - a.y};
}

RectTransform& Canvas::SafeAreaRect() {
    if (RectTransform* existing = safeArea_.Get()) {
        return *existing;
    }
    GameObject* o = GetRuntime().CreateObject("SafeArea", &GetGameObject());
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->Stretch();
    safeArea_ = Ref<RectTransform>(rt);
    // Sets the anchors at once, so the caller does not get a rectangle still stretched over the
    // whole canvas until the next layout.
    UpdateSafeAreaRect();
    return *rt;
}

void Canvas::UpdateSafeAreaRect() const {
    RectTransform* rt = safeArea_.Get();
    if (rt == nullptr) {
        return;
    }
    const Screen& screen = Screen::Of(GetRuntime());
    const Rect safe = screen.LayoutArea();
    const float w = static_cast<float>(screen.Width());
    const float h = static_cast<float>(screen.Height());
    // Anchors are fractions of the screen: a 96 pixel strip at the bottom of a 1920 pixel screen
    // gives anchorMin.y = 0.05. They are rewritten on each refresh, so values set by other code do
    // not last.
    rt->anchorMin = {safe.XMin() / w, safe.YMin() / h};
    rt->anchorMax = {safe.XMax() / w, safe.YMax() / h};
    rt->sizeDelta = {};
}

}  // namespace engine
