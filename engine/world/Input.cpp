/*
 * Queues raw pointer, wheel and text events, and turns them into per-frame state when the Input
 * phase runs BeginFrame. That call first ages the previous frame's touches, then applies events in
 * arrival order until one has to wait. Apply lets a finger begin or end at most once a frame,
 * tracked in changedThisFrame_, so readers get to see each of those phases.
 */
#include "engine/world/Input.h"

#include <algorithm>

namespace engine {

void Input::TouchDown(int fingerId, Vector2 position) {
    Push({Kind::Down, fingerId, position, 0.0f, {}});
}
void Input::TouchMove(int fingerId, Vector2 position) {
    Push({Kind::Move, fingerId, position, 0.0f, {}});
}
void Input::TouchUp(int fingerId, Vector2 position) {
    Push({Kind::Up, fingerId, position, 0.0f, {}});
}
void Input::TouchCancel(int fingerId) {
    Push({Kind::Cancel, fingerId, {}, 0.0f, {}});
}

// Fingers whose Down is still queued need a cancel too, or they would begin later and stay down.
// The cancels join the back of the queue, behind those Downs; one for a finger that has ended by
// then is ignored in Apply.
void Input::CancelAll() {
    std::vector<int> ids;
    for (const TouchPoint& t : touches_) {
        ids.push_back(t.fingerId);
    }
    for (const RawEvent& e : queue_) {
        if (e.kind == Kind::Down) {
            ids.push_back(e.fingerId);
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int id : ids) {
        TouchCancel(id);
    }
    mouseDown_ = false;
}

void Input::MouseDown(Vector2 position) {
    mouseDown_ = true;
    // The pointer position is queued ahead of the touch event, so mousePosition_ is updated even
    // when the touch event has to wait a frame.
    Push({Kind::MouseMove, kMouseTouchId, position, 0.0f, {}});
    TouchDown(kMouseTouchId, position);
}

void Input::MouseMove(Vector2 position) {
    Push({Kind::MouseMove, kMouseTouchId, position, 0.0f, {}});
    if (mouseDown_) {
        TouchMove(kMouseTouchId, position);
    }
}

void Input::MouseUp(Vector2 position) {
    Push({Kind::MouseMove, kMouseTouchId, position, 0.0f, {}});
    // After CancelAll, or without a press, the button does not count as down, so a release sends
    // no touch event.
    if (mouseDown_) {
        mouseDown_ = false;
        TouchUp(kMouseTouchId, position);
    }
}

void Input::Wheel(float steps) {
    Push({Kind::Wheel, 0, {}, steps, {}});
}

void Input::Character(char32_t character) {
    TextInput t;
    t.character = character;
    Push({Kind::Text, 0, {}, 0.0f, t});
}

void Input::Key(InputKey key) {
    TextInput t;
    t.key = key;
    t.isKey = true;
    Push({Kind::Text, 0, {}, 0.0f, t});
}

const TouchPoint* Input::FindTouch(int fingerId) const {
    for (const TouchPoint& t : touches_) {
        if (t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

// Returns a pointer into touches_, which holds only until an element is added or removed.
TouchPoint* Input::Find(int fingerId) {
    return const_cast<TouchPoint*>(static_cast<const Input*>(this)->FindTouch(fingerId));
}

void Input::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) {
        BeginFrame();
    }
}

void Input::BeginFrame() {
    const std::int64_t frame = runtime_->Clock().FrameCount();
    // A second run in the same frame would drop ended touches and turn Began into Stationary
    // before anyone had read them.
    if (frame == frameApplied_) {
        return;
    }
    frameApplied_ = frame;
    // Ended touches go before new events are applied, so a finger id that is used again finds no
    // old entry and can begin afresh.
    std::erase_if(touches_, [](const TouchPoint& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (TouchPoint& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    changedThisFrame_.clear();
    textInputs_.clear();
    pinchDelta_ = 0.0f;
    // An event that must wait also holds back everything behind it, which keeps the order. Down,
    // Up, Down of one finger queued together show as began, ended and began over three frames.
    while (!queue_.empty() && Apply(queue_.front())) {
        queue_.pop_front();
    }
}

bool Input::Apply(const RawEvent& e) {
    const bool changed = std::find(changedThisFrame_.begin(), changedThisFrame_.end(),
                                   e.fingerId) != changedThisFrame_.end();
    switch (e.kind) {
        case Kind::MouseMove:
            mousePosition_ = e.position;
            mousePresent_ = true;
            return true;
        case Kind::Wheel:
            pinchDelta_ += e.amount;
            return true;
        case Kind::Text:
            textInputs_.push_back(e.text);
            return true;
        case Kind::Down: {
            if (changed) {
                return false;  // the finger already began or ended this frame
            }
            if (Find(e.fingerId) != nullptr) {
                return true;  // a second down for a finger that is down: ignore
            }
            TouchPoint t;
            t.fingerId = e.fingerId;
            t.position = e.position;
            t.startPosition = e.position;
            t.phase = TouchPhase::Began;
            touches_.push_back(t);
            changedThisFrame_.push_back(e.fingerId);
            return true;
        }
        case Kind::Move: {
            TouchPoint* t = Find(e.fingerId);
            if (t == nullptr) {
                return true;
            }
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled) {
                return false;
            }
            // Moves add up: from x = 10 to 14 and then 19 gives a delta of 9. maxDistance is
            // updated per event, so a finger that goes 30 pixels out and back within one frame
            // still records 30.
            t->deltaPosition = t->deltaPosition + (e.position - t->position);
            t->position = e.position;
            t->maxDistance = std::max(t->maxDistance, (t->position - t->startPosition).Length());
            // Began outranks Moved, so a finger that goes down and moves in the same frame is
            // still reported as new, with its delta already filled in.
            if (t->phase != TouchPhase::Began) {
                t->phase = TouchPhase::Moved;
            }
            return true;
        }
        case Kind::Up:
        case Kind::Cancel: {
            TouchPoint* t = Find(e.fingerId);
            if (t == nullptr) {
                return true;
            }
            if (changed) {
                return false;  // let the began (or an earlier end) be seen for a frame first
            }
            if (e.kind == Kind::Up) {
                // The release position may differ from the last move, so the final stretch counts
                // towards the delta and maxDistance. A cancel carries no position and leaves both
                // as they were.
                t->deltaPosition = t->deltaPosition + (e.position - t->position);
                t->position = e.position;
                t->maxDistance =
                    std::max(t->maxDistance, (t->position - t->startPosition).Length());
                t->phase = TouchPhase::Ended;
            } else {
                t->phase = TouchPhase::Cancelled;
            }
            changedThisFrame_.push_back(e.fingerId);
            return true;
        }
    }
    return true;
}

}  // namespace engine
