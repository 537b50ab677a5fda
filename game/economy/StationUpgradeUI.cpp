#include "game/economy/StationUpgradeUI.h"

#include <algorithm>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "engine/world/Input.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/StationMetro.h"
#include "game/metro/Utils.h"

namespace game {
namespace {

void SetVisible(engine::GameObject* object, bool visible) {
    if (object != nullptr) {
        object->SetActive(visible);
    }
}

void SetVisible(engine::TextLabel* label, bool visible) {
    if (label != nullptr) {
        label->GetGameObject().SetActive(visible);
    }
}

void SetText(engine::TextLabel* label, std::string text) {
    if (label != nullptr) {
        label->text = std::move(text);
    }
}

/// "MAX" at the maximum, else the level in decimal.
std::string LevelText(bool max, int level) {
    return max ? std::string("MAX") : std::to_string(level);
}

}  // namespace

GameManager* StationUpgradeUI::Manager() {
    return GameManager::Instance();
}

void StationUpgradeUI::Show(StationMetro& station) {
    StationUpgradeUI* popup = _popup.Get();
    if (popup == nullptr) {
        return;
    }
    popup->_station = engine::Ref<StationMetro>(&station);
    engine::GameObject& object = popup->GetGameObject();
    if (object.ActiveSelf()) {
        popup->UpdatePosition();
    } else {
        object.SetActive(true);
    }
}

engine::Camera* StationUpgradeUI::Cam() {
    if (_cam == nullptr) {
        _cam = engine::Camera::Main(GetRuntime());
    }
    return _cam;
}

void StationUpgradeUI::Bind(engine::Button* button, void (StationUpgradeUI::*action)()) {
    if (button != nullptr) {
        button->onClick.AddListener([this, action] { (this->*action)(); });
    }
}

void StationUpgradeUI::Awake() {
    _parent = GetGameObject().Parent() != nullptr
                  ? GetGameObject().Parent()->GetComponent<engine::RectTransform>()
                  : nullptr;
    _cam = engine::Camera::Main(GetRuntime());
    Bind(_trainTab, &StationUpgradeUI::ShowTrainTab);
    Bind(_passengerTab, &StationUpgradeUI::ShowPassengerTab);
    Bind(_buyTrain, &StationUpgradeUI::BuyTrain);
    Bind(_upgradeTrain, &StationUpgradeUI::UpgradeTrain);
    Bind(_upgradePassengers, &StationUpgradeUI::UpgradePassengers);
    if (_popup.Get() == nullptr) {
        _popup = engine::Ref<StationUpgradeUI>(this);
    }
    ShowPassengerTab();
    GetGameObject().SetActive(false);
}

void StationUpgradeUI::OnDestroy() {
    if (_popup.Get() == this) {
        _popup.Reset();
        isActive_ = false;
    }
}

void StationUpgradeUI::OnEnable() {
    UpdateView();
    UpdatePosition();
    engine::Transform& transform = GetTransform();
    engine::Tweens(*this).KillTweensOf(transform);
    transform.SetLocalScale({0.0f, 0.0f, 0.0f});
    engine::Tweens(*this).Scale(transform, 1.0f, kOpenDuration);
    isActive_ = true;
    openedFrame_ = GetRuntime().Clock().FrameCount();
}

void StationUpgradeUI::OnDisable() {
    isActive_ = false;
}

void StationUpgradeUI::Update() {
    UpdatePosition();
    UpdateUpgradeButtonView();
    const engine::Input* input = GetRuntime().GetService<engine::Input>();
    if (input == nullptr || input->TouchCount() == 0 ||
        GetRuntime().Clock().FrameCount() == openedFrame_) {
        return;
    }
    const engine::Vector2 touch = input->GetTouch(0).position;
    if (_clickRect == nullptr || !_clickRect->ContainsScreenPoint(touch, Cam())) {
        GetGameObject().SetActive(false);
    }
}

void StationUpgradeUI::UpdatePosition() {
    StationMetro* station = _station.Get();
    engine::Camera* cam = Cam();
    if (station == nullptr || cam == nullptr || _parent == nullptr) {
        return;
    }
    const engine::Vector3 screen = cam->WorldToScreenPoint(station->GetTransform().Position());
    engine::Vector2 local;
    if (!_parent->ScreenPointToLocalPoint({screen.x, screen.y}, local, cam)) {
        return;
    }
    float x = local.x;
    if (_edgeMargin > 0.0f && _clickRect != nullptr) {
        const engine::Rect bounds = _parent->LocalRect();
        const float width = _clickRect->Size().x;
        const float left = bounds.XMin() + _edgeMargin + _clickRect->pivot.x * width;
        const float right = bounds.XMax() - _edgeMargin - (1.0f - _clickRect->pivot.x) * width;
        if (left <= right) {
            x = std::clamp(x, left, right);
        }
    }
    GetTransform().SetLocalPosition({x, local.y, 0.0f});
    if (_stationMarker != nullptr) {
        _stationMarker->SetAnchoredPosition({local.x - x, 0.0f});
    }
}

void StationUpgradeUI::Tint(engine::Button* button, bool enough, engine::Color yes,
                            engine::Color no) {
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) {
        image->color = enough ? yes : no;
    }
}

