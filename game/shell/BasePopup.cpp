/*
 * Ties a modal window to the activation of its object: enabling it refreshes the content and
 * announces the title, closing it deactivates the object and raises an event shared by the whole
 * run. Listeners added through Listen are recorded with their ids, and destruction takes them off
 * again.
 */
#include "game/shell/BasePopup.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/shell/ShellSession.h"

namespace game {

engine::Event<>& BasePopup::Closed(engine::Runtime& runtime) {
    return ShellSession::Of(runtime).popupClosed;
}

void BasePopup::Awake() {
    Listen(m_Close, [this] { Close(); });
}

void BasePopup::OnEnable() {
    // The refresh comes first, so a title changed by UpdateView is announced in its new wording.
    OnShown();
    AnnounceTitle();
}

void BasePopup::AnnounceTitle() {
    engine::Platform* platform = engine::Platform::Of(GetRuntime());
    const engine::GameObject* title = GetGameObject().Find(kTitlePath);
    const auto* label = title != nullptr ? title->GetComponent<engine::TextLabel>() : nullptr;
    if (platform != nullptr && label != nullptr && !label->text.empty()) {
        platform->Announce(label->text);
    }
}

void BasePopup::OnShown() {
    UpdateView();
}

void BasePopup::Close() {
    GetGameObject().SetActive(false);
    Closed(GetRuntime()).Raise();
}

void BasePopup::Listen(const engine::Ref<engine::Button>& button, std::function<void()> listener) {
    if (engine::Button* b = button.Get()) {
        bindings_.push_back({button, b->onClick.AddListener(std::move(listener))});
    }
}

void BasePopup::OnDestroy() {
    for (const Binding& binding : bindings_) {
        // A button destroyed before the popup yields null here and needs no removal.
        if (engine::Button* b = binding.button.Get()) {
            b->onClick.RemoveListener(binding.id);
        }
    }
    bindings_.clear();
}

void BasePopup::RemapReferences(const engine::CloneMap& map) {
    map.Remap(m_Close);
}

}  // namespace game
