// Sections: registration, showing and per frame · following the station (its position, the body
// kept in the visible area) · the view (tints, texts, tabs) · actions.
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
#include "game/common/AccessOptions.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/StationMetro.h"
#include "game/metro/Utils.h"

namespace game {
namespace {

// The helpers here accept empty slots, so a scene may leave out parts of the panel and the view
// code can skip null checks.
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

// ---- registration, showing and per frame -----------------------------------------------------

GameManager* StationUpgradeUI::Manager() {
    return GameManager::Instance();
}

// The station is stored before the panel is activated, because OnEnable reads it to fill the texts
// and find the position. An already active panel is only moved.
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

// Looks the main camera up again only while none is cached, which covers a panel that woke before
// a camera was there.
engine::Camera* StationUpgradeUI::Cam() {
    if (_cam == nullptr) {
        _cam = engine::Camera::Main(GetRuntime());
    }
    return _cam;
}

void StationUpgradeUI::Bind(engine::Button* button, void (StationUpgradeUI::*action)()) {
    if (button != nullptr) {
        // The listener keeps a plain pointer to this panel, so a bound button must not be clicked
        // after the panel is destroyed.
        button->onClick.AddListener([this, action] { (this->*action)(); });
    }
}

// Wires the buttons, registers the panel and hides it. Registration has to happen here, since Show
// does nothing until a panel is registered.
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
    // The first living panel keeps the registration; a further one waking later does not take it
    // over.
    if (_popup.Get() == nullptr) {
        _popup = engine::Ref<StationUpgradeUI>(this);
    }
    // Gives the tabs a defined starting state. OnEnable does not touch them, which is why later
    // openings keep the last selection.
    ShowPassengerTab();
    GetGameObject().SetActive(false);
}

void StationUpgradeUI::OnDestroy() {
    // Only the registered panel clears the shared state, so destroying another instance leaves
    // Show and IsActive working.
    if (_popup.Get() == this) {
        _popup.Reset();
        isActive_ = false;
    }
}

void StationUpgradeUI::OnEnable() {
    UpdateView();
    UpdatePosition();
    engine::Transform& transform = GetTransform();
    // A scale tween left from an earlier opening would otherwise go on writing the scale, against
    // the new tween or the fixed full size.
    engine::Tweens(*this).KillTweensOf(transform);
    if (AccessOptions::Of(GetRuntime()).ReducedMotion()) {
        transform.SetLocalScale({1.0f, 1.0f, 1.0f});  // there at once
    } else {
        transform.SetLocalScale({0.0f, 0.0f, 0.0f});
        engine::Tweens(*this).Scale(transform, 1.0f, kOpenDuration);
    }
    isActive_ = true;
    // Update compares this with the current frame to ignore the touch that opened the panel.
    openedFrame_ = GetRuntime().Clock().FrameCount();
}

void StationUpgradeUI::OnDisable() {
    isActive_ = false;
}

void StationUpgradeUI::Update() {
    // Moves the panel before the touch test below, so the touch is checked against where the panel
    // is in this frame.
    UpdatePosition();
    UpdateUpgradeButtonView();
    const engine::Input* input = GetRuntime().GetService<engine::Input>();
    if (input == nullptr || input->TouchCount() == 0 ||
        GetRuntime().Clock().FrameCount() == openedFrame_) {
        return;
    }
    const engine::Vector2 touch = input->GetTouch(0).position;
    // Only the first touch is examined. Without a touch area every touch counts as outside and
    // closes the panel.
    if (_clickRect == nullptr || !_clickRect->ContainsScreenPoint(touch, Cam())) {
        GetGameObject().SetActive(false);
    }
}

// ---- following the station ------------------------------------------------------------------

void StationUpgradeUI::UpdatePosition() {
    StationMetro* station = _station.Get();
    engine::Camera* cam = Cam();
    if (station == nullptr || cam == nullptr || _parent == nullptr) {
        return;
    }
    // The position goes from world space to screen pixels and then into the parent's local space,
    // the space in which the panel is placed. If the second step fails, the panel stays where it
    // was.
    const engine::Vector3 screen = cam->WorldToScreenPoint(station->GetTransform().Position());
    engine::Vector2 local;
    if (!_parent->ScreenPointToLocalPoint({screen.x, screen.y}, local, cam)) {
        return;
    }
    // KeptInside needs `_clickRect`, because BodyAroundPivot falls back on it when there is no
    // body; hence the null check here.
    const engine::Vector2 at =
        _edgeMargin > 0.0f && _clickRect != nullptr ? KeptInside(local) : local;
    GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
    if (_stationMarker != nullptr) {
        // Cancels the shift of the panel: with the station at x = 150 and the panel held at 120,
        // the marker sits at +30 and so stays on the station. This also replaces the marker
        // position that HangBelow mirrored.
        _stationMarker->SetAnchoredPosition({local.x - at.x, local.y - at.y});
    }
}

// Converts two opposite corners of the pixel rectangle and spans the result between them. An empty
// rectangle or a corner that cannot be converted gives the parent's whole rectangle instead.
engine::Rect StationUpgradeUI::AreaInParent() {
    const engine::Rect whole = _parent->LocalRect();
    const engine::Rect screen = visibleArea();
    engine::Vector2 low;
    engine::Vector2 high;
    if (screen.width <= 0.0f || screen.height <= 0.0f ||
        !_parent->ScreenPointToLocalPoint({screen.XMin(), screen.YMin()}, low, Cam()) ||
        !_parent->ScreenPointToLocalPoint({screen.XMax(), screen.YMax()}, high, Cam())) {
        return whole;
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

engine::Rect StationUpgradeUI::BodyAroundPivot() const {
    if (_body == nullptr) {
        return _clickRect->LocalRect();
    }
    _body->Sync();  // the layout, not the opening tween's scale, says where the body goes
    const engine::Rect own = _body->LocalRect();
    const engine::Vector3 at = _body->GetTransform().LocalPosition();
    // Shifts the body's own rectangle by its offset from the panel's pivot: a bottom edge at 0
    // with an offset of 20 and a height of 100 spans 20 to 120.
    return {own.x + at.x, own.y + at.y, own.width, own.height};
}

void StationUpgradeUI::HangBelow(bool below) {
    // Mirroring is its own inverse, so a repeated call for the same side must do nothing, or the
    // body would flip back. Without a body there is nothing to flip and `below_` stays as it is.
    if (below == below_ || _body == nullptr) {
        return;
    }
    below_ = below;
    const auto mirror = [](engine::RectTransform& r) {
        // The lower anchor is saved first because the next line overwrites it. Anchors 0.2 to 0.5
        // become 0.5 to 0.8, which keeps the minimum below the maximum.
        const float low = r.anchorMin.y;
        r.anchorMin.y = 1.0f - r.anchorMax.y;
        r.anchorMax.y = 1.0f - low;
        const engine::Vector2 at = r.AnchoredPosition();
        r.SetAnchoredPosition({at.x, -at.y});
    };
    if (auto* own = GetGameObject().GetComponent<engine::RectTransform>()) {
        // The touch area's pivot flips along with the body, so a pivot at 0 (bottom edge) becomes
        // 1 (top edge).
        own->pivot.y = 1.0f - own->pivot.y;
    }
    mirror(*_body);
    _body->pivot.y = 1.0f - _body->pivot.y;
    if (_stationMarker != nullptr) {
        mirror(*_stationMarker);
    }
}

engine::Vector2 StationUpgradeUI::KeptInside(engine::Vector2 station) {
    const engine::Rect area = AreaInParent();
    const float left = area.XMin() + _edgeMargin;
    const float right = area.XMax() - _edgeMargin;
    const float bottom = area.YMin() + _edgeMargin;
    const float top = area.YMax() - _edgeMargin;

    // Above the station where the body fits there, else below where it fits there, else on the
    // side where less of it would stick out.
    HangBelow(false);
    // How far the body would pass the top limit: with the station at 300, the body's top 120 above
    // it and the limit at 400, the excess is 20.
    const float overAbove = std::max(0.0f, station.y + BodyAroundPivot().YMax() - top);
    if (overAbove > 0.0f && _body != nullptr) {
        // The body has to be hung below before it can be measured there, since BodyAroundPivot
        // reads the current layout.
        HangBelow(true);
        const float overBelow = std::max(0.0f, bottom - (station.y + BodyAroundPivot().YMin()));
        // The strict comparison sends a tie back above. With an excess of 20 above and 0 below,
        // the body stays below.
        HangBelow(overBelow < overAbove);
    }

    const engine::Rect body = BodyAroundPivot();
    engine::Vector2 at = station;
    // Limits for the pivot rather than for the body's edges: a left limit of -200 and a body
    // starting 80 left of the pivot allow the pivot down to -120.
    const float xLow = left - body.XMin();
    const float xHigh = right - body.XMax();
    // std::clamp requires its low bound not to exceed the high one. The bounds cross when the body
    // is wider than the area; the midpoint then lets it stick out equally on both sides.
    at.x = xLow <= xHigh ? std::clamp(station.x, xLow, xHigh) : (xLow + xHigh) * 0.5f;
    const float yLow = bottom - body.YMin();
    const float yHigh = top - body.YMax();
    at.y = yLow <= yHigh ? std::clamp(station.y, yLow, yHigh) : yHigh;  // too tall: top first
    return at;
}

// ---- the view -------------------------------------------------------------------------------

void StationUpgradeUI::Tint(engine::Button* button, bool enough, engine::Color yes,
                            engine::Color no) {
    if (button == nullptr) {
        return;
    }
    // A button without an Image on its own object is left untinted.
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) {
        image->color = enough ? yes : no;
    }
}

// Called from Update because the balance can change while the panel is open, without any press on
// it.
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

// Rereads everything from the station, so it must run after an action and not before. Without a
// station the previous texts and visibility stay.
void StationUpgradeUI::UpdateView() {
    StationMetro* station = _station.Get();
    if (station == nullptr) {
        return;
    }
    SetText(_trainLevel, "Train Lv. " + LevelText(station->IsTrainMax(), station->TrainLevel()));
    SetText(_stationLevel,
            "Station Lv. " + LevelText(station->IsPassengersMax(), station->StationLevel()));

    // Buying and upgrading share the train tab: whether the station's train is active decides
    // which of the two contents shows.
    SetVisible(_trainBuyContent, !station->IsActiveTrain());
    SetVisible(_trainUpgradeContent, station->IsActiveTrain());

    SetVisible(_trainLocked, !station->CanBuyTrain() && !station->CanUpgradeTrain());
    // A station at its maximum cannot be upgraded either, but it gets the maximum mark below
    // instead of the lock.
    SetVisible(_passengersLocked, !station->CanUpgradePassengers() && !station->IsPassengersMax());

    SetVisible(_trainMax, station->IsTrainMax());
    SetVisible(_passengerMax, station->IsPassengersMax());

    const double passengerPrice = station->UpgradePassengerPrice();
    const double trainPrice = station->UpgradeTrainPrice();
    // A price of exactly 0 hides the price label and shows the rewarded slot further down; a
    // negative price would show neither.
    SetVisible(_passengerUpgradePrice, !station->IsPassengersMax() && passengerPrice > 0.0);
    SetVisible(_trainUpgradePrice, !station->IsTrainMax() && trainPrice > 0.0);

    SetVisible(_upgradePassengersRewarded, passengerPrice == 0.0);
    SetVisible(_upgradeTrainRewarded, trainPrice == 0.0);

    // The texts are written even while their labels are hidden, so visibility and text need no
    // particular order.
    SetText(_trainUpgradePrice, Utils::Format(trainPrice));
    SetText(_trainBuyPrice, Utils::Format(station->BuyTrainPrice()));
    SetText(_passengerUpgradePrice, Utils::Format(passengerPrice));
}

// Sets both tabs' content, active and inactive objects each time, so the result does not depend on
// which tab was open before. ShowTrainTab is the mirror image; an object added to one belongs in
// both.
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

// ---- actions --------------------------------------------------------------------------------

void StationUpgradeUI::UpgradePassengers() {
    // The station is held through a Ref and may be empty, in which case the press does nothing.
    if (StationMetro* station = _station.Get()) {
        station->UpgradePassengers();
    }
    UpdateView();
}

void StationUpgradeUI::UpgradeTrain() {
    if (StationMetro* station = _station.Get()) {
        station->UpgradeTrain();
    }
    // Refreshes whether or not the station accepted the upgrade, as this method is not told the
    // outcome.
    UpdateView();
}

void StationUpgradeUI::BuyTrain() {
    if (StationMetro* station = _station.Get()) {
        station->BuyTrain();
    }
    // After a successful purchase this is what swaps the buy content for the upgrade content.
    UpdateView();
}

// Covers the pointer slots set in the scene; a new one needs its line here. The camera and the
// parent are left out because Awake looks them up, and the station because Show sets it.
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
    map.Remap(_body);
}

}  // namespace game
