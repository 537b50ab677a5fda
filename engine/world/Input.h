// Input — touches, the mouse as a touch, the wheel as a pinch, and typed text.
//
// Feeding: the platform backend and the headless harness call the feed functions at any time
// (between frames); the events queue up and are applied once per frame, in the Input phase,
// before anything reads them. Reading: during the rest of the frame `Touches()` lists the fingers
// in the order they went down, each with the phase of this frame. A finger that went down and up
// between two frames is reported as began in one frame and ended in the next, so no tap is lost;
// several moves between two frames add up to one move. Ended and cancelled touches are listed for
// one frame, then dropped. The mouse's left button acts as the touch `kMouseTouchId`; wheel steps
// (positive = away from the user) are the frame's `PinchDelta()`, to be read as zoom-in steps.
// Typed characters and editing keys are listed for one frame for the EventSystem to hand to the
// focused input field. It never hit-tests: the EventSystem does that.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/world/TouchPoint.h"

namespace engine {

enum class InputKey { Backspace, Enter, Escape };

/// What the UI says about the pointer, so the world's camera gestures can leave the touches of
/// the UI alone without knowing the UI. The UI's event system registers itself with the Input
/// service (`SetPointerClaims`); without one, nothing belongs to the UI.
class PointerClaims {
public:
    /// True when the touch with this finger id began on the UI.
    virtual bool IsTouchOverUi(int fingerId) const = 0;
    /// True when a current touch began on the UI, or the mouse is over a UI element.
    virtual bool IsPointerOverUi() const = 0;

protected:
    ~PointerClaims() = default;
};

/// A character or an editing key typed this frame.
struct TextInput {
    char32_t character = 0;  ///< 0 for a key
    InputKey key = InputKey::Enter;
    bool isKey = false;
};

class Input : public FrameSystem {
public:
    explicit Input(Runtime& runtime) : runtime_(&runtime) {}

    // ---- feeding (backend, harness) ----------------------------------------------------
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    /// Cancels every finger and the mouse button (the window lost focus).
    void CancelAll();
    void MouseDown(Vector2 position);
    void MouseMove(Vector2 position);
    void MouseUp(Vector2 position);
    /// Wheel steps; positive means away from the user.
    void Wheel(float steps);
    void Character(char32_t character);
    void Key(InputKey key);

    // ---- reading (valid for the current frame) --------------------------------------------
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// The touch at `index` (0 = the earliest finger still listed); index must be < TouchCount.
    const TouchPoint& GetTouch(int index) const {
        return touches_.at(static_cast<std::size_t>(index));
    }
    const std::vector<TouchPoint>& Touches() const { return touches_; }
    /// The touch with this finger id, or nullptr.
    const TouchPoint* FindTouch(int fingerId) const;
    /// Wheel steps of this frame.
    float PinchDelta() const { return pinchDelta_; }
    /// Last known mouse position, pixels; `MousePresent()` is false until the mouse moved.
    Vector2 MousePosition() const { return mousePosition_; }
    bool MousePresent() const { return mousePresent_; }
    const std::vector<TextInput>& TextInputs() const { return textInputs_; }
    /// Events still waiting for a later frame.
    std::size_t PendingEventCount() const { return queue_.size(); }
    /// The UI's claims on the pointer, or nullptr when no UI registered any.
    const PointerClaims* Claims() const { return claims_; }
    void SetPointerClaims(const PointerClaims* claims) { claims_ = claims; }

    /// Applies the queued events for this frame; the second call in the same frame does nothing.
    void BeginFrame();
    void OnPhase(FramePhase phase) override;
    std::uint32_t Phases() const override { return PhaseBit(FramePhase::Input); }

private:
    enum class Kind { Down, Move, Up, Cancel, MouseMove, Wheel, Text };
    struct RawEvent {
        Kind kind;
        int fingerId;
        Vector2 position;
        float amount;
        TextInput text;
    };

    void Push(RawEvent e) { queue_.push_back(e); }
    /// Applies one event; false when it must wait for the next frame.
    bool Apply(const RawEvent& e);
    TouchPoint* Find(int fingerId);

    Runtime* runtime_;
    std::deque<RawEvent> queue_;
    std::vector<TouchPoint> touches_;
    std::vector<int> changedThisFrame_;  // fingers that began or ended in this frame
    std::vector<TextInput> textInputs_;
    float pinchDelta_ = 0.0f;
    Vector2 mousePosition_{};
    bool mousePresent_ = false;
    bool mouseDown_ = false;
    std::int64_t frameApplied_ = -1;
    const PointerClaims* claims_ = nullptr;
};

}  // namespace engine
