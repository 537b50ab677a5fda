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
            raw_ = base ? object : nullptr;
        }
    }

    /// Everything runs on the frame loop's thread, so "not expired" is enough to hand out the
    /// pointer (no lock and release of a strong reference per call).
    T* Get() const { return ptr_.expired() ? nullptr : raw_; }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return Get(); }
    void Reset() {
        ptr_.reset();
        raw_ = nullptr;
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    std::weak_ptr<T> ptr_;
    T* raw_ = nullptr;
};

}  // namespace engine
