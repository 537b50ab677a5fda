#include "game/shell/Popup.h"

#include "engine/core/GameObject.h"
#include "game/shell/ShellSession.h"

namespace game {

void Popup::OnAwake() {
    CollectPopups();
    closedSubscription_ = BasePopup::Closed(GetRuntime()).Subscribe([this] { OnAnyPopupClosed(); });
}

void Popup::OnRelease() {
    closedSubscription_.Reset();
}

void Popup::CollectPopups() {
    m_Popups.clear();
    for (BasePopup* popup : GetGameObject().GetComponentsInChildren<BasePopup>(true)) {
        // Keyed by the exact type; a later popup of the same type replaces an earlier one.
        m_Popups[std::type_index(typeid(*popup))] = engine::Ref<BasePopup>(popup);
    }
}

BasePopup* Popup::Find(std::type_index type) const {
    auto it = m_Popups.find(type);
    return it == m_Popups.end() ? nullptr : it->second.Get();
}

bool Popup::AnyActive(engine::Runtime& runtime) {
    return !ShellSession::Of(runtime).ActivePopups().empty();
}

BasePopup* Popup::ShowPopup(std::type_index type) {
    BasePopup* popup = Find(type);
    if (popup == nullptr) {
        CollectPopups();  // popups added below the root after it was created
        popup = Find(type);
    }
    if (popup == nullptr) {
        engine::Log::Error(std::string("Popup::Show: no popup of type ") + type.name() +
                           " below the popup root");
        return nullptr;
    }
    auto& active = ShellSession::Of(GetRuntime()).ActivePopups();
    for (const engine::Ref<BasePopup>& open : active) {
        if (open.Get() == popup) {
            return popup;  // already open: not brought to the front
        }
    }
    engine::GameObject& object = popup->GetGameObject();
    object.SetAsLastSibling();
    object.SetActive(true);
    if (!active.empty()) {
        if (BasePopup* top = active.back().Get()) {
            top->GetGameObject().SetActive(false);
        }
    }
    active.push_back(engine::Ref<BasePopup>(popup));
    return popup;
}

void Popup::OnAnyPopupClosed() {
    // Whichever popup closed, the newest entry leaves; an empty stack is no error.
    auto& active = ShellSession::Of(GetRuntime()).ActivePopups();
    if (active.empty()) {
        return;
    }
    active.pop_back();
    if (!active.empty()) {
        if (BasePopup* top = active.back().Get()) {
            top->GetGameObject().SetActive(true);
        }
    }
}

}  // namespace game
