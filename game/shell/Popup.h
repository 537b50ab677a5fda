// Popup — the popup root: finds every popup below it, shows one by its type and keeps the stack
// of open popups, so that only the newest is visible.
//
// `Show<T>()` shows the popup of exact type T over the others (the one shown before it hides) and
// returns it; showing a popup that is already open changes nothing. When any popup closes, the
// newest entry leaves the stack and the one below becomes visible again (refreshing it). So
// popups stack: show A, show B → A hidden, B visible; close B → A visible again.
//
// The stack and the close event belong to the run (ShellSession), so they outlive the reload of
// the game scene; popups destroyed with a scene drop out of the stack. The root subscribes to
// `BasePopup::Closed` when it is created and unsubscribes when it is destroyed, so each close is
// handled exactly once, however many times the scene has been reloaded (a root left subscribed
// after its scene was gone would unwind the stack once more per reload).
//
// A Singleton: the registered root is the one `Show` uses. Placed under a canvas (the usual
// case) it goes with its scene, and the reloaded scene's root registers.
//
// Frame phase: Awake (collect, subscribe); Show and the unwinding run in the calling phase.
#pragma once

#include <map>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/common/Singleton.h"
#include "game/shell/BasePopup.h"

namespace game {

class Popup : public Singleton<Popup> {
public:
    Popup() = default;
    /// A copy finds its own popups and subscribes for itself when it is created.
    Popup(const Popup& other) : Singleton<Popup>(other) {}

    /// Shows the popup of type T through the registered root and returns it; nullptr (logged)
    /// when there is no root or no popup of that type below it.
    template <class T>
    static T* Show() {
        Popup* root = Instance();
        if (root == nullptr) {
            engine::Log::Error(std::string("Popup::Show: no popup root for ") + typeid(T).name());
            return nullptr;
        }
        return dynamic_cast<T*>(root->ShowPopup(std::type_index(typeid(T))));
    }
    /// True while any popup is open.
    static bool AnyActive(engine::Runtime& runtime);

    /// Shows the popup whose exact type is `type` (see Show).
    BasePopup* ShowPopup(std::type_index type);
    /// The popup of exact type `type` below this root, or nullptr.
    BasePopup* Find(std::type_index type) const;

protected:
    void OnAwake() override;
    void OnRelease() override;

private:
    void CollectPopups();
    void OnAnyPopupClosed();

    std::map<std::type_index, engine::Ref<BasePopup>> m_Popups;
    engine::Subscription closedSubscription_;
};

}  // namespace game
