// UiEvent — the listener list of a UI control (a button's click, a slider's value change).
//
// Listeners are added with `AddListener`, which returns an id for `RemoveListener`, and can all
// be cleared with `RemoveAllListeners`. `Invoke` calls them in the order they were added, over a
// snapshot: a listener added during an invoke is first called by the next one, a listener removed
// during an invoke is not called again. Copying a control (instantiating a template) gives the
// copy an empty list: listeners capture the original's objects and cannot be remapped.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) = delete;

    /// Adds a listener; the id is never 0.
    ListenerId AddListener(Listener listener) {
        const ListenerId id = ++nextId_;
        entries_.push_back({id, std::move(listener)});
        return id;
    }
    /// Removes one listener; an unknown id does nothing.
    void RemoveListener(ListenerId id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t ListenerCount() const { return entries_.size(); }

    void Invoke(Args... args) {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (Contains(e.id)) {
                e.listener(args...);
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    bool Contains(ListenerId id) const {
        for (const Entry& e : entries_) {
            if (e.id == id) {
                return true;
            }
        }
        return false;
    }

    std::vector<Entry> entries_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
