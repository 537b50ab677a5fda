// Event — a multicast event raised synchronously on the frame-loop thread.
//
// Subscribing or unsubscribing while the event is being raised is safe: a handler added
// during a raise is first called by the next raise; a handler removed during a raise is
// not called again, even later in the same raise. Raising with no subscriber does nothing.
// A `Subscription` may outlive its event; unsubscribing it then does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription;

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

/// Handle returned by `Event::Subscribe`. Unsubscribes on `Reset()` or destruction.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    Subscription(Subscription&& o) noexcept : state_(std::move(o.state_)), id_(o.id_) { o.id_ = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            state_ = std::move(o.state_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (id_ != 0) {
            if (auto s = state_.lock()) {
                s->Remove(id_);
            }
            id_ = 0;
        }
    }
    bool Active() const { return id_ != 0 && !state_.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> state_;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a handler; keep the returned subscription to remove it again.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = ++state_->nextId;
        state_->entries.push_back({id, std::move(handler)});
        return Subscription(state_, id);
    }

    void Raise(Args... args) {
        auto state = state_;  // a handler may destroy the owner of this event
        const std::size_t count = state->entries.size();
        ++state->raising;
        for (std::size_t i = 0; i < count; ++i) {
            if (state->entries[i].id != 0) {
                Handler copy = state->entries[i].handler;
                copy(args...);
            }
        }
        if (--state->raising == 0) {
            state->Compact();
        }
    }

    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (const auto& e : state_->entries) {
            n += e.id != 0 ? 1 : 0;
        }
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    struct State : detail::EventStateBase {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
        int raising = 0;
        bool dirty = false;

        void Remove(std::uint64_t id) override {
            for (auto& e : entries) {
                if (e.id == id) {
                    e.id = 0;
                    dirty = true;
                }
            }
            if (raising == 0) {
                Compact();
            }
        }
        void Compact() {
            if (!dirty) {
                return;
            }
            std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
            dirty = false;
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
