// Harness — a headless runtime to drive from tests and command-line tools.
//
// What it is for: one object that sets up a Runtime the way every headless run needs it — a
// fixed screen (1080 × 1920 by default), the Input and EventSystem services, a memory
// preferences store as the runtime's PreferencesStore, a ManualCalendar the caller moves, a fixed
// frame time (1/60 s by default) and a seeded random source — and then plays it: runs frames or
// seconds, and scripts touches. Every scripted touch goes through the real path (Input queue →
// Input phase → EventSystem hit testing → control or world tap target), so a popup over a button
// blocks a scripted tap exactly as it blocks a finger. `TapObject` only computes where to tap: the
// centre of the object's UI rectangle, or of its tap collider or position seen through the main
// camera.
//
// Frame phase: none of its own; gestures feed the Input service and run whole frames.
// What it never does: call a control's handlers directly, read the wall clock, or open a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Calendar.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/world/Input.h"

namespace engine {

class EventSystem;
class Screen;

struct HarnessOptions {
    int screenWidth = 1080;   ///< pixels
    int screenHeight = 1920;  ///< pixels
    float dpi = 440.0f;
    double frameSeconds = 1.0 / 60.0;
    std::uint64_t randomSeed = 0x5eed;
    /// Calendar start, 100-ns ticks since 0001-01-01 UTC (the ManualCalendar default).
    std::int64_t utcTicks = ManualCalendar().UtcNowTicks();
    std::int64_t localOffsetTicks = 0;
    /// What the preferences store holds at start; another harness's `SavedPreferences()`
    /// plays a restart of that game.
    PreferenceTable savedPreferences{};
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Runtime& Rt() { return runtime_; }
    Input& GetInput() { return *input_; }
    EventSystem& Events() { return *events_; }
    Screen& GetScreen() { return *screen_; }
    ManualCalendar& Calendar() { return *calendar_; }
    /// The runtime's PreferencesStore service.
    MemoryPreferences& Prefs() { return *prefs_; }
    /// What the store has saved so far, to start another harness from (a restart).
    const PreferenceTable& SavedPreferences() const { return prefs_->Durable(); }
    double FrameSeconds() const { return frameSeconds_; }

    // ---- time ----------------------------------------------------------------------------
    void RunFrames(int frames = 1);
    /// Whole frames covering `seconds` (rounded up); returns how many ran.
    int RunSeconds(double seconds);
    /// Moves the calendar (not the frame clocks) forward.
    void AdvanceCalendar(double seconds) { calendar_->AdvanceSeconds(seconds); }

    // ---- raw touches: queued, applied by the next frame ----------------------------------------
    void TouchDown(Vector2 screen, int fingerId = 0) { input_->TouchDown(fingerId, screen); }
    void TouchMove(Vector2 screen, int fingerId = 0) { input_->TouchMove(fingerId, screen); }
    void TouchUp(Vector2 screen, int fingerId = 0) { input_->TouchUp(fingerId, screen); }

    // ---- gestures (each runs the frames it needs) --------------------------------------------
    /// Down, one frame, up, one frame.
    void Tap(Vector2 screen, int fingerId = 0);
    /// Taps the screen point of the object at `nameOrPath`; false (logged) when the object is
    /// missing, inactive or off screen — then nothing is tapped.
    bool TapObject(std::string_view nameOrPath);
    /// Down at `from`, `steps` frames of equal moves to `to`, up; steps >= 1.
    void Drag(Vector2 from, Vector2 to, int steps = 10, int fingerId = 0);
    /// Two fingers around `centre`, from `fromDistance` to `toDistance` pixels apart.
    void Pinch(Vector2 centre, float fromDistance, float toDistance, int steps = 10);
    /// Wheel steps (positive away from the user) at `screen`, one frame.
    void Wheel(float steps, Vector2 screen);
    /// Types UTF-8 text into the focused input field, one frame.
    void Type(std::string_view utf8);
    void PressKey(InputKey key);
    /// Taps the input field at `nameOrPath`, types `text` and, with `submit`, presses Enter.
    bool TypeInto(std::string_view nameOrPath, std::string_view text, bool submit = true);

    // ---- looking ------------------------------------------------------------------------------
    /// By path when it holds a '/', else the first active object of that name, else a root of
    /// that name (inactive included); nullptr when none.
    GameObject* Find(std::string_view nameOrPath) const;
    /// Where `TapObject` would tap, pixels; empty when there is no such point on screen.
    std::optional<Vector2> ScreenPointOf(std::string_view nameOrPath) const;
    std::optional<Vector2> ScreenPointOf(const GameObject& object) const;
    /// The text of the TextLabel on the object (or the first below it), or of its InputField;
    /// empty (logged) when the object or the text is missing.
    std::string TextOf(std::string_view nameOrPath) const;

private:
    Runtime runtime_;
    Screen* screen_;
    Input* input_;
    EventSystem* events_;
    ManualCalendar* calendar_;
    MemoryPreferences* prefs_;
    double frameSeconds_;
};

}  // namespace engine
