/*
 * Turns the browser's visibility, focus and page-transition events into calls on the runtime, the
 * audio and the preferences store. Visibility and focus changes reach the object through the
 * pointer registered with Emscripten, while pagehide and pageshow come through exported C
 * functions and g_lifecycle. The On methods decide what a change means; SetPaused and SetFocused
 * drop repeats, so overlapping browser events give one runtime event per change. Once quit_ is
 * set, later hide, show and focus events are ignored.
 */
#include "engine/web/WebPageLifecycle.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferencesStore.h"

namespace {

engine::WebPageLifecycle* g_lifecycle = nullptr;

int OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<engine::WebPageLifecycle*>(self)->OnVisibility(e->hidden != 0);
    return 0;
}

int OnFocusChange(int type, const EmscriptenFocusEvent*, void* self) {
    static_cast<engine::WebPageLifecycle*>(self)->OnFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return 0;
}

}  // namespace

// The window listeners stay for the page's lifetime, so this can run after the object is
// destroyed; the null check then makes it do nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void rushline_web_page_hide(int persisted) {
    if (g_lifecycle != nullptr) {
        g_lifecycle->OnPageHide(persisted != 0);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void rushline_web_page_show(int persisted) {
    if (g_lifecycle != nullptr) {
        g_lifecycle->OnPageShow(persisted != 0);
    }
}

// pagehide and pageshow are not in Emscripten's HTML5 API.
// clang-format off
EM_JS(void, rushline_watch_page, (), {
    if (Module.rushlinePageWatch) return;
    Module.rushlinePageWatch = true;
    window.addEventListener("pagehide", function(e) { Module["_rushline_web_page_hide"](e.persisted ? 1 : 0); });
    window.addEventListener("pageshow", function(e) { Module["_rushline_web_page_show"](e.persisted ? 1 : 0); });
});

EM_JS(int, rushline_page_hidden, (), { return document.visibilityState === "hidden" ? 1 : 0; });
// clang-format on

namespace engine {

WebPageLifecycle::WebPageLifecycle(Runtime& runtime, PreferencesStore* preferences, Audio* audio)
    : runtime_(runtime), preferences_(preferences), audio_(audio) {
    g_lifecycle = this;
    emscripten_set_visibilitychange_callback(this, false, &OnVisibilityChange);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &OnFocusChange);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &OnFocusChange);
    rushline_watch_page();
    // visibilitychange reports only changes, so a page that starts hidden has to be asked. No
    // listener can be set yet, so onShownChanged_ is not called for this first hide and the owner
    // has to read Hidden().
    if (rushline_page_hidden() != 0) {
        OnVisibility(true);  // opened in a background tab
    }
}

WebPageLifecycle::~WebPageLifecycle() {
    emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    if (g_lifecycle == this) {
        g_lifecycle = nullptr;
    }
}

void WebPageLifecycle::SetPaused(bool paused) {
    if (paused_ == paused) {
        return;
    }
    paused_ = paused;
    if (audio_ != nullptr) {
        audio_->SetPaused(paused);
    }
    runtime_.SendApplicationPause(paused);
}

void WebPageLifecycle::SetFocused(bool focused) {
    if (focused_ == focused) {
        return;
    }
    focused_ = focused;
    runtime_.SendApplicationFocus(focused);
}

void WebPageLifecycle::Save() {
    if (preferences_ != nullptr) {
        preferences_->Save();  // logs its own failure; the game goes on either way
    }
}

void WebPageLifecycle::OnVisibility(bool hidden) {
    if (quit_ || hidden == hidden_) {
        return;
    }
    hidden_ = hidden;
    if (hidden) {
        SetFocused(false);
        SetPaused(true);
        Save();
    } else {
        SetPaused(false);
        SetFocused(true);
    }
    if (onShownChanged_) {
        onShownChanged_(!hidden);
    }
}

void WebPageLifecycle::OnFocus(bool focused) {
    if (quit_ || hidden_) {
        return;  // a hidden page has already lost focus; it regains it when shown
    }
    SetFocused(focused);
    if (!focused) {
        Save();
    }
}

void WebPageLifecycle::OnPageHide(bool mayComeBack) {
    if (quit_) {
        return;
    }
    // Does nothing if the visibility change came first; otherwise it delivers the focus and pause
    // events before any quit.
    OnVisibility(true);
    if (!mayComeBack) {
        // Set before the event goes out, so no browser event during or after the quit can resume
        // the application.
        quit_ = true;
        runtime_.SendApplicationQuit();
    }
    // Saves again because the quit event runs after the save in OnVisibility and its handlers may
    // change preferences.
    Save();
}

void WebPageLifecycle::OnPageShow(bool fromCache) {
    // pageshow also fires on an ordinary load, with persisted false; only a return from the cache
    // has a hidden state to undo.
    if (fromCache) {
        OnVisibility(false);
    }
}

}  // namespace engine
