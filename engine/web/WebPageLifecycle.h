// WebPageLifecycle — the page's visibility, focus and unloading, as the application's pause,
// focus and quit events.
//
//   page hidden (tab switched, phone locked, app switcher)  → focus(false), pause(true)
//   page shown again                                         → pause(false), focus(true)
//   window blurred / focused while the page stays visible   → focus(false) / focus(true)
//   pagehide (closing, reloading, navigating away)          → quit (pause(true) if the page may
//                                                              come back from the back-forward
//                                                              cache)
// Each event is sent only when the state changes. Hiding also holds the audio, and after the
// events the preferences store is saved, inside the browser's handler: a phone may freeze or
// discard a hidden page without any further chance to run. While hidden nothing may run:
// browsers stop animation frames, and the app stops its main loop as well (`SetOnShownChanged`),
// so neither a frame nor a simulation step happens even where a browser keeps animating a
// hidden page. On return the first frame's scaled time is capped by the runtime, so the
// simulation does not jump.
//
// Only for the web build.
#pragma once

#include <functional>
#include <utility>

namespace engine {

class Runtime;
class PreferencesStore;
class Audio;

class WebPageLifecycle {
public:
    /// `preferences` and `audio` may be null.
    WebPageLifecycle(Runtime& runtime, PreferencesStore* preferences, Audio* audio);
    ~WebPageLifecycle();
    WebPageLifecycle(const WebPageLifecycle&) = delete;
    WebPageLifecycle& operator=(const WebPageLifecycle&) = delete;

    bool Hidden() const { return hidden_; }
    bool Focused() const { return focused_; }
    /// True once the page is going away for good; the main loop should stop.
    bool QuitSent() const { return quit_; }
    /// Called with false when the page is hidden and with true when it is shown again, after
    /// the pause and focus events (and the save) of that change.
    void SetOnShownChanged(std::function<void(bool shown)> listener) {
        onShownChanged_ = std::move(listener);
    }

    // Called by the browser callbacks (public for the C entry points only).
    void OnVisibility(bool hidden);
    void OnFocus(bool focused);
    void OnPageHide(bool mayComeBack);
    void OnPageShow(bool fromCache);

private:
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    void Save();

    Runtime& runtime_;
    PreferencesStore* preferences_;
    Audio* audio_;
    bool hidden_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool quit_ = false;
    std::function<void(bool)> onShownChanged_;
};

}  // namespace engine
