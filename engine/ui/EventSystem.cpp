/*
 * Turns the frame's touches into calls on UI controls and world tap targets, and passes typed text
 * to the selected field. Dispatch runs once per frame: it drops the presses of vanished touches,
 * handles each touch by phase, then delivers text. A press made when a touch begins remembers what
 * was hit, and later phases refer to that record instead of choosing a new target. Handlers can
 * change the selection or destroy controls, so references are weak and are read again after
 * callbacks.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/world/Camera.h"
#include "engine/world/ComponentRegistry.h"
#include "engine/world/HierarchyOrder.h"
#include "engine/world/Input.h"
#include "engine/world/TapCollider.h"

namespace engine {

namespace {

PointerEventData EventFor(const TouchPoint& t) {
    return {t.fingerId, t.position, t.startPosition, t.deltaPosition};
}

// The nearest enabled control on the graphic's object or above it.
Selectable* ControlFor(const Graphic& graphic) {
    for (const GameObject* o = &graphic.GetGameObject(); o != nullptr; o = o->Parent()) {
        for (Selectable* s : o->GetComponents<Selectable>()) {
            // A disabled control is passed over and the search goes on upwards. One that is
            // enabled but not interactable is still returned, so it takes the press instead of
            // letting it reach a control above.
            if (s->IsActiveAndEnabled()) {
                return s;
            }
        }
    }
    return nullptr;
}

// RaycastUi walks a root canvas's whole subtree, so treating a nested canvas as a separate start
// would test its graphics twice.
bool IsRootCanvas(const Canvas& canvas) {
    const GameObject* parent = canvas.GetGameObject().Parent();
    return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

}  // namespace

EventSystem& EventSystem::Of(Runtime& runtime) {
    if (EventSystem* own = runtime.GetService<EventSystem>()) {
        return *own;
    }
    return runtime.EmplaceService<EventSystem>(runtime);
}

EventSystem::~EventSystem() {
    // Clears the claim only if it is still this object's, so another claimant is left in place and
    // Input keeps no pointer to a destroyed one.
    if (Input* input = GetInput(); input != nullptr && input->Claims() == this) {
        input->SetPointerClaims(nullptr);
    }
}

Input* EventSystem::GetInput() const {
    return runtime_->GetService<Input>();
}

void EventSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) {
        Dispatch();
    }
}

void EventSystem::OnSceneUnloading() {
    // A finger still held down has no press after this, so its later moves and release are
    // ignored.
    presses_.clear();
    selected_.Reset();
}

void EventSystem::Forget(const Selectable& selectable) {
    for (Press& p : presses_) {
        if (p.control.Get() == &selectable) {
            // Only the control is dropped. The press itself stays, so the touch still counts as
            // over UI until it is gone.
            p.control.Reset();
        }
    }
    if (selected_.Get() == &selectable) {
        selected_.Reset();
    }
}

void EventSystem::SetSelected(Selectable* selectable) {
    Selectable* current = selected_.Get();
    if (current == selectable) {
        return;
    }
    // Stored before the callbacks, so that OnDeselect already sees the new selection.
    selected_ = Ref<Selectable>(selectable);
    if (current != nullptr) {
        current->OnDeselect();
    }
    // OnDeselect may have selected something else or destroyed this control; OnSelect is then
    // skipped.
    if (selectable != nullptr && selected_.Get() == selectable) {
        selectable->OnSelect();
    }
}

bool EventSystem::IsTouchOverUi(int fingerId) const {
    for (const Press& p : presses_) {
        if (p.fingerId == fingerId) {
            return p.overUi;
        }
    }
    return false;
}

bool EventSystem::IsPointerOverUi() const {
    const Input* input = GetInput();
    for (const Press& p : presses_) {
        // A press outlives its touch until the next Dispatch, so the touch must still be known to
        // Input to count.
        if (p.overUi && input != nullptr && input->FindTouch(p.fingerId) != nullptr) {
            return true;
        }
    }
    return input != nullptr && input->MousePresent() &&
           RaycastUi(input->MousePosition()) != nullptr;
}

Graphic* EventSystem::RaycastUi(Vector2 screen) const {
    const auto* registry = ComponentRegistry<Canvas>::Find(*runtime_);
    if (registry == nullptr) {
        return nullptr;
    }
    std::vector<Canvas*> canvases;
    for (Canvas* c : registry->Live()) {
        if (c->IsActiveAndEnabled() && IsRootCanvas(*c)) {
            canvases.push_back(c);
        }
    }
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder > b->sortingOrder;
        }
        // The arguments are swapped on purpose: the later object in the hierarchy has to sort
        // first.
        return HierarchyOrder::Before(b->GetGameObject(), a->GetGameObject());
    });
    for (Canvas* canvas : canvases) {
        // Hit tests read rectangles, so the layout has to reflect changes made since the last
        // pass.
        canvas->RefreshLayout();
        Graphic* hit = nullptr;
        std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
            if (!o.ActiveSelf()) {
                return;
            }
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (g->Raycast(screen)) {
                    // The walk does not stop at a hit; each later one replaces it. Children are
                    // visited after their parent's own graphics and so win over them.
                    hit = g;  // later in hierarchy order is on top
                }
            }
            for (const auto& child : o.Children()) {
                visit(*child);
            }
        };
        visit(canvas->GetGameObject());
        if (hit != nullptr) {
            return hit;
        }
    }
    return nullptr;
}

TapCollider* EventSystem::RaycastWorld(Vector2 screen) const {
    const Camera* camera = Camera::Main(*runtime_);
    const auto* registry = ComponentRegistry<TapCollider>::Find(*runtime_);
    if (camera == nullptr || registry == nullptr) {
        return nullptr;
    }
    // Only x and y are kept, so the depth passed in does not affect the result.
    const Vector2 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).XY();
    TapCollider* best = nullptr;
    for (TapCollider* c : registry->Live()) {
        if (!c->IsActiveAndEnabled() || !c->ContainsWorldPoint(world)) {
            continue;
        }
        if (best == nullptr) {
            best = c;
            continue;
        }
        const float z = c->WorldCenter().z;
        const float bestZ = best->WorldCenter().z;
        // Depth counts only between equal sorting orders: order 2 at z = 5 beats order 1 at z = 0,
        // while at equal order z = 0 beats z = 5.
        const bool better =
            c->sortingOrder != best->sortingOrder ? c->sortingOrder > best->sortingOrder
            : z != bestZ                          ? z < bestZ
                         : HierarchyOrder::Before(best->GetGameObject(), c->GetGameObject());
        if (better) {
            best = c;
        }
    }
    return best;
}

Selectable* EventSystem::ControlAt(Vector2 screen) const {
    const Graphic* g = RaycastUi(screen);
    return g != nullptr ? ControlFor(*g) : nullptr;
}

EventSystem::Press* EventSystem::FindPress(int fingerId) {
    for (Press& p : presses_) {
        if (p.fingerId == fingerId) {
            return &p;
        }
    }
    return nullptr;
}

void EventSystem::Dispatch() {
    Input* input = GetInput();
    if (input == nullptr) {
        return;
    }
    input->BeginFrame();
    // Done before the frame check, so the claim is renewed even when this frame has already been
    // dispatched.
    input->SetPointerClaims(this);  // the camera gestures ask us which touches are the UI's
    const std::int64_t frame = runtime_->Clock().FrameCount();
    if (frame == frameDispatched_) {
        return;
    }
    frameDispatched_ = frame;
    // Presses are removed here rather than when the touch ends, so a touch still reports as over
    // UI during the frame of its release.
    std::erase_if(presses_,
                  [input](const Press& p) { return input->FindTouch(p.fingerId) == nullptr; });
    // A separate copy, so handlers that alter the input's touches cannot disturb the loop.
    const std::vector<TouchPoint> touches = input->Touches();
    for (const TouchPoint& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                Began(t);
                break;
            case TouchPhase::Moved:
                if (Press* p = FindPress(t.fingerId)) {
                    Moved(t, *p);
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                if (Press* p = FindPress(t.fingerId)) {
                    Ended(t, *p, t.phase == TouchPhase::Cancelled);
                }
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    // Text comes after the touches, so a field tapped in this frame already receives this frame's
    // typing.
    DeliverText();
}

void EventSystem::Began(const TouchPoint& t) {
    // A finger id can come back in the frame right after its last touch ended.
    std::erase_if(presses_, [&t](const Press& p) { return p.fingerId == t.fingerId; });
    // `inside` starts as true because the touch begins on its control; the first change reported
    // is therefore an exit.
    Press press{t.fingerId, false, {}, {}, true};
    if (const Graphic* g = RaycastUi(t.position)) {
        press.overUi = true;
        Selectable* control = ControlFor(*g);
        press.control = Ref<Selectable>(control);
        // A control that is not interactable clears the selection but still keeps the press.
        SetSelected(control != nullptr && control->IsInteractable() ? control : nullptr);
    } else {
        SetSelected(nullptr);
        press.worldTarget = Ref<TapCollider>(RaycastWorld(t.position));
    }
    // Stored before OnPointerDown, so the handler already finds this touch over UI and Forget can
    // reach the press.
    presses_.push_back(press);
    // Read again through the weak reference, as the selection callbacks above may have destroyed
    // the control.
    if (Selectable* control = press.control.Get()) {
        control->OnPointerDown(EventFor(t));
    }
}

void EventSystem::Moved(const TouchPoint& t, Press& p) {
    Selectable* control = p.control.Get();
    if (control == nullptr) {
        return;
    }
    // A fresh hit test, so another control covering the point counts as leaving even within this
    // one's rectangle.
    const bool inside = ControlAt(t.position) == control;
    const PointerEventData e = EventFor(t);
    if (inside != p.inside) {
        p.inside = inside;
        if (inside) {
            control->OnPointerEnter(e);
        } else {
            control->OnPointerExit(e);
        }
    }
    // Enter and exit handlers may have removed the control. Drags go on while the finger is
    // outside it.
    if (p.control.Get() != nullptr) {
        control->OnDrag(e);
    }
}

void EventSystem::Ended(const TouchPoint& t, Press& p, bool cancelled) {
    const PointerEventData e = EventFor(t);
    // The targets are copied out and the press emptied before any handler runs, so nothing below
    // needs `p`, even if a handler clears the list.
    Ref<Selectable> controlRef = p.control;
    Ref<TapCollider> targetRef = p.worldTarget;
    p.control.Reset();
    p.worldTarget.Reset();
    if (Selectable* control = controlRef.Get()) {
        control->OnPointerUp(e);
        // Up comes before click and is sent for cancelled touches too. The reference is checked
        // again because the up handler may destroy the control.
        if (!cancelled && controlRef.Get() != nullptr && ControlAt(t.position) == control) {
            control->OnPointerClick(e);
        }
        return;
    }
    TapCollider* target = targetRef.Get();
    // The target must still be enabled at release. With the default threshold a maxDistance of
    // exactly 20 still taps, and anything above does not.
    if (!cancelled && target != nullptr && target->IsActiveAndEnabled() &&
        t.maxDistance <= dragThreshold) {
        target->onTap.Raise();
    }
}

void EventSystem::DeliverText() {
    const Input* input = GetInput();
    auto* field = dynamic_cast<InputField*>(selected_.Get());
    if (input == nullptr || field == nullptr) {
        return;
    }
    for (const TextInput& ti : input->TextInputs()) {
        // Checked for each entry, since a submit, a cancel or a handler may end the editing or
        // move the selection. The remaining entries are then dropped, not passed to another field.
        if (!field->IsFocused() || selected_.Get() != field) {
            return;
        }
        if (!ti.isKey) {
            field->AppendCharacter(ti.character);
            continue;
        }
        switch (ti.key) {
            case InputKey::Backspace:
                field->Backspace();
                break;
            case InputKey::Enter:
                field->Submit();
                break;
            case InputKey::Escape:
                field->CancelEdit();
                break;
        }
    }
}

}  // namespace engine
