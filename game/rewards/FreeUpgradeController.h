// FreeUpgradeController — the free trial of a station upgrade: two minutes after the game scene
// starts, and two minutes after each offer ends, a random open station that can still be
// upgraded gets a small card over it offering its passenger level or its trains at the maximum
// for free, for a trial of two minutes. With 30 s of the trial left (and not while the station
// upgrade panel is open) the card shows a rewarded-ad button that keeps the upgrade for good;
// otherwise the station falls back to its earlier level when the trial ends.
//
// Nothing of a trial is saved: every save stores the level from before it (`UnpaidUpgrade`,
// which the save and load component asks while it writes), and the quit drops a running trial
// first (`DropUpgradeBeforeSaveGame`), so a trial is never kept as bought, whichever way the
// game ends. The keep-it advertisement can end after the trial ran out: the upgrade then goes
// to the station that was on offer when the button was shown (while it still exists).
//
// Kinds: a station whose passenger level is at the maximum gets a train upgrade; one without
// a train, or whose trains are at the maximum, a passenger upgrade; otherwise either, at even
// odds. The card follows its station on the screen, hanging above it.
//
// Frame phase: LateUpdate (after every per-frame update: the pick, the card's place, the
// trial's clock); the free button in the Input phase, the kept upgrade in the ad network's
// Update phase.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/common/Hook.h"
#include "game/progress/SaveAndLoad.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class RewardedAdButton;
class StationMetro;

class FreeUpgradeController : public engine::Component {
public:
    static constexpr int OFFER_COOLDOWN = 120;  ///< seconds from an offer's end to the next pick
    static constexpr int OFFER_DURATION = 120;  ///< seconds of the trial
    /// Seconds of the trial left when the keep-it button shows.
    static constexpr int PERMANENT_OFFER_THRESHOLD = 30;
    static constexpr const char* kTrainPlacement = "permanent_gold_train_offer";
    static constexpr const char* kStationPlacement = "permanent_gold_station_offer";

    FreeUpgradeController() = default;
    FreeUpgradeController(const FreeUpgradeController&) = delete;
    FreeUpgradeController& operator=(const FreeUpgradeController&) = delete;

    // ---- set in the scene -------------------------------------------------------------------
    engine::Ref<engine::Button> _applyUpgrade;
    engine::Ref<engine::GameObject> _content;
    engine::Ref<engine::GameObject> _offerState;
    engine::Ref<engine::GameObject> _activeState;
    std::vector<engine::Ref<engine::GameObject>> _trainIcons;
    std::vector<engine::Ref<engine::GameObject>> _stationIcons;
    engine::Ref<engine::TextLabel> _activeTimer;
    engine::Ref<RewardedAdButton> _rewardedAdButton;
    /// Canvas units from the station's point up to the card's pivot.
    float lift = 0.0f;
    /// Moves the map camera to a world position (CameraManager.MoveTo); the shell connects it.
    Hook<void(engine::Vector3)> moveCameraTo;

    // ---- the running game's controller --------------------------------------------------------
    /// Ends a running trial with the fall-back (as when it times out); nothing without one.
    static void DropUpgradeBeforeSaveGame();
    /// What a save stores in place of the trial's level (no station outside a trial).
    static SaveAndLoad::UnpaidUpgrade UnpaidUpgrade();
    static FreeUpgradeController* Instance() { return _instance.Get(); }

    // ---- state, for the screen and its tests
    // ------------------------------------------------------
    StationMetro* Station() const { return _station.Get(); }
    bool IsTrainUpgrade() const { return _isTrainUpgrade; }
    float ActiveOfferTime() const { return _activeOfferTime; }
    float NextShowOfferTime() const { return _nextShowOfferTime; }
    bool PermanentShowed() const { return _permanentShowed; }
    int PrevLevel() const { return _prevLevel; }

    // ---- operations
    // -------------------------------------------------------------------------------
    void PickNextStation();
    /// The free trial: the chosen upgrade to the maximum for two minutes.
    void ApplyUpgrade();
    /// The keep-it advertisement was watched.
    void OnRewarded();
    /// Ends the offer or trial (with the fall-back when `backToNormal`) and schedules the next.
    void ResetStation(bool backToNormal);
    void UpdateView();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static bool CanPick(const StationMetro& station);
    static void UpgradeToMax(StationMetro& station, bool trains);
    void UpdatePosition();
    void UpdateTimer();
    void UpdateTimerView();
    void ShowPermanentOffer();
    engine::Camera* Cam();
    void MoveCameraToStation(const StationMetro& station);

    static inline engine::Ref<FreeUpgradeController> _instance;

    float _nextShowOfferTime = 0.0f;
    float _activeOfferTime = 0.0f;
    bool _permanentShowed = false;
    engine::Camera* _cam = nullptr;
    engine::Ref<StationMetro> _station;
    bool _isTrainUpgrade = false;
    engine::RectTransform* _rect = nullptr;
    int _prevLevel = 0;
    /// The station holds the trial's level (from the free press to the trial's end): what the
    /// fall-back undoes. The clock alone cannot tell, as it reads 0 again when the trial ends.
    bool onTrial_ = false;
    /// The station (and kind) the keep-it button was shown for; what its reward upgrades.
    engine::Ref<StationMetro> keepStation_;
    bool keepTrains_ = false;
    engine::ListenerId applyListener_ = 0;
    engine::Subscription keepSubscription_;
};

}  // namespace game
