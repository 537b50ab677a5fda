// WebCanvas — the page's <canvas>: its drawing-buffer size in device pixels and its WebGL 1
// context (the GLES2 renderer draws into it).
//
// The page's stylesheet decides where the canvas sits and how big it is in CSS pixels; once per
// frame, before the Input phase, `UpdateSize` makes the drawing buffer match that size times the
// device pixel ratio (capped, so a high-density phone does not draw four times the pixels it
// can show). A lost WebGL context (the browser may drop it when memory runs short) is reported,
// and the app makes a new renderer when it is restored.
//
// Only for the web build; the engine elsewhere never includes it.
#pragma once

#include <string>

namespace engine {

class WebCanvas {
public:
    explicit WebCanvas(std::string selector = "#canvas");
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    /// Makes a WebGL 1 context (no alpha, depth, stencil or multisampling: the renderer
    /// smooths its own edges) and makes it current. False with a reason when WebGL is missing:
    /// the browser's own where it gives one.
    bool CreateContext(std::string* error);

    /// Matches the drawing buffer to the element's CSS size; true when the size changed.
    bool UpdateSize();

    /// Drawing-buffer size, device pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Device pixels per CSS pixel actually used (after the cap).
    double PixelRatio() const { return pixelRatio_; }
    const std::string& Selector() const { return selector_; }

    /// True between a context loss and its restoration.
    bool ContextLost() const { return lost_; }
    /// True once after the browser gave the context back; the renderer must be made anew.
    bool TakeContextRestored();

    /// Device pixel ratios above this are drawn at this ratio.
    static constexpr double kMaximumPixelRatio = 3.0;
    /// Neither side of the drawing buffer grows past this many pixels.
    static constexpr int kMaximumSide = 4096;

private:
    static int OnLost(int type, const void* reserved, void* self);
    static int OnRestored(int type, const void* reserved, void* self);

    std::string selector_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    int width_ = 0;
    int height_ = 0;
    double pixelRatio_ = 1.0;
    bool lost_ = false;
    bool restored_ = false;
};

}  // namespace engine
