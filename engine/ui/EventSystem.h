// EventSystem — routes each touch to the UI control or world tap target under it.
//
// Input phase, right after the Input service has applied the frame's events (it makes sure of
// that itself, whatever order the services were added in). For a touch that begins:
//   1. UI first. Canvases are tried from the highest sorting order down (equal orders: the
//      later in hierarchy order first); within a canvas the topmost raycast-target graphic
//      under the point wins (later in hierarchy order = drawn on top). The touch then belongs
//      to the nearest control (Selectable) on that graphic's object or above it; a graphic with
//      no control above it still swallows the touch (a popup's backdrop blocks the button
//      under it). The pressed control is selected; pressing elsewhere deselects it.
//   2. Otherwise the world: the enabled TapColliders of active objects under the main camera,
//      highest sorting order first, then nearer the camera, then later in hierarchy order.
// While the touch moves the pressed control gets drags and enter/exit. When it ends over the
// control it began on, that control gets a click; a world target gets `onTap` when the touch
// ends having moved no more than `dragThreshold` pixels from where it began. A cancelled touch
// clicks and taps nothing. A touch that began on UI stays "over UI" until it is gone, so the
// camera gestures ignore it (they ask through the Input service's PointerClaims, which this
// service registers each frame). Typed text goes to the selected input field. A canvas that is
// enabled installs the service if the runtime has none (`Of`), so UI works wherever an Input
// service is fed; a world of tap targets alone is served by the one the app or the harness
// installs. It never draws.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/world/Input.h"
#include "engine/world/TouchPoint.h"

namespace engine {

class Graphic;
class Input;
class Selectable;
class TapCollider;

class EventSystem : public FrameSystem, public PointerClaims {
public:
    explicit EventSystem(Runtime& runtime) : runtime_(&runtime) {}
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The runtime's event system, installed on first use.
    static EventSystem& Of(Runtime& runtime);

    /// Pixels a touch may move and still count as a tap on a world target.
    float dragThreshold = 20.0f;

    /// True when a current touch began on UI, or the mouse is over a UI raycast target.
    bool IsPointerOverUi() const override;
    /// True when the touch with this finger id began on UI.
    bool IsTouchOverUi(int fingerId) const override;
    /// The topmost raycast-target graphic under a screen point, or nullptr.
    Graphic* RaycastUi(Vector2 screen) const;
    /// The first world tap target under a screen point, or nullptr.
    TapCollider* RaycastWorld(Vector2 screen) const;
    /// The control that would receive a touch at this point (nullptr for none or a bare graphic).
    Selectable* ControlAt(Vector2 screen) const;

    Selectable* Selected() const { return selected_.Get(); }
    /// Selects a control (nullptr: none), deselecting the previous one.
    void SetSelected(Selectable* selectable);

    /// Runs the frame's dispatch now; the Input phase calls it, a second call does nothing.
    void Dispatch();
    void OnPhase(FramePhase phase) override;
    std::uint32_t Phases() const override { return PhaseBit(FramePhase::Input); }
    void OnSceneUnloading() override;
    /// A control going away: drop it from presses and the selection.
    void Forget(const Selectable& selectable);

private:
    struct Press {
        int fingerId;
        bool overUi;
        Ref<Selectable> control;
        Ref<TapCollider> worldTarget;
        bool inside;
    };

    Input* GetInput() const;
    Press* FindPress(int fingerId);
    void Began(const TouchPoint& t);
    void Moved(const TouchPoint& t, Press& p);
    void Ended(const TouchPoint& t, Press& p, bool cancelled);
    void DeliverText();

    Runtime* runtime_;
    std::vector<Press> presses_;
    Ref<Selectable> selected_;
    std::int64_t frameDispatched_ = -1;
};

}  // namespace engine
