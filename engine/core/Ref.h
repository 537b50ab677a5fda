// Ref — a weak handle to an engine object (a GameObject or a Component).
//
// Asking a handle whose object has been destroyed is safe: `Get()` returns nullptr and
// `Alive()` false. An object counts as gone once its deferred destruction has run at the
// end of the frame, as a player's engine reports it.
#pragma once

#include <memory>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// From a live object; `T` must derive from a type with `weak_from_this()`.
    Ref(T* object) {
        if (object != nullptr) {
            auto base = object->weak_from_this().lock();
            ptr_ = std::shared_ptr<T>(base, object);
        }
    }

    T* Get() const {
        auto p = ptr_.lock();
        return p ? p.get() : nullptr;
    }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return Get(); }
    void Reset() { ptr_.reset(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace engine
