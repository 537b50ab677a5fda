/*
 * Builds a Runtime with a screen, input, event system, settable calendar and in-memory
 * preferences, then plays scripted input through it. Gestures queue events on Input and run a
 * frame after each step, so a press, a move and a release reach the runtime in separate frames.
 * TapObject and TypeInto first turn a name into a screen point through Find and ScreenPointOf, and
 * return false without touching anything when there is none. The service pointers kept here do not
 * own what they point to, so they must not outlive runtime_.
 */
#include "engine/headless/Harness.h"

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Utf8.h"
#include "engine/world/Camera.h"
#include "engine/world/Screen.h"
#include "engine/world/TapCollider.h"

namespace engine {

namespace {

// Ids well away from 0, the default finger of Tap and Drag, so a pinch does not reuse a finger
// that a script is still holding down.
constexpr int kPinchFingerA = 1000;
constexpr int kPinchFingerB = 1001;

}  // namespace

// A frame time that is zero, negative or NaN falls back to 1/60 s. RunSeconds divides by
// frameSeconds_, so it has to stay positive.
Harness::Harness(HarnessOptions options)
    : runtime_(options.randomSeed),
      frameSeconds_(options.frameSeconds > 0.0 ? options.frameSeconds : 1.0 / 60.0) {
    screen_ = &runtime_.EmplaceService<Screen>();
    screen_->SetSize(options.screenWidth, options.screenHeight);
    screen_->SetDpi(options.dpi);
    input_ = &runtime_.EmplaceService<Input>(runtime_);
    events_ = &EventSystem::Of(runtime_);
    auto calendar = std::make_unique<ManualCalendar>(options.utcTicks, options.localOffsetTicks);
    // The pointer is taken before the move, since the unique_ptr is empty afterwards. The same
    // goes for the preferences below.
    calendar_ = calendar.get();
    runtime_.SetCalendar(std::move(calendar));
    auto prefs = std::make_unique<MemoryPreferences>(std::move(options.savedPreferences));
    prefs_ = prefs.get();
    runtime_.SetService<PreferencesStore>(std::move(prefs));
}

void Harness::RunFrames(int frames) {
    runtime_.RunFrames(frames, frameSeconds_);
}

int Harness::RunSeconds(double seconds) {
    // The negated test also catches NaN, which a plain `seconds <= 0.0` would let through. Past
    // it, a partial frame counts as a whole one: 0.04 s at 1/60 s is 2.4 frames and runs 3.
    if (!(seconds > 0.0)) {
        return 0;
    }
    // A hair of tolerance so 1.0 s at 1/60 s is 60 frames, not 61 from rounding.
    const int frames = static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-9));
    RunFrames(frames);
    return frames;
}

void Harness::Tap(Vector2 screen, int fingerId) {
    TouchDown(screen, fingerId);
    RunFrames(1);
    TouchUp(screen, fingerId);
    // This frame handles the release before Tap returns, so the caller can check the outcome
    // straight away.
    RunFrames(1);
}

bool Harness::TapObject(std::string_view nameOrPath) {
    const std::optional<Vector2> point = ScreenPointOf(nameOrPath);
    if (!point) {
        return false;
    }
    Tap(*point);
    return true;
}

void Harness::Drag(Vector2 from, Vector2 to, int steps, int fingerId) {
    // Keeps the division below from being by zero; a count under 1 becomes a single jump to the
    // end.
    steps = steps < 1 ? 1 : steps;
    TouchDown(from, fingerId);
    RunFrames(1);
    for (int i = 1; i <= steps; ++i) {
        // Starts at 1/steps because the press already happened at `from`. Going from x = 0 to 100
        // in 4 steps visits 25, 50, 75 and 100, so the release comes where the last move ended.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        TouchMove(from + (to - from) * t, fingerId);
        RunFrames(1);
    }
    TouchUp(to, fingerId);
    RunFrames(1);
}

