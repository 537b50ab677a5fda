/*
 * Connects a scene button to the upgrade it buys and keeps its affordability display current.
 * Start and Update both go through TryCreate, which must succeed before anything reads Data. From
 * then on Update tints the image every frame and reconsiders the rewarded alternative on a timer,
 * while subclasses supply the price, the limit and the purchase.
 */
#include "game/economy/UpgradeButton.h"

#include <limits>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/economy/EconomyControllers.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"

namespace game {

// Copies just the fields set in the scene. Manager, Data, the timer and the listener id keep their
// defaults, so a copy runs creation itself and connects its own click.
UpgradeButton::UpgradeButton(const UpgradeButton& other)
    : engine::Component(other),
      _button(other._button),
      _rewardedAdButton(other._rewardedAdButton),
      _buttonImage(other._buttonImage),
      _enoughMoney(other._enoughMoney),
      _notEnoughMoney(other._notEnoughMoney) {}

void UpgradeButton::SetVisible(engine::GameObject* object, bool visible) {
    if (object != nullptr) {
        object->SetActive(visible);
    }
}

bool UpgradeButton::TryCreate() {
    if (Ready()) {
        return true;
    }
    GameManager* manager = GameManager::Instance();
    EconomyControllers* controllers = EconomyControllers::Instance();
    if (manager == nullptr || manager->gameData == nullptr || controllers == nullptr ||
        controllers->UpgradeManager() == nullptr) {
        return false;
    }
    // Nothing is stored until every lookup has succeeded, so a failed attempt leaves Ready false
    // and can be repeated next frame.
    Manager = controllers->UpgradeManager();
    Data = manager->gameData;
    if (_button != nullptr) {
        bound_ = engine::Ref<engine::Button>(_button);
        clickListener_ = _button->onClick.AddListener([this] { Upgrade(); });
    }
    SetRewardedVisibleByMoney();
    UpdateView();
    return true;
}

void UpgradeButton::Start() {
    if (TryCreate()) {
        Tint();
    }
}

void UpgradeButton::Update() {
    if (!TryCreate()) {
        return;
    }
    Tint();
    const float now = GetRuntime().Clock().Time();
    if (_updateTime >= now) {
        return;
    }
    _updateTime = now + kCheckInterval;
    if (IsMax()) {
        // No clock time exceeds infinity, so the comparison above returns early from now on; the
        // tint still runs.
        _updateTime = std::numeric_limits<float>::infinity();
        return;
    }
    SetRewardedVisibleByMoney();
}

void UpgradeButton::SetRewardedVisibleByMoney() {
    SetVisible(_rewardedAdButton, Data->Money() < UpgradePrice());
}

void UpgradeButton::Tint() {
    if (_buttonImage != nullptr) {
        const bool affordable = !IsMax() && !(Data->Money() < UpgradePrice());
        _buttonImage->color = affordable ? _enoughMoney : _notEnoughMoney;
    }
}

void UpgradeButton::OnDestroy() {
    // The listener captures this, so it must not outlive the component. Id 0 means no click was
    // connected.
    if (engine::Button* button = bound_.Get(); button != nullptr && clickListener_ != 0) {
        button->onClick.RemoveListener(clickListener_);
    }
    clickListener_ = 0;
}

void UpgradeButton::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_button);
    map.Remap(_rewardedAdButton);
    map.Remap(_buttonImage);
}

}  // namespace game
