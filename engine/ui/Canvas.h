// Canvas — the root of a UI tree: maps canvas units onto the screen and orders UI for hits.
//
// Canvas units: the canvas is `referenceResolution` (1080 × 1920 portrait) scaled to the screen
// by `scaleMode`. The default, Expand, scales by the smaller of width ratio and height ratio, so
// the whole reference rectangle is always visible and the spare room goes to the longer side;
// MatchWidthOrHeight blends the two ratios in log space by `matchWidthOrHeight` (0 = width,
// 1 = height); Shrink takes the larger ratio; ConstantPixelSize uses `constantScaleFactor`.
// Render modes: ScreenSpaceOverlay (world positions of UI are screen pixels), ScreenSpaceCamera
// (the canvas fills the view of `worldCamera`, or the main camera, `planeDistance` in front of
// it, so UI world positions are world units and an element can be placed over a world object),
// WorldSpace (the canvas's own Transform and rectangle size place it). Put a canvas on a root
// object. Hit testing (EventSystem) tries canvases with a higher `sortingOrder` first, then the
// later in hierarchy order. `RefreshLayout` lays out the whole tree; it runs in LateUpdate, and
// hit testing and the render list call it too. A pass that finds every rectangle as the last one
// left it changes nothing and stops after the comparison. It never draws.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class RectTransform;
class Screen;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { Expand, MatchWidthOrHeight, Shrink, ConstantPixelSize };

class Canvas final : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;      ///< ScreenSpaceCamera / WorldSpace; empty: the main camera
    float planeDistance = 10.0f;  ///< world units in front of the camera (ScreenSpaceCamera)
    int sortingOrder = 0;         ///< higher is on top
    Vector2 referenceResolution{1080.0f, 1920.0f};  ///< canvas units
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    float matchWidthOrHeight = 0.0f;   ///< 0..1, MatchWidthOrHeight only
    float constantScaleFactor = 1.0f;  ///< pixels per canvas unit, ConstantPixelSize only

    /// Screen pixels per canvas unit (1 on the 1080 × 1920 headless screen).
    float ScaleFactor() const;
    /// The canvas's size in canvas units.
    Vector2 Size() const;
    /// The canvas's own rectangle (added with the canvas).
    RectTransform& GetRectTransform() const;
    /// The camera that converts screen points for this canvas; nullptr for an overlay canvas
    /// or when no camera exists.
    Camera* EventCamera() const;

    /// Lays out the canvas and every rectangle below it.
    void RefreshLayout();

    /// The screen's safe area in the canvas's local space (origin at the canvas's centre).
    Rect SafeArea() const;
    /// A child rectangle "SafeArea" stretched over the screen's layout area (the safe area
    /// less the strips an ad banner keeps), kept in line by the layout; created on first use.
    RectTransform& SafeAreaRect();

    // ---- conversions (pixels origin bottom-left; canvas points origin bottom-left) -----------
    Vector2 WorldToScreenPoint(Vector3 world) const;
    /// A screen point on the plane at world depth `z`; `camera` overrides the canvas's camera
    /// for camera and world-space canvases. False when such a canvas has no camera.
    bool ScreenToWorldPoint(Vector2 screen, float z, const Camera* camera, Vector3& world) const;
    Vector2 WorldToCanvasPoint(Vector3 world) const;
    Vector2 ScreenToCanvasPoint(Vector2 screen) const;
    Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { RefreshLayout(); }
    void RemapReferences(const CloneMap& map) override;

private:
    friend class RectTransform;
    /// Sizes the canvas's rectangle and places its Transform from the screen and camera.
    void ApplyRoot() const;
    float ScaleFactorOn(const Screen& screen) const;
    void UpdateSafeAreaRect() const;

    // The rectangles below the canvas in depth-first order, so a pass is one loop instead of a
    // walk with a component look-up per object. Rebuilt when the runtime's object tree has
    // changed; hidden objects stay in the list and are skipped with their subtree. A copy of
    // the canvas (Instantiate) starts without one.
    //
    // Each node keeps, bit for bit, what its layout reads and what the last pass left behind
    // (its RectTransform's fields, anchored and written positions, its Transform's position,
    // its active flag). When the canvas's own rectangle and every node's state are as the last
    // pass left them, a new pass would compute the same numbers and write them back, so it is
    // skipped. The fields are plain data, so "changed" is found by comparing, not by marking.
    struct LayoutState {
        std::array<std::uint64_t, 7> bits{};  // seven Vector2s, one word each
        bool active = false;
    };
    struct LayoutNode {
        const GameObject* object;
        const RectTransform* rect;
        std::int32_t parent;  // index of the parent's node; -1: the canvas itself
        std::int32_t end;     // index just past this node's subtree
        LayoutState seen;     // as the last pass left it
    };
    struct LayoutList {
        LayoutList() = default;
        LayoutList(const LayoutList&) {}
        LayoutList& operator=(const LayoutList&) = delete;
        std::vector<LayoutNode> nodes;
        std::vector<Rect> rects;  // each node's rectangle in the current pass
        std::uint64_t structure = 0;
        bool laidOut = false;     // `seen` and `root` describe the last pass
        bool alwaysPass = false;  // a nested canvas below: its size follows the screen
        Rect root;
    };
    void CollectLayout(const GameObject& parent, std::int32_t parentIndex);
    static LayoutState StateOf(const LayoutNode& node);
    static bool SameState(const LayoutNode& node);
    /// True when every node still reads as the last pass left it.
    bool LayoutUnchanged() const;

    LayoutList layout_;
    Ref<RectTransform> safeArea_;
};

}  // namespace engine
