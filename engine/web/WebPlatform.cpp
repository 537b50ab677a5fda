/*
 * Carries platform services to the browser: HEAD and POST requests, clipboard, downloads, links,
 * vibration, reachability and surface metrics. Asynchronous work leaves a Start method as an id
 * passed to a script, comes back through an exported C function that finds the object in
 * g_platform, and ends in a Done method that translates the result for the matching Finish call.
 * The other services answer at once. The scripts keep their state on Module: pending requests by
 * id, the inset probe, and the text box function that the constructor installs before a copy or
 * paste needs it.
 */
#include "engine/web/WebPlatform.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/ExternalUrl.h"
#include "engine/web/WebCanvas.h"

namespace {

// Outcomes reported by the fetch glue.
constexpr int kAnswered = 0;  // an HTTP answer; status as given (0 for an opaque one)
// These values must match the literal numbers the scripts below pass to finish(): 1 for a failed
// fetch, 2 for the timer, 3 for an address that does not parse.
constexpr int kNetworkError = 1;
constexpr int kTimedOut = 2;
constexpr int kBadAddress = 3;

// The exported functions take no object pointer, so they reach the platform through this. It is
// null before construction and after destruction, and answers that arrive then are dropped.
engine::WebPlatform* g_platform = nullptr;

}  // namespace

