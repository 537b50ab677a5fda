/*
 * Registers page-wide listeners, at most once per Module however often Install is called, that
 * wake suspended OpenAL contexts.
 */
#include "engine/web/WebAudioUnlock.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, rushline_audio_unlock, (), {
    if (Module.rushlineAudioUnlock) return;
    Module.rushlineAudioUnlock = true;
    function resume() {
        // Contexts are looked up at each event, so ones opened after Install are covered too.
        if (typeof AL === "undefined" || !AL.contexts) return;
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (c && c.audioCtx && c.audioCtx.state !== "running" && c.audioCtx.state !== "closed") {
                c.audioCtx.resume();
            }
        }
    }
    ["touchend", "pointerup", "mousedown", "click", "keydown"].forEach(function(type) {
        // Capturing on the window runs resume before an element's own handler can stop the event.
        window.addEventListener(type, resume, {capture: true, passive: true});
    });
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "visible") resume();
    });
});
// clang-format on

namespace engine {

void WebAudioUnlock::Install() {
    rushline_audio_unlock();
}

}  // namespace engine
