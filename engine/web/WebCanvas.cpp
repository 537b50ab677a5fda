#include "engine/web/WebCanvas.h"

#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>

namespace engine {

WebCanvas::WebCanvas(std::string selector) : selector_(std::move(selector)) {}

WebCanvas::~WebCanvas() {
    emscripten_set_webglcontextlost_callback(selector_.c_str(), nullptr, false, nullptr);
    emscripten_set_webglcontextrestored_callback(selector_.c_str(), nullptr, false, nullptr);
    if (context_ > 0) {
        emscripten_webgl_destroy_context(context_);
    }
}

bool WebCanvas::CreateContext(std::string* error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    attributes.preserveDrawingBuffer = false;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    // The renderer needs no WebGL extension; turning them all on costs tens of milliseconds
    // before the first frame on some browsers.
    attributes.enableExtensionsByDefault = false;
    context_ = emscripten_webgl_create_context(selector_.c_str(), &attributes);
    if (context_ <= 0) {
        if (error != nullptr) {
            *error = "this browser gave no WebGL context (error " + std::to_string(context_) + ")";
        }
        context_ = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    emscripten_set_webglcontextlost_callback(selector_.c_str(), this, false, &WebCanvas::OnLost);
    emscripten_set_webglcontextrestored_callback(selector_.c_str(), this, false,
                                                 &WebCanvas::OnRestored);
    UpdateSize();
    return true;
}

bool WebCanvas::UpdateSize() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    if (emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        return false;
    }
    pixelRatio_ = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaximumPixelRatio);
    const int width =
        std::clamp(static_cast<int>(std::lround(cssWidth * pixelRatio_)), 1, kMaximumSide);
    const int height =
        std::clamp(static_cast<int>(std::lround(cssHeight * pixelRatio_)), 1, kMaximumSide);
    if (width == width_ && height == height_) {
        return false;
    }
    width_ = width;
    height_ = height;
    emscripten_set_canvas_element_size(selector_.c_str(), width_, height_);
    return true;
}

bool WebCanvas::TakeContextRestored() {
    const bool restored = restored_;
    restored_ = false;
    return restored;
}

int WebCanvas::OnLost(int, const void*, void* self) {
    static_cast<WebCanvas*>(self)->lost_ = true;
    return 1;  // preventDefault: ask the browser to restore the context later
}

int WebCanvas::OnRestored(int, const void*, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    canvas->lost_ = false;
    canvas->restored_ = true;
    emscripten_webgl_make_context_current(canvas->context_);
    return 1;
}

}  // namespace engine
