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
// hit testing and the render list call it too. It never draws.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { Expand, MatchWidthOrHeight, Shrink, ConstantPixelSize };

class Canvas : public Component {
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
    /// A child rectangle "SafeArea" stretched over the safe area, kept in line by the layout;
    /// created on first use.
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
    void UpdateSafeAreaRect() const;

    Ref<RectTransform> safeArea_;
};

}  // namespace engine
