/*
 * Offers a free trial of a maximum-level upgrade on one station at a time, with a card that
 * follows the station on screen. The state lies in two fields: no _station means waiting for
 * _nextShowOfferTime, a station with _activeOfferTime at 0 is an offer waiting for a press, and a
 * time above 0 is a running trial. LateUpdate picks the station and counts down, ApplyUpgrade
 * starts the trial, and ResetStation ends it with or without giving the old level back. UpdateView
 * then redraws the card from these fields.
 */
#include "game/rewards/FreeUpgradeController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/metro/Utils.h"
#include "game/rewards/CountdownText.h"
#include "game/rewards/RewardedAdButton.h"
#include "game/rewards/SetVisible.h"

namespace game {

// ---- the running game's controller ----------------------------------------------------------

void FreeUpgradeController::DropUpgradeBeforeSaveGame() {
    if (FreeUpgradeController* controller = Instance()) {
        // Only a running trial is undone; an offer that still waits for a press has changed no
        // level and stays.
        if (controller->_activeOfferTime > 0.0f) {
            controller->ResetStation(true);
            controller->UpdateView();
        }
    }
}

SaveAndLoad::UnpaidUpgrade FreeUpgradeController::UnpaidUpgrade() {
    const FreeUpgradeController* controller = Instance();
    if (controller == nullptr || controller->_activeOfferTime <= 0.0f) {
        return {};
    }
    // Describes the trial without ending it: the station, which of its two levels is raised, and
    // the level it had before.
    return {controller->_station.Get(), controller->_isTrainUpgrade, controller->_prevLevel};
}

// ---- lifecycle --------------------------------------------------------------------------------

void FreeUpgradeController::Awake() {
    _rect = GetGameObject().Parent() != nullptr
                ? GetGameObject().Parent()->GetComponent<engine::RectTransform>()
                : nullptr;
    _nextShowOfferTime = GetRuntime().Clock().Time() + static_cast<float>(OFFER_COOLDOWN);
    if (engine::Button* apply = _applyUpgrade.Get()) {
        applyListener_ = apply->onClick.AddListener([this] { ApplyUpgrade(); });
    }
    if (RewardedAdButton* keep = _rewardedAdButton.Get()) {
        keepSubscription_ = keep->Rewarded.Subscribe([this] { OnRewarded(); });
    }
    _instance = engine::Ref<FreeUpgradeController>(this);
    UpdateView();
}

void FreeUpgradeController::OnDestroy() {
    // The button may already be gone, and a listener id of 0 means that none is registered.
    if (engine::Button* apply = _applyUpgrade.Get(); apply != nullptr && applyListener_ != 0) {
        apply->onClick.RemoveListener(applyListener_);
    }
    applyListener_ = 0;
}

void FreeUpgradeController::LateUpdate() {
    if (_station.Get() != nullptr) {
        UpdatePosition();
        UpdateTimer();
    } else if (GetRuntime().Clock().Time() >= _nextShowOfferTime) {
        PickNextStation();
    }
}

engine::Camera* FreeUpgradeController::Cam() {
    if (_cam == nullptr) {
        _cam = engine::Camera::Main(GetRuntime());
    }
    return _cam;
}

// ---- the pick -----------------------------------------------------------------------------------

bool FreeUpgradeController::CanPick(const StationMetro& s) {
    if (!s.IsActive) {
        return false;
    }
    // Without an active train only the passenger side can be raised, so a train below its maximum
    // does not make the station a candidate.
    if (!s.IsActiveTrain()) {
        return !s.IsPassengersMax();
    }
    return !s.IsPassengersMax() || !s.IsTrainMax();
}

void FreeUpgradeController::PickNextStation() {
    std::vector<StationMetro*> candidates;
    GameManager* manager = GameManager::Instance();
    const Level* level = manager != nullptr ? manager->CurrentLevel() : nullptr;
    if (level != nullptr) {
        for (const LineMetro* line : level->LinesMetro()) {
            for (Point* point : line->Points()) {
                StationMetro* s = point->AsStation();
                if (s != nullptr && CanPick(*s)) {
                    candidates.push_back(s);
                }
            }
        }
    }
    engine::Random& rng = GetRuntime().Rng();
    StationMetro* station = Utils::Random(candidates, rng);
    _station = engine::Ref<StationMetro>(station);
    // Nothing to offer: the level is searched again after another cooldown, not every frame.
    if (station == nullptr) {
        _nextShowOfferTime = GetRuntime().Clock().Time() + static_cast<float>(OFFER_COOLDOWN);
        UpdateView();
        return;
    }
    // CanPick has ruled out the dead ends: with passengers at the maximum, the train is active and
    // can still rise. If just the passenger side can rise, that is taken; with both open a random
    // value decides, 0.7 giving the train and 0.3 the station.
    if (station->IsPassengersMax()) {
        _isTrainUpgrade = true;
    } else if (station->IsTrainMax() || !station->IsActiveTrain()) {
        _isTrainUpgrade = false;
    } else {
        _isTrainUpgrade = rng.Value() > 0.5f;
    }
    MoveCameraToStation(*station);
    if (RewardedAdButton* keep = _rewardedAdButton.Get()) {
        keep->OverridePlacement(_isTrainUpgrade ? kTrainPlacement : kStationPlacement);
    }
    UpdateView();
    // LateUpdate does not position the card in the frame that picks a station, so it is placed
    // here.
    UpdatePosition();
}

void FreeUpgradeController::MoveCameraToStation(const StationMetro& station) {
    const engine::Transform& anchor =
        station.targetPosButton != nullptr ? *station.targetPosButton : station.GetTransform();
    moveCameraTo(anchor.Position());
}

// ---- the trial
// ------------------------------------------------------------------------------------

void FreeUpgradeController::UpgradeToMax(StationMetro& station, bool trains) {
    if (trains) {
        station.UpgradeTrainLevelToMax();
    } else {
        station.UpgradeStationLevelToMax();
    }
}

void FreeUpgradeController::ApplyUpgrade() {
    StationMetro* station = _station.Get();
    if (station == nullptr || _activeOfferTime > 0.0f) {
        return;  // a second press during the trial would take the trial's level as the old one
    }
    // Read before the upgrade, since this is the level that ResetStation gives back.
    _prevLevel = _isTrainUpgrade ? station->TrainLevel() : station->StationLevel();
    UpgradeToMax(*station, _isTrainUpgrade);
    onTrial_ = true;
    _activeOfferTime = static_cast<float>(OFFER_DURATION);
    UpdateView();
}

void FreeUpgradeController::UpdateTimer() {
    if (_activeOfferTime <= 0.0f) {
        return;  // the offer waits for the player without limit
    }
    UpdateTimerView();
    _activeOfferTime -= GetRuntime().Clock().DeltaTime();
    // While StationUpgradeUI is active the keep button is held back. The test is a threshold, not
    // an exact time, so the button can still appear in a later frame of the trial;
    // _permanentShowed limits it to once per trial.
    if (!StationUpgradeUI::IsActive() && !_permanentShowed &&
        _activeOfferTime <= static_cast<float>(PERMANENT_OFFER_THRESHOLD)) {
        ShowPermanentOffer();
    }
    if (_activeOfferTime <= 0.0f) {
        ResetStation(true);
        UpdateView();
    }
}

void FreeUpgradeController::UpdateTimerView() {
    if (engine::TextLabel* timer = _activeTimer.Get()) {
        timer->text = CountdownText::Of(static_cast<std::int64_t>(_activeOfferTime));
    }
}

void FreeUpgradeController::ShowPermanentOffer() {
    _permanentShowed = true;
    StationMetro* station = _station.Get();
    // Remembered apart from _station, because the trial can end, and another station be picked,
    // before the reward arrives.
    keepStation_ = engine::Ref<StationMetro>(station);
    keepTrains_ = _isTrainUpgrade;
    if (RewardedAdButton* keep = _rewardedAdButton.Get()) {
        keep->GetGameObject().SetActive(true);
    }
    if (station != nullptr) {
        MoveCameraToStation(*station);
    }
}

void FreeUpgradeController::OnRewarded() {
    StationMetro* station = keepStation_.Get();
    keepStation_ = {};
    if (station == nullptr) {
        return;
    }
    // Needed when the trial ran out before the reward came: the old level is back by then and has
    // to be raised again.
    UpgradeToMax(*station, keepTrains_);
    // A trial still running on this station ends here with its level kept; if the controller has
    // moved on to another station, that one's state is left alone.
    if (_station.Get() == station) {
        ResetStation(false);
    }
    UpdateView();
}

void FreeUpgradeController::ResetStation(bool backToNormal) {
    StationMetro* station = _station.Get();
    if (station == nullptr) {
        return;
    }
    // onTrial_ decides, not the time: when the countdown runs out, _activeOfferTime is already 0
    // or less here, yet the old level must still come back.
    if (backToNormal && onTrial_) {
        if (_isTrainUpgrade) {
            station->SetTrainLevel(_prevLevel);
        } else {
            station->SetStationLevel(_prevLevel);
        }
    }
    _activeOfferTime = 0.0f;
    onTrial_ = false;
    _station = {};
    _permanentShowed = false;
    _nextShowOfferTime = GetRuntime().Clock().Time() + static_cast<float>(OFFER_COOLDOWN);
}

// ---- the card
// -------------------------------------------------------------------------------------

void FreeUpgradeController::UpdateView() {
    const bool chosen = _station.Get() != nullptr;
    const bool trial = _activeOfferTime > 0.0f;
    SetVisible(_content, chosen);
    SetVisible(_offerState, !trial);
    SetVisible(_activeState, trial);
    if (engine::TextLabel* timer = _activeTimer.Get()) {
        if (engine::GameObject* parent = timer->GetGameObject().Parent()) {
            parent->SetActive(trial);
        }
    }
    for (const auto& icon : _trainIcons) {
        SetVisible(icon, _isTrainUpgrade);
    }
    for (const auto& icon : _stationIcons) {
        SetVisible(icon, !_isTrainUpgrade);
    }
    if (RewardedAdButton* keep = _rewardedAdButton.Get()) {
        // Each redraw hides the keep button, so ShowPermanentOffer, which turns it on, does not
        // call UpdateView.
        keep->GetGameObject().SetActive(false);
    }
}

void FreeUpgradeController::UpdatePosition() {
    StationMetro* station = _station.Get();
    engine::Camera* cam = Cam();
    if (station == nullptr || cam == nullptr || _rect == nullptr) {
        return;
    }
    // The station's position goes from world to screen and then into the parent rectangle's space,
    // because the card's local position is relative to that parent. If the second conversion
    // fails, the card stays where it was.
    const engine::Vector3 screen = cam->WorldToScreenPoint(station->GetTransform().Position());
    engine::Vector2 local;
    if (_rect->ScreenPointToLocalPoint({screen.x, screen.y}, local, cam)) {
        GetTransform().SetLocalPosition({local.x, local.y + lift, 0.0f});
    }
}

}  // namespace game
