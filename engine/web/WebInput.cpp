/*
 * Turns the browser's touch, mouse, wheel and key events into calls on the Input service. The
 * constructor registers free functions with this as user data, they forward to the On... methods,
 * and the destructor unregisters them. Input is looked up anew for each event, and the event is
 * dropped when there is none. Positions pass through ToPixels first. What lasts between events is
 * the table that maps browser touch identifiers to finger slots, and whether a left press began on
 * the canvas.
 */
#include "engine/web/WebInput.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/web/WebCanvas.h"
#include "engine/world/Input.h"

// clang-format off
// The canvas's rectangle in CSS client coordinates (left, top, width, height).
EM_JS(void, rushline_canvas_rect, (const char* selector, double* out), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, width: 1, height: 1};
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});
// clang-format on

namespace engine {
namespace {

int OnTouchEvent(int type, const EmscriptenTouchEvent* e, void* self) {
    static_cast<WebInput*>(self)->OnTouch(type, e);
    return 1;  // consumed: no scrolling, zooming or imitated mouse events
}

// Only the press is consumed. Moves and releases come from the whole window, so the rest of the
// page must still be able to react to them.
int OnMouseEvent(int type, const EmscriptenMouseEvent* e, void* self) {
    static_cast<WebInput*>(self)->OnMouse(type, e);
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 1 : 0;
}

int OnWheelEvent(int, const EmscriptenWheelEvent* e, void* self) {
    static_cast<WebInput*>(self)->OnWheel(e);
    return 1;  // no page zoom or scroll
}

// The result of OnKey decides whether the browser's own action for the key is suppressed.
int OnKeyEvent(int, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<WebInput*>(self)->OnKey(e);
}

// The first code point of UTF-8 text, or 0 when the text is not exactly one character.
char32_t SingleCharacter(std::string_view s) {
    if (s.empty()) {
        return 0;
    }
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t length = b0 < 0x80         ? 1
                         : (b0 >> 5) == 6  ? 2
                         : (b0 >> 4) == 14 ? 3
                         : (b0 >> 3) == 30 ? 4
                                           : 0;
    // The length must match exactly, which rejects named keys: "Shift" starts with a one-byte
    // character but has five bytes.
    if (length == 0 || s.size() != length) {
        return 0;
    }
    // Strips the length marker from the lead byte; each further byte then adds six bits. "é" (C3
    // A9) gives 3, then 0xE9.
    char32_t c = length == 1   ? b0
                 : length == 2 ? (b0 & 0x1f)
                 : length == 3 ? (b0 & 0x0f)
                               : (b0 & 0x07);
    for (std::size_t i = 1; i < length; ++i) {
        c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3f);
    }
    return c;
}

}  // namespace

// The browser keeps this pointer until the destructor runs, so the object must stay at one
// address. The canvas must outlive it, because its selector is needed again to unregister.
WebInput::WebInput(Runtime& runtime, const WebCanvas& canvas) : runtime_(runtime), canvas_(canvas) {
    const char* target = canvas_.Selector().c_str();
    emscripten_set_touchstart_callback(target, this, false, &OnTouchEvent);
    emscripten_set_touchmove_callback(target, this, false, &OnTouchEvent);
    emscripten_set_touchend_callback(target, this, false, &OnTouchEvent);
    emscripten_set_touchcancel_callback(target, this, false, &OnTouchEvent);
    emscripten_set_mousedown_callback(target, this, false, &OnMouseEvent);
    // Moves and the release are watched on the whole window, so a drag that leaves the
    // canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &OnMouseEvent);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &OnMouseEvent);
    emscripten_set_wheel_callback(target, this, false, &OnWheelEvent);
    // Keys are taken from the window because a canvas does not normally hold keyboard focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &OnKeyEvent);
}

