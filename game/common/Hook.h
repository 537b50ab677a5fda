// Hook — how a part of the game calls into parts that are installed after it, or not at all.
//
// Every hook of the game (GameHooks, and the seams single components offer, such as the purchase
// button's camera move or the win popup of the level completion) is one of two forms, connected
// the same way:
//   Hook<void(Args...)>  any number of handlers, called in the order they were connected;
//                        calling it with none connected does nothing.
//   Hook<R()>            a value asked of one provider (a bonus factor, the station on offer);
//                        with none connected it answers the neutral value it was declared
//                        with. Connecting a provider replaces the one before.
// `Connect` returns a HookConnection; `Disconnect()` on it removes that handler again. A handler
// connected during a call is first called by the next call; one disconnected during a call is
// not called again, not even later in the same call. A copy of a hook (a copied component)
// starts with no handlers: they capture the original's objects.
//
// Frame phase: whichever phase calls the hook. Calling allocates nothing (it runs every frame).
// Never: keeps alive what its handlers point at; a handler whose target may be destroyed first
// holds a weak handle (engine::Ref).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

namespace detail {
struct HookSlotsBase {
    virtual ~HookSlotsBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
    virtual bool Has(std::uint64_t id) const = 0;
};
}  // namespace detail

/// One connected handler. Copyable and cheap; disconnecting it after its hook is gone, twice, or
/// after a value hook's provider was replaced, does nothing.
class HookConnection {
public:
    HookConnection() = default;
    HookConnection(std::weak_ptr<detail::HookSlotsBase> slots, std::uint64_t id)
        : slots_(std::move(slots)), id_(id) {}

    void Disconnect() {
        if (auto slots = slots_.lock()) {
            slots->Remove(id_);
        }
        slots_.reset();
    }
    /// True while the handler is connected to a hook that still exists.
    bool Connected() const {
        auto slots = slots_.lock();
        return slots != nullptr && slots->Has(id_);
    }

private:
    std::weak_ptr<detail::HookSlotsBase> slots_;
    std::uint64_t id_ = 0;
};

template <class Signature>
class Hook;

template <class... Args>
class Hook<void(Args...)> {
public:
    using Handler = std::function<void(Args...)>;

    Hook() = default;
    Hook(const Hook&) {}
    Hook& operator=(const Hook&) = delete;

    /// Adds `handler` after the ones connected before it.
    HookConnection Connect(Handler handler) {
        if (slots_ == nullptr) {
            slots_ = std::make_shared<Slots>();
        }
        const std::uint64_t id = ++slots_->nextId;
        slots_->entries.push_back({id, std::make_shared<const Handler>(std::move(handler))});
        return HookConnection(slots_, id);
    }
    /// True while any handler is connected.
    bool Connected() const { return slots_ != nullptr && slots_->Count() > 0; }

    /// Calls every connected handler, in connection order.
    void operator()(Args... args) const {
        if (slots_ == nullptr) {
            return;
        }
        const std::shared_ptr<Slots> slots = slots_;  // a handler may destroy the hook's owner
        const std::size_t count = slots->entries.size();
        ++slots->calling;
        for (std::size_t i = 0; i < count; ++i) {
            const std::shared_ptr<const Handler> handler = slots->entries[i].handler;
            if (handler != nullptr) {
                (*handler)(args...);
            }
        }
        if (--slots->calling == 0) {
            slots->Sweep();
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<const Handler> handler;  ///< nullptr once disconnected
    };
    struct Slots : detail::HookSlotsBase {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
        int calling = 0;  ///< calls running; entries keep their places meanwhile

        void Remove(std::uint64_t id) override {
            for (Entry& e : entries) {
                if (e.id == id) {
                    e.handler = nullptr;
                }
            }
            if (calling == 0) {
                Sweep();
            }
        }
        bool Has(std::uint64_t id) const override {
            for (const Entry& e : entries) {
                if (e.id == id && e.handler != nullptr) {
                    return true;
                }
            }
            return false;
        }
        std::size_t Count() const {
            std::size_t n = 0;
            for (const Entry& e : entries) {
                n += e.handler != nullptr ? 1 : 0;
            }
            return n;
        }
        void Sweep() {
            std::erase_if(entries, [](const Entry& e) { return e.handler == nullptr; });
        }
    };

    std::shared_ptr<Slots> slots_;
};

template <class R>
requires(!std::is_void_v<R>) class Hook<R()> {
public:
    using Provider = std::function<R()>;

    Hook() : neutral_{} {}
    /// `neutral` is the answer while no provider is connected.
    explicit Hook(R neutral) : neutral_(std::move(neutral)) {}
    Hook(const Hook& other) : neutral_(other.neutral_) {}
    Hook& operator=(const Hook&) = delete;

    /// Makes `provider` the one that answers; the provider before it is disconnected.
    HookConnection Connect(Provider provider) {
        if (slots_ == nullptr) {
            slots_ = std::make_shared<Slots>();
        }
        slots_->id = ++slots_->nextId;
        slots_->provider = std::make_shared<const Provider>(std::move(provider));
        return HookConnection(slots_, slots_->id);
    }
    bool Connected() const { return slots_ != nullptr && slots_->provider != nullptr; }
    const R& Neutral() const { return neutral_; }

    /// The provider's answer, or the neutral value.
    R operator()() const {
        if (slots_ == nullptr || slots_->provider == nullptr) {
            return neutral_;
        }
        const std::shared_ptr<const Provider> provider = slots_->provider;
        return (*provider)();
    }

private:
    struct Slots : detail::HookSlotsBase {
        std::shared_ptr<const Provider> provider;
        std::uint64_t id = 0;
        std::uint64_t nextId = 0;

        void Remove(std::uint64_t removed) override {
            if (removed == id) {
                provider = nullptr;
                id = 0;
            }
        }
        bool Has(std::uint64_t asked) const override { return asked == id && provider != nullptr; }
    };

    R neutral_;
    std::shared_ptr<Slots> slots_;
};

}  // namespace game