void StationUpgradeUI::UpdateUpgradeButtonView() {
    StationMetro* station = _station.Get();
    GameManager* manager = Manager();
    if (station == nullptr || manager == nullptr || manager->gameData == nullptr) {
        return;
    }
    const double money = manager->gameData->Money();
    Tint(_buyTrain, money >= station->BuyTrainPrice(), _enoughMoney, _notEnoughMoney);
    Tint(_upgradePassengers, money >= station->UpgradePassengerPrice(), _enoughMoney,
         _notEnoughMoney);
    Tint(_upgradeTrain, money >= station->UpgradeTrainPrice(), _enoughMoney, _notEnoughMoney);
}

void StationUpgradeUI::UpdateView() {
    StationMetro* station = _station.Get();
    if (station == nullptr) {
        return;
    }
    SetText(_trainLevel, "Train Lv. " + LevelText(station->IsTrainMax(), station->TrainLevel()));
    SetText(_stationLevel,
            "Station Lv. " + LevelText(station->IsPassengersMax(), station->StationLevel()));

    SetVisible(_trainBuyContent, !station->IsActiveTrain());
    SetVisible(_trainUpgradeContent, station->IsActiveTrain());

    SetVisible(_trainLocked, !station->CanBuyTrain() && !station->CanUpgradeTrain());
    SetVisible(_passengersLocked, !station->CanUpgradePassengers() && !station->IsPassengersMax());

    SetVisible(_trainMax, station->IsTrainMax());
    SetVisible(_passengerMax, station->IsPassengersMax());

    const double passengerPrice = station->UpgradePassengerPrice();
    const double trainPrice = station->UpgradeTrainPrice();
    SetVisible(_passengerUpgradePrice, !station->IsPassengersMax() && passengerPrice > 0.0);
    SetVisible(_trainUpgradePrice, !station->IsTrainMax() && trainPrice > 0.0);

    SetVisible(_upgradePassengersRewarded, passengerPrice == 0.0);
    SetVisible(_upgradeTrainRewarded, trainPrice == 0.0);

    SetText(_trainUpgradePrice, Utils::Format(trainPrice));
    SetText(_trainBuyPrice, Utils::Format(station->BuyTrainPrice()));
    SetText(_passengerUpgradePrice, Utils::Format(passengerPrice));
}

void StationUpgradeUI::ShowPassengerTab() {
    SetVisible(_passengerTabContent, true);
    SetVisible(_passengerTabActive, true);
    SetVisible(_trainTabInactive, true);
    SetVisible(_trainTabContent, false);
    SetVisible(_passengerTabInactive, false);
    SetVisible(_trainTabActive, false);
    if (_passengerTabIcon != nullptr) {
        _passengerTabIcon->color = _activeTabColor;
    }
    if (_trainTabIcon != nullptr) {
        _trainTabIcon->color = _inactiveTabColor;
    }
}

void StationUpgradeUI::ShowTrainTab() {
    SetVisible(_trainTabContent, true);
    SetVisible(_trainTabActive, true);
    SetVisible(_passengerTabInactive, true);
    SetVisible(_passengerTabContent, false);
    SetVisible(_trainTabInactive, false);
    SetVisible(_passengerTabActive, false);
    if (_trainTabIcon != nullptr) {
        _trainTabIcon->color = _activeTabColor;
    }
    if (_passengerTabIcon != nullptr) {
        _passengerTabIcon->color = _inactiveTabColor;
    }
}

void StationUpgradeUI::UpgradePassengers() {
    if (StationMetro* station = _station.Get()) {
        station->UpgradePassengers();
    }
    UpdateView();
}

void StationUpgradeUI::UpgradeTrain() {
    if (StationMetro* station = _station.Get()) {
        station->UpgradeTrain();
    }
    UpdateView();
}

void StationUpgradeUI::BuyTrain() {
    if (StationMetro* station = _station.Get()) {
        station->BuyTrain();
    }
    UpdateView();
}

void StationUpgradeUI::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_trainTab);
    map.Remap(_passengerTab);
    map.Remap(_trainTabContent);
    map.Remap(_passengerTabContent);
    map.Remap(_passengerTabActive);
    map.Remap(_passengerTabInactive);
    map.Remap(_trainTabActive);
    map.Remap(_trainTabInactive);
    map.Remap(_trainTabIcon);
    map.Remap(_passengerTabIcon);
    map.Remap(_buyTrain);
    map.Remap(_upgradeTrain);
    map.Remap(_upgradePassengers);
    map.Remap(_upgradeTrainRewarded);
    map.Remap(_upgradePassengersRewarded);
    map.Remap(_trainMax);
    map.Remap(_passengerMax);
    map.Remap(_clickRect);
    map.Remap(_trainLevel);
    map.Remap(_stationLevel);
    map.Remap(_trainUpgradePrice);
    map.Remap(_trainBuyPrice);
    map.Remap(_passengerUpgradePrice);
    map.Remap(_trainBuyContent);
    map.Remap(_trainUpgradeContent);
    map.Remap(_trainLocked);
    map.Remap(_passengersLocked);
    map.Remap(_stationMarker);
}

}  // namespace game