// A null callback removes the handler, so the targets must match those of the constructor; one
// left out would later be called with a dangling pointer.
WebInput::~WebInput() {
    const char* target = canvas_.Selector().c_str();
    emscripten_set_touchstart_callback(target, nullptr, false, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, false, nullptr);
    emscripten_set_touchend_callback(target, nullptr, false, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, false, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, false, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    emscripten_set_wheel_callback(target, nullptr, false, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
}

Input* WebInput::GetInput() const {
    return runtime_.GetService<Input>();
}

// Converts client coordinates to drawing-buffer pixels with y pointing up from the bottom. For an
// 800x600 CSS canvas at (10, 20) with a 1600x1200 buffer, client (110, 70) becomes x = 100 * 2 =
// 200 and y = 1200 - 50 * 2 = 1100. The rectangle is read on each call, so scrolling or a new
// layout needs no extra handling.
Vector2 WebInput::ToPixels(double clientX, double clientY) const {
    double rect[4];
    rushline_canvas_rect(canvas_.Selector().c_str(), rect);
    // A collapsed canvas has no width to divide by, so the scale falls back to 1.
    const double sx = rect[2] > 0.0 ? canvas_.Width() / rect[2] : 1.0;
    const double sy = rect[3] > 0.0 ? canvas_.Height() / rect[3] : 1.0;
    const double x = (clientX - rect[0]) * sx;
    const double y = canvas_.Height() - (clientY - rect[1]) * sy;
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Maps a browser touch identifier, which can be any number, to a slot below kMaximumFingers. With
// create set, an unknown identifier takes the lowest free slot: if slots 0 and 1 are held and 0
// lifts, the next touch gets 0. Returns -1 when the identifier is unknown or all slots are taken.
int WebInput::FingerFor(long identifier, bool create) {
    for (int i = 0; i < kMaximumFingers; ++i) {
        // A released slot still holds its old identifier, so used_ has to be checked as well.
        if (used_[i] && fingers_[i] == identifier) {
            return i;
        }
    }
    if (!create) {
        return -1;
    }
    for (int i = 0; i < kMaximumFingers; ++i) {
        if (!used_[i]) {
            used_[i] = true;
            fingers_[i] = identifier;
            return i;
        }
    }
    return -1;
}

void WebInput::ReleaseFinger(int finger) {
    used_[finger] = false;
}

void WebInput::OnTouch(int eventType, const void* touchEvent) {
    Input* input = GetInput();
    const auto* e = static_cast<const EmscriptenTouchEvent*>(touchEvent);
    if (input == nullptr) {
        return;
    }
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that are merely resting on the screen; handling those would
        // repeat their last action.
        if (!t.isChanged) {
            continue;
        }
        const Vector2 at = ToPixels(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
        // Only a start may claim a slot. A touch that found none is therefore ignored for its
        // whole life, and its moves and end never reach Input.
        const int finger = FingerFor(t.identifier, eventType == EMSCRIPTEN_EVENT_TOUCHSTART);
        if (finger < 0) {
            continue;
        }
        switch (eventType) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                input->TouchDown(finger, at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                input->TouchMove(finger, at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                input->TouchUp(finger, at);
                // Frees the slot for the next touch, once Input has been told about the end.
                ReleaseFinger(finger);
                break;
            // Of the registered touch events only the cancel is left, and it is passed on without
            // a position.
            default:
                input->TouchCancel(finger);
                ReleaseFinger(finger);
                break;
        }
    }
}

void WebInput::OnMouse(int eventType, const void* mouseEvent) {
    Input* input = GetInput();
    const auto* e = static_cast<const EmscriptenMouseEvent*>(mouseEvent);
    // Other buttons neither press nor release, but a move is still forwarded whatever its button
    // field says.
    if (input == nullptr || e->button != 0) {
        if (input != nullptr && eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            input->MouseMove(
                ToPixels(static_cast<double>(e->clientX), static_cast<double>(e->clientY)));
        }
        return;
    }
    const Vector2 at = ToPixels(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        mouseDown_ = true;
        // Brings the pointer to the press point before the button goes down there.
        input->MouseMove(at);
        input->MouseDown(at);
    } else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP) {
        // The window also reports releases of presses that began outside the canvas; those have no
        // matching MouseDown and are dropped.
        if (mouseDown_) {
            mouseDown_ = false;
            input->MouseUp(at);
        }
    } else {
        input->MouseMove(at);
    }
}

void WebInput::OnWheel(const void* wheelEvent) {
    Input* input = GetInput();
    const auto* e = static_cast<const EmscriptenWheelEvent*>(wheelEvent);
    // A purely sideways scroll has no vertical part and is not forwarded.
    if (input == nullptr || e->deltaY == 0.0) {
        return;
    }
    // One notch is about 100 pixels or 3 lines; negative deltaY means away from the user.
    const double perStep = e->deltaMode == DOM_DELTA_PIXEL  ? 100.0
                           : e->deltaMode == DOM_DELTA_LINE ? 3.0
                                                            : 1.0;
    // The sign is flipped so that away from the user is positive: -100 pixels gives 1, and 6 lines
    // towards the user give -2.
    input->Wheel(static_cast<float>(-e->deltaY / perStep));
}

// Returns true when the key was passed to Input and the browser should not act on it.
bool WebInput::OnKey(const void* keyEvent) {
    Input* input = GetInput();
    const auto* e = static_cast<const EmscriptenKeyboardEvent*>(keyEvent);
    if (input == nullptr || e->ctrlKey || e->metaKey || e->altKey) {
        return false;  // leave the browser's shortcuts alone
    }
    // This is the resulting key value, with layout and Shift already applied, so capitals and
    // accented letters arrive as typed.
    const std::string_view key = e->key;
    if (key == "Backspace") {
        input->Key(InputKey::Backspace);
        return true;
    }
    if (key == "Enter") {
        input->Key(InputKey::Enter);
        return true;
    }
    if (key == "Escape") {
        input->Key(InputKey::Escape);
        return true;
    }
    // SingleCharacter returns 0 for named keys such as "Tab" or "F5", so the bound turns away both
    // those and control codes, leaving them to the browser.
    if (const char32_t c = SingleCharacter(key); c >= 0x20) {
        input->Character(c);
        return true;
    }
    return false;
}

}  // namespace engine
