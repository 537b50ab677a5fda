// ComponentType — one object per component class: what `GetComponent<T>` compares instead of
// asking the language's run-time type information.
//
// `AddComponent<T>` stamps each component with `ComponentType::Of<T>()`, and copies made by
// Instantiate keep the stamp. A look-up for the exact class is then one pointer comparison. A
// look-up for a base class (`GetComponent<Graphic>` finding an Image) asks `dynamic_cast` once
// per pair of classes and keeps the answer in the stamp, so steady play never casts. The
// answers are facts about classes, shared by every runtime of the process; filling them is
// guarded, reading them takes no lock.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <type_traits>

namespace engine {

class Component;

class ComponentType {
public:
    constexpr ComponentType() = default;
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    /// The stamp of class `T` (cv-qualifiers ignored); a static object, valid for the program.
    template <class T>
    static constexpr const ComponentType* Of();

    /// True when `component`, whose class this stamp is, is a `T` (its class or a base).
    template <class T>
    bool Is(const Component& component) const {
        const ComponentType* target = Of<T>();
        if (target == this) {
            return true;
        }
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
            return true;  // every component is one
        } else if constexpr (std::is_final_v<std::remove_cv_t<T>>) {
            return false;  // nothing derives from T, and this class is not T
        } else {
            // Entries below the published count are complete and never change again.
            const std::size_t published = count_.load(std::memory_order_acquire);
            for (std::size_t i = 0; i < published; ++i) {
                if (entries_[i].target == target) {
                    return entries_[i].is;
                }
            }
            return Learn(target, component, &IsDynamically<std::remove_cv_t<T>>);
        }
    }

private:
    using Probe = bool (*)(const Component&);
    struct Entry {
        const ComponentType* target = nullptr;
        bool is = false;
    };
    static constexpr std::size_t kCapacity = 16;  // base classes asked about, per class

    template <class T>
    static bool IsDynamically(const Component& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }
    /// Asks the probe and remembers its answer for `target` while there is room.
    bool Learn(const ComponentType* target, const Component& component, Probe probe) const;

    mutable std::array<Entry, kCapacity> entries_{};
    mutable std::atomic<std::size_t> count_{0};  // entries published to readers
    mutable std::mutex fill_;
};

namespace detail {
template <class T>
inline ComponentType kComponentTypeOf{};
}  // namespace detail

template <class T>
constexpr const ComponentType* ComponentType::Of() {
    return &detail::kComponentTypeOf<std::remove_cv_t<T>>;
}

}  // namespace engine
