#include "engine/web/WebCanvas.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// clang-format off
// The browser's own reason for refusing a WebGL context: the statusMessage of the
// "webglcontextcreationerror" event it fires at the canvas while refusing. A browser with WebGL
// turned off altogether may have no WebGLRenderingContext at all (and fire nothing), and the
// context creation would then stop on a ReferenceError: 0 tells the caller not to try.
EM_JS(int, rushline_watch_context_refusal, (const char* selector), {
    if (typeof WebGLRenderingContext === "undefined") return 0;
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return 1;
    var watch = { canvas: canvas, reason: "" };
    watch.listener = function(e) { watch.reason = e.statusMessage || ""; };
    canvas.addEventListener("webglcontextcreationerror", watch.listener);
    Module.rushlineContextRefusal = watch;
    return 1;
});

// The reason seen since the watch began (malloc'd UTF-8; null when none), and the watch ends.
EM_JS(char*, rushline_take_context_refusal, (), {
    var watch = Module.rushlineContextRefusal;
    delete Module.rushlineContextRefusal;
    if (!watch) return 0;
    watch.canvas.removeEventListener("webglcontextcreationerror", watch.listener);
    if (!watch.reason) return 0;
    var size = lengthBytesUTF8(watch.reason) + 1;
    var p = _malloc(size);
    stringToUTF8(watch.reason, p, size);
    return p;
});
// clang-format on

namespace {

std::string TakeContextRefusal() {
    char* text = rushline_take_context_refusal();
    if (text == nullptr) {
        return {};
    }
    std::string reason(text);
    std::free(text);
    return reason;
}

}  // namespace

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
    if (rushline_watch_context_refusal(selector_.c_str()) == 0) {
        if (error != nullptr) {
            *error = "this browser gave no WebGL context (WebGL is turned off or not supported)";
        }
        return false;
    }
    context_ = emscripten_webgl_create_context(selector_.c_str(), &attributes);
    const std::string refusal = TakeContextRefusal();
    if (context_ <= 0) {
        if (error != nullptr) {
            *error = "this browser gave no WebGL context (" +
                     (refusal.empty() ? "error " + std::to_string(context_) : refusal) + ")";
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