void Harness::Pinch(Vector2 centre, float fromDistance, float toDistance, int steps) {
    steps = steps < 1 ? 1 : steps;
    // The fingers lie on a horizontal line, each half the distance from the centre: centre x 500
    // and distance 200 put them at 400 and 600.
    const auto place = [&](float distance, bool down) {
        const Vector2 half{distance * 0.5f, 0.0f};
        if (down) {
            input_->TouchDown(kPinchFingerA, centre - half);
            input_->TouchDown(kPinchFingerB, centre + half);
        } else {
            input_->TouchMove(kPinchFingerA, centre - half);
            input_->TouchMove(kPinchFingerB, centre + half);
        }
    };
    place(fromDistance, true);
    RunFrames(1);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        place(fromDistance + (toDistance - fromDistance) * t, false);
        RunFrames(1);
    }
    // Both fingers lift before the next frame runs, so no frame sees just one of them down.
    const Vector2 half{toDistance * 0.5f, 0.0f};
    input_->TouchUp(kPinchFingerA, centre - half);
    input_->TouchUp(kPinchFingerB, centre + half);
    RunFrames(1);
}

void Harness::Wheel(float steps, Vector2 screen) {
    // The pointer moves first, so it is already at `screen` when the wheel steps are handled.
    input_->MouseMove(screen);
    input_->Wheel(steps);
    RunFrames(1);
}

void Harness::Type(std::string_view utf8) {
    // Characters are queued one code point at a time, not byte by byte, and one frame then takes
    // them all. Empty text still runs that frame.
    for (char32_t c : Utf8::Decode(utf8)) {
        input_->Character(c);
    }
    RunFrames(1);
}

void Harness::PressKey(InputKey key) {
    input_->Key(key);
    RunFrames(1);
}

// The tap runs its frames before any character is queued, so the field can gain focus first. The
// result says only that the tap was made, not that the field took the text.
bool Harness::TypeInto(std::string_view nameOrPath, std::string_view text, bool submit) {
    if (!TapObject(nameOrPath)) {
        return false;
    }
    Type(text);
    if (submit) {
        PressKey(InputKey::Enter);
    }
    return true;
}

GameObject* Harness::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        return runtime_.FindPath(nameOrPath);
    }
    if (GameObject* active = runtime_.Find(nameOrPath)) {
        return active;
    }
    // Tried last, so an inactive root does not hide an active object of the same name.
    return runtime_.FindPath(nameOrPath);
}

std::optional<Vector2> Harness::ScreenPointOf(std::string_view nameOrPath) const {
    const GameObject* object = Find(nameOrPath);
    if (object == nullptr) {
        Log::Warning("Harness: no object \"" + std::string(nameOrPath) + "\"");
        return std::nullopt;
    }
    return ScreenPointOf(*object);
}

std::optional<Vector2> Harness::ScreenPointOf(const GameObject& object) const {
    if (!object.ActiveInHierarchy()) {
        Log::Warning("Harness: \"" + object.Path() + "\" is not active");
        return std::nullopt;
    }
    std::optional<Vector2> point;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    // A rectangle without a canvas is treated like a world object and goes to the camera branch.
    if (Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr) {
        // Brings the layout up to date first, so the point reflects changes made since the last
        // frame.
        canvas->RefreshLayout();
        point = rect->ScreenPointOf({0.5f, 0.5f});
    } else if (const Camera* camera = Camera::Main(runtime_)) {
        const TapCollider* collider = object.GetComponent<TapCollider>();
        const Vector3 world =
            collider != nullptr ? collider->WorldCenter() : object.GetTransform().Position();
        point = camera->WorldToScreenPoint(world).XY();
    }
    const float w = static_cast<float>(screen_->Width());
    const float h = static_cast<float>(screen_->Height());
    // The point is still empty here when there is neither a canvas nor a main camera. Points
    // exactly on the edge count as on the screen.
    if (!point || point->x < 0.0f || point->y < 0.0f || point->x > w || point->y > h) {
        Log::Warning("Harness: \"" + object.Path() + "\" has no point on the screen");
        return std::nullopt;
    }
    return point;
}

std::string Harness::TextOf(std::string_view nameOrPath) const {
    const GameObject* object = Find(nameOrPath);
    if (object != nullptr) {
        // A label on or below the object wins, so an InputField answers with its own text only
        // when no label is found.
        if (const TextLabel* label = object->GetComponentInChildren<TextLabel>(true)) {
            return label->text;
        }
        if (const InputField* field = object->GetComponent<InputField>()) {
            return field->Text();
        }
    }
    Log::Warning("Harness: no text at \"" + std::string(nameOrPath) + "\"");
    return {};
}

}  // namespace engine