// Ids cross the script boundary as doubles, which hold integers exactly up to 2^53, and are cast
// back here.
extern "C" EMSCRIPTEN_KEEPALIVE void rushline_web_head_done(double id, int outcome, int status) {
    if (g_platform != nullptr) {
        g_platform->OnHeadDone(static_cast<std::uint64_t>(id), outcome, status);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void rushline_web_post_done(double id, int outcome, int status) {
    if (g_platform != nullptr) {
        g_platform->OnPostDone(static_cast<std::uint64_t>(id), outcome, status);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void rushline_web_copy_done(double id, int result) {
    if (g_platform != nullptr) {
        g_platform->OnCopyDone(static_cast<std::uint64_t>(id), result);
    }
}

// `text` is the page's malloc'd copy (or null): taken over and freed here.
extern "C" EMSCRIPTEN_KEEPALIVE void rushline_web_paste_done(double id, char* text) {
    // Stays empty when the page sends null, which is how a cancelled paste differs from one that
    // delivers an empty string.
    std::optional<std::string> pasted;
    if (text != nullptr) {
        pasted = std::string(text);
        std::free(text);
    }
    if (g_platform != nullptr) {
        g_platform->OnPasteDone(static_cast<std::uint64_t>(id), std::move(pasted));
    }
}

// clang-format off
EM_JS(void, rushline_fetch_post, (double id, const char* address, const char* body,
                                  const char* contentType, double timeoutMs), {
    var url = UTF8ToString(address);
    var text = UTF8ToString(body);
    var requests = Module.rushlinePosts || (Module.rushlinePosts = {});
    var controller = typeof AbortController !== "undefined" ? new AbortController() : null;
    var state = {controller: controller, done: false, timer: 0};
    requests[id] = state;
    function finish(outcome, status) {
        // A timeout, an answer and an abort can race for the same request. The first to set done
        // wins, so each id is reported at most once.
        if (state.done) return;
        state.done = true;
        if (state.timer) clearTimeout(state.timer);
        delete requests[id];
        Module["_rushline_web_post_done"](id, outcome, status);
    }
    if (timeoutMs > 0) {
        state.timer = setTimeout(function() {
            // Aborting rejects the fetch, but its handler runs later, after finish(2, 0) has set
            // done. The request is therefore reported as timed out and not as a network error.
            if (controller) controller.abort();
            finish(2, 0);
        }, timeoutMs);
    }
    var options = {method: "POST", body: text, cache: "no-store", redirect: "manual",
                   credentials: "omit", headers: {"Content-Type": UTF8ToString(contentType)},
                   keepalive: text.length < 60000};
    if (controller) options.signal = controller.signal;
    try {
        // Parsed only to catch a malformed address, which would otherwise look like a network
        // failure. Relative addresses resolve against the page. This outcome is reported
        // synchronously, before StartPost returns.
        new URL(url, location.href);
    } catch (e) {
        finish(3, 0);
        return;
    }
    fetch(url, options).then(function(response) {
        // With redirect set to manual, a redirect arrives as an opaque response with status 0.
        // OnPostDone treats that 0 as a failure, because the data was not accepted at the final
        // address.
        finish(0, response.type === "opaqueredirect" ? 0 : response.status);
    }, function() { finish(1, 0); });
});

// Marks the request done before aborting, so the rejection that follows finds finish() closed and
// a stopped request never reports. An id that has finished or was never started is ignored.
EM_JS(void, rushline_fetch_post_abort, (double id), {
    var requests = Module.rushlinePosts || {};
    var state = requests[id];
    if (!state) return;
    state.done = true;
    if (state.timer) clearTimeout(state.timer);
    if (state.controller) state.controller.abort();
    delete requests[id];
});

// Works like the POST script but keeps its own table, so stopping a HEAD cannot touch a POST with
// the same id. A timeout of zero or less starts no timer. The difference lies in a failed
// cross-origin request, which is tried a second time.
EM_JS(void, rushline_fetch_head, (double id, const char* address, double timeoutMs), {
    var url = UTF8ToString(address);
    var requests = Module.rushlineRequests || (Module.rushlineRequests = {});
    var controller = typeof AbortController !== "undefined" ? new AbortController() : null;
    var state = {controller: controller, done: false, timer: 0};
    requests[id] = state;
    function finish(outcome, status) {
        if (state.done) return;
        state.done = true;
        if (state.timer) clearTimeout(state.timer);
        delete requests[id];
        Module["_rushline_web_head_done"](id, outcome, status);
    }
    if (timeoutMs > 0) {
        state.timer = setTimeout(function() {
            if (controller) controller.abort();
            finish(2, 0);
        }, timeoutMs);
    }
    var options = {method: "HEAD", cache: "no-store", redirect: "manual", credentials: "omit"};
    if (controller) options.signal = controller.signal;
    var crossOrigin;
    try {
        // Besides validating the address, this records whether the request leaves the page's
        // origin, which decides if a failure may be due to CORS.
        crossOrigin = new URL(url, location.href).origin !== location.origin;
    } catch (e) {
        finish(3, 0);
        return;
    }
    function answered(response) {
        // A redirect is not followed ("opaqueredirect", status 0): the server answered.
        finish(0, response.type === "opaqueredirect" ? 0 : response.status);
    }
    fetch(url, options).then(answered, function(error) {
        // A timeout or a stop also rejects the fetch and lands here; without this check it would
        // start the second request.
        if (state.done) return;
        // CORS does not apply within the page's own origin, so a failure there is a real network
        // error.
        if (!crossOrigin) {
            finish(1, 0);
            return;
        }
        // Probably CORS: ask again without reading the answer (no-cors must follow redirects).
        options.mode = "no-cors";
        options.redirect = "follow";
        // The second attempt shares the abort signal and the still running timer, so one timeout
        // covers both. For a server that sends no CORS headers, the first fetch rejects, this one
        // resolves with an opaque response, and finish(0, 0) becomes a Success with status code 0.
        fetch(url, options).then(function() { finish(0, 0); }, function() { finish(1, 0); });
    });
});

// Stops either attempt, since both use the same controller, and suppresses the report by setting
// done first.
EM_JS(void, rushline_fetch_abort, (double id), {
    var requests = Module.rushlineRequests || {};
    var state = requests[id];
    if (!state) return;
    state.done = true;
    if (state.timer) clearTimeout(state.timer);
    if (state.controller) state.controller.abort();
    delete requests[id];
});

EM_JS(int, rushline_open_url, (const char* address), {
    try {
        var opened = window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
        // With noopener the browser returns null even when the tab opened; only an exception
        // is a sure failure.
        return opened === undefined ? 0 : 1;
    } catch (e) {
        return 0;
    }
});

// A download of text the page made: a Blob behind a link that is clicked and let go again.
EM_JS(int, rushline_offer_download, (const char* name, const char* type, const char* text), {
    try {
        // The text is read as zero-terminated UTF-8, so the contents must be text without zero
        // bytes.
        var blob = new Blob([UTF8ToString(text)], {type: UTF8ToString(type)});
        var url = URL.createObjectURL(blob);
        var link = document.createElement("a");
        link.href = url;
        link.download = UTF8ToString(name);
        document.body.appendChild(link);
        link.click();
        document.body.removeChild(link);
        // The browser may read the blob after click() returns, so the URL is kept for ten seconds
        // before its memory is released.
        setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
        var r = window.rushline;
        // Records the name, type and size of the download on window.rushline, if the page defines
        // that object.
        if (r) r.lastDownload = {name: link.download, type: blob.type, size: blob.size};
        return 1;
    } catch (e) {
        return 0;
    }
});

// Returns 0 for offline, 1 for cellular and 2 for everything else. Browsers without
// navigator.connection therefore give 2 whenever they are online, even on a mobile network.
EM_JS(int, rushline_reachability, (), {
    if (typeof navigator.onLine === "boolean" && !navigator.onLine) return 0;
    var c = navigator.connection;
    if (c && c.type === "cellular") return 1;
    return 2;
});

// Some desktop browsers offer navigator.vibrate without hardware behind it, so a touch device is
// required as well.
EM_JS(int, rushline_can_vibrate, (), {
    var touch = navigator.maxTouchPoints > 0 || "ontouchstart" in window;
    return typeof navigator.vibrate === "function" && touch ? 1 : 0;
});

EM_JS(void, rushline_vibrate, (int ms), {
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});

// The viewport's safe-area insets (top, right, bottom, left) in CSS pixels, the canvas's
// rectangle in the viewport (left, top, width, height) and the viewport's size.
EM_JS(void, rushline_safe_insets, (const char* selector, double* out), {
    var probe = Module.rushlineInsetProbe;
    if (!probe) {
        // Scripts cannot read env() values directly. An invisible fixed element takes them as
        // padding, and its computed style gives them in pixels. It is created once and reused, and
        // being fixed, unseen and without pointer events it does not affect the page.
        probe = document.createElement("div");
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;" +
                              "pointer-events:none;padding:env(safe-area-inset-top) " +
                              "env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
        document.body.appendChild(probe);
        Module.rushlineInsetProbe = probe;
    }
    var s = getComputedStyle(probe);
    var v = [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft];
    for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = parseFloat(v[i]) || 0;
    var canvas = document.querySelector(UTF8ToString(selector));
    var r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
    HEAPF64[(out >> 3) + 4] = r.left;
    HEAPF64[(out >> 3) + 5] = r.top;
    HEAPF64[(out >> 3) + 6] = r.width;
    HEAPF64[(out >> 3) + 7] = r.height;
    HEAPF64[(out >> 3) + 8] = window.innerWidth;
    HEAPF64[(out >> 3) + 9] = window.innerHeight;
});

// A box over the game for a text the player copies out or pastes in, where the browser will not
// hand over its clipboard: a title, the text field, and the buttons [[caption, action]]; the
// field's value goes to the action. It keeps its touches, keys and long presses from the game's
// page handlers, so selecting, copying and pasting work in it as anywhere else.
EM_JS(void, rushline_clipboard_box, (), {
    Module.rushlineTextBox = function(title, text, editable, buttons) {
        // Only one box exists at a time: opening a new one removes the old.
        var old = document.getElementById("rushline-text-box");
        if (old) old.remove();
        var box = document.createElement("div");
        box.id = "rushline-text-box";
        box.setAttribute("role", "dialog");
        box.style.cssText = "position:fixed;inset:0;z-index:10;display:flex;align-items:center;" +
            "justify-content:center;background:rgba(0,0,0,0.6);-webkit-user-select:text;user-select:text;";
        var panel = document.createElement("div");
        panel.style.cssText = "width:min(88vw,420px);background:#f8f5ee;color:#1f2129;border-radius:16px;" +
            "padding:18px;font:16px/1.4 system-ui,sans-serif;box-sizing:border-box;";
        var heading = document.createElement("div");
        heading.textContent = title;
        heading.style.cssText = "font-weight:700;font-size:18px;margin-bottom:10px;";
        var field = document.createElement("textarea");
        field.value = text;
        field.readOnly = !editable;
        field.rows = 5;
        field.spellcheck = false;
        field.setAttribute("autocomplete", "off");
        field.style.cssText = "width:100%;box-sizing:border-box;font:13px/1.3 monospace;word-break:break-all;" +
            "-webkit-user-select:text;user-select:text;touch-action:auto;border-radius:8px;padding:8px;";
        var row = document.createElement("div");
        row.style.cssText = "display:flex;gap:10px;justify-content:flex-end;margin-top:12px;";
        buttons.forEach(function(b) {
            var button = document.createElement("button");
            button.type = "button";
            button.textContent = b[0];
            button.style.cssText = "font:inherit;font-weight:600;border:0;border-radius:18px;padding:8px 20px;" +
                "background:" + (b[2] || "#5c6679") + ";color:#fff;";
            // The action receives the field's current value, its button and the box. The box does
            // not close by itself, so an action that ends the dialog must remove it.
            button.addEventListener("click", function() { b[1](field.value, button, box); });
            row.appendChild(button);
        });
        panel.appendChild(heading);
        panel.appendChild(field);
        panel.appendChild(row);
        box.appendChild(panel);
        ["touchstart", "touchmove", "touchend", "contextmenu", "keydown", "keyup", "keypress",
         "mousedown", "mouseup", "pointerdown", "pointerup"].forEach(function(type) {
            // Stops the events on their way up, after the field and buttons have had them, so the
            // browser's own selection and editing still work.
            box.addEventListener(type, function(e) { e.stopPropagation(); });
        });
        document.body.appendChild(box);
        field.focus();
        // A read-only text is there to be copied, so it starts out selected; an editable field
        // only gets the focus.
        if (!editable) field.select();
        return box;
    };
});

// 0 copied, 1 shown in the box for the player to copy.
EM_JS(void, rushline_clipboard_copy, (double id, const char* address), {
    var text = UTF8ToString(address);
    var reported = false;
    function done(result) {
        // A copy is reported once, whichever path gets there first.
        if (reported) return;
        reported = true;
        Module["_rushline_web_copy_done"](id, result);
    }
    function showToCopy() {
        Module.rushlineTextBox("Copy your save code", text, false, [
            ["Copy", function(value, button) {
                var copied = function() { button.textContent = "Copied"; };
                try {
                    // If navigator.clipboard is missing, this throws and the catch below falls
                    // back to execCommand, which copies the current selection. A rejected promise
                    // takes the same fallback.
                    navigator.clipboard.writeText(value).then(copied, function() {
                        if (document.execCommand("copy")) copied();
                    });
                } catch (e) {
                    if (document.execCommand("copy")) copied();
                }
            }, "#33a05c"],
            ["Done", function(value, button, box) { box.remove(); }],
        ]);
        // Reports as soon as the box is open, without waiting for the player. Result 1 therefore
        // says the text was shown, not that it was copied.
        done(1);
    }
    try {
        if (navigator.clipboard && navigator.clipboard.writeText) {
            // The promise settles later, so the result arrives after StartCopy has returned. A
            // refusal, such as a denied permission, opens the box instead.
            navigator.clipboard.writeText(text).then(function() { done(0); }, showToCopy);
            return;
        }
    } catch (e) {
    }
    showToCopy();
});

EM_JS(void, rushline_clipboard_paste, (double id), {
    var reported = false;
    function done(text) {
        if (reported) return;
        reported = true;
        var p = 0;
        if (text !== null) {
            // UTF-8 can need more bytes than the string has characters, so the size is measured,
            // plus one for the terminator: "é" takes 3 bytes. The C++ side frees the buffer. Null
            // text leaves p at 0, which arrives as a null pointer.
            var size = lengthBytesUTF8(text) + 1;
            p = _malloc(size);
            stringToUTF8(text, p, size);
        }
        Module["_rushline_web_paste_done"](id, p);
    }
    function askInBox() {
        Module.rushlineTextBox("Paste your save code", "", true, [
            ["Cancel", function(value, button, box) { box.remove(); done(null); }],
            ["Import", function(value, button, box) { box.remove(); done(value); }, "#33a05c"],
        ]);
    }
    try {
        if (navigator.clipboard && navigator.clipboard.readText) {
            navigator.clipboard.readText().then(function(text) {
                // An empty or blank clipboard counts as nothing to paste, so the player is asked
                // in the box, as after a refusal. Text that passes is handed over untrimmed.
                if (text && text.trim()) done(text); else askInBox();
            }, askInBox);
            return;
        }
    } catch (e) {
    }
    askInBox();
});
// clang-format on

namespace engine {

WebPlatform::WebPlatform(Runtime& runtime, AppInfo info, const WebCanvas& canvas)
    : Platform(runtime, std::move(info)), canvas_(canvas) {
    // The latest instance receives the callbacks. The destructor clears the pointer only if it is
    // still its own, so destroying an older instance does not cut off a newer one.
    g_platform = this;
    rushline_clipboard_box();
}

WebPlatform::~WebPlatform() {
    if (g_platform == this) {
        g_platform = nullptr;
    }
}

// True means the page could start the download; whether the player kept the file is not known
// here.
bool WebPlatform::OfferDownload(const std::string& fileName, const std::string& mimeType,
                                const std::string& contents) {
    if (rushline_offer_download(fileName.c_str(), mimeType.c_str(), contents.c_str()) == 0) {
        Log::Warning("platform: the browser refused the download of " + fileName);
        return false;
    }
    return true;
}

bool WebPlatform::OpenUrl(const std::string& url) {
    std::string reason;
    if (!ExternalUrl::IsOpenableOrOwnPage(url, &reason)) {
        Log::Warning("Platform: not opening '" + url + "': " + reason);
        return false;
    }
    if (rushline_open_url(url.c_str()) == 0) {
        Log::Warning("Platform: the browser refused to open '" + url + "'");
        return false;
    }
    return true;
}

// Store schemes are refused here even when ExternalUrl allows them.
bool WebPlatform::CanOpenScheme(std::string_view scheme) const {
    return ExternalUrl::IsAllowedScheme(scheme) && !ExternalUrl::IsStoreScheme(scheme);
}

NetworkReachability WebPlatform::InternetReachability() const {
    switch (rushline_reachability()) {
        case 0:
            return NetworkReachability::NotReachable;
        case 1:
            return NetworkReachability::ReachableViaCarrierDataNetwork;
        default:
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
}

bool WebPlatform::SupportsVibration() const {
    return rushline_can_vibrate() != 0;
}

void WebPlatform::Vibrate() {
    if (SupportsVibration()) {
        rushline_vibrate(kVibrationMilliseconds);
    }
}

// Sizes are in drawing-buffer pixels and the safe area has its origin at the bottom-left. For a
// 390 by 844 canvas filling the viewport, with a 1170 by 2532 buffer and insets of 47 on top and
// 34 at the bottom, both scales are 3, y0 is 102, y1 is 2391, and the safe area is {0, 102, 1170,
// 2289}.
SurfaceMetrics WebPlatform::Surface() const {
    SurfaceMetrics s;
    s.width = canvas_.Width();
    s.height = canvas_.Height();
    // CSS defines 96 pixels to the inch, so a pixel ratio of 2 gives 192. This is nominal and not
    // the screen's measured density.
    s.dpi = static_cast<float>(96.0 * canvas_.PixelRatio());
    // A simulation replaces only the safe area; size and dpi still come from the real canvas.
    if (simulation_) {
        s.safeArea = simulation_->SafeArea(s.width, s.height);
        return s;
    }
    // The script writes exactly ten doubles here: four insets, the canvas's left, top, width and
    // height, then the viewport's width and height. Both sides must change together.
    double v[10];
    rushline_safe_insets(canvas_.Selector().c_str(), v);
    const double top = v[0], right = v[1], bottom = v[2], left = v[3];
    const double cx = v[4], cy = v[5], cw = v[6], ch = v[7], vw = v[8], vh = v[9];
    // Covers a canvas that is not found or not laid out yet. The whole surface counts as safe, and
    // the divisions by cw and ch below are avoided.
    if (cw <= 0.0 || ch <= 0.0) {
        s.safeArea = {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
        return s;
    }
    // The part of each inset that overlaps the canvas, in CSS pixels, then in device pixels.
    const double cutTop = std::clamp(top - cy, 0.0, ch);
    // Insets are measured from the viewport's edges, so the gap between edge and canvas is
    // subtracted first. A left inset of 47 with the canvas starting at 20 cuts 27; with the canvas
    // starting at 60 it cuts nothing.
    const double cutLeft = std::clamp(left - cx, 0.0, cw);
    const double cutBottom = std::clamp(bottom - (vh - (cy + ch)), 0.0, ch);
    const double cutRight = std::clamp(right - (vw - (cx + cw)), 0.0, cw);
    const double sx = s.width / cw;
    const double sy = s.height / ch;
    const float x0 = static_cast<float>(std::round(cutLeft * sx));
    const float y0 = static_cast<float>(std::round(cutBottom * sy));
    const float x1 = static_cast<float>(std::round((cw - cutRight) * sx));
    const float y1 = static_cast<float>(std::round((ch - cutTop) * sy));
    // Edges are rounded before subtracting, so they fall on whole pixels. The maximum keeps the
    // size from going negative when opposite cuts together exceed the canvas.
    s.safeArea = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return s;
}

// Always returns true and leaves the error text unused, because failures arrive through
// OnHeadDone. A malformed address gets there before this call returns.
bool WebPlatform::StartHead(const HttpHeadRequest& request, std::string& /*error*/) {
    rushline_fetch_head(static_cast<double>(request.Id()), request.Url().c_str(),
                        static_cast<double>(request.TimeoutSeconds()) * 1000.0);
    return true;
}

void WebPlatform::StopHead(const HttpHeadRequest& request) {
    rushline_fetch_abort(static_cast<double>(request.Id()));
}

void WebPlatform::OnHeadDone(std::uint64_t id, int outcome, int status) {
    HttpResponse response;
    switch (outcome) {
        case kAnswered:
            response.statusCode = status;
            // Any answer below 400 is a Success, including status 0 for a redirect or an opaque
            // answer: for a HEAD it is enough that the server replied. A 404 becomes a
            // ProtocolError with its status code kept.
            response.result = status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
            if (status >= 400) {
                response.error = "HTTP status " + std::to_string(status);
            }
            break;
        case kTimedOut:
            response.result = HttpResult::ConnectionError;
            response.timedOut = true;
            response.error = "Request timeout";
            break;
        case kBadAddress:
            response.result = HttpResult::ConnectionError;
            response.error = "Malformed address";
            break;
        case kNetworkError:
        default:
            response.result = HttpResult::ConnectionError;
            response.error = "Cannot connect to destination host";
            break;
    }
    Finish(id, std::move(response));
}

// [SECTION] POST requests ----------------------------------------------------------------------

bool WebPlatform::StartPost(const HttpPostRequest& request, std::string& /*error*/) {
    rushline_fetch_post(static_cast<double>(request.Id()), request.Url().c_str(),
                        request.Body().c_str(), request.ContentType().c_str(),
                        static_cast<double>(request.TimeoutSeconds()) * 1000.0);
    return true;
}

void WebPlatform::StopPost(const HttpPostRequest& request) {
    rushline_fetch_post_abort(static_cast<double>(request.Id()));
}

void WebPlatform::OnPostDone(std::uint64_t id, int outcome, int status) {
    HttpResponse response;
    // Stricter than OnHeadDone: status 0 goes to the failure branch, while 204 succeeds and 500 is
    // a ProtocolError.
    if (outcome == kAnswered && status != 0) {
        response.statusCode = status;
        response.result = status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
        if (status >= 400) {
            response.error = "HTTP status " + std::to_string(status);
        }
    } else {
        // An unreadable answer (a redirect we do not follow) says nothing about the data.
        response.result = HttpResult::ConnectionError;
        response.timedOut = outcome == kTimedOut;
        response.error = outcome == kTimedOut     ? "Request timeout"
                         : outcome == kBadAddress ? "Malformed address"
                         : outcome == kAnswered   ? "Redirected; not followed"
                                                  : "Cannot connect to destination host";
    }
    FinishPost(id, std::move(response));
}

// [SECTION] clipboard --------------------------------------------------------------------------

void WebPlatform::StartCopy(std::uint64_t id, const std::string& text) {
    rushline_clipboard_copy(static_cast<double>(id), text.c_str());
}

void WebPlatform::StartPaste(std::uint64_t id) {
    rushline_clipboard_paste(static_cast<double>(id));
}

void WebPlatform::OnCopyDone(std::uint64_t id, int result) {
    FinishCopy(id, result == 0 ? ClipboardCopy::Copied : ClipboardCopy::ShownToCopy);
}

// An empty optional means the player cancelled; it is passed on as it is, so FinishPaste can tell
// it from empty text.
void WebPlatform::OnPasteDone(std::uint64_t id, std::optional<std::string> text) {
    FinishPaste(id, std::move(text));
}

}  // namespace engine
