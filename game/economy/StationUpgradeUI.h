// StationUpgradeUI — the small panel over a tapped station: the passengers tab raises the
// station's level, the train tab buys the station's train or raises its level.
//
// There is one panel in the game scene, registered at creation (`Show` reaches it). Hidden at
// start; a station tap shows it for that station (`Show`); a touch on the screen outside
// `_clickRect` hides it (except in the frame it opened: the station tap that opens it is
// still on the screen then, and the panel is still scaled to nothing). While shown it follows the
// station on screen every frame — its body above the station, or below it where only there it
// fits, kept inside the visible part of the map (`visibleArea`) — and tints the three action
// buttons by affordability (money equal to the price is enough); the buttons stay pressable, and
// the station decides whether a press goes through. Texts and visibility are refreshed on opening
// and after each press (`UpdateView`), not every frame. The panel stays on whichever tab was
// selected last. `IsActive()` mirrors the shown state.
//
// The rewarded-ad alternatives of the two upgrades are slots (`_upgradeTrainRewarded`,
// `_upgradePassengersRewarded`): when set, they are shown exactly while the price reads 0, and
// their reward calls `UpgradeTrain` / `UpgradePassengers`.
//
// Frame phase: Update; presses and `Show` run in the Input phase (clicks and the station tap).
// The opening scale tween runs in the Tweens phase.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/common/Hook.h"

namespace engine {
class Button;
class Camera;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class GameManager;
class StationMetro;

class StationUpgradeUI : public engine::Component {
public:
    static constexpr float kOpenDuration = 0.25f;  ///< seconds of the opening scale tween

    // ---- set in the scene -----------------------------------------------------------------------
    engine::Button* _trainTab = nullptr;
    engine::Button* _passengerTab = nullptr;
    engine::GameObject* _trainTabContent = nullptr;
    engine::GameObject* _passengerTabContent = nullptr;
    engine::GameObject* _passengerTabActive = nullptr;
    engine::GameObject* _passengerTabInactive = nullptr;
    engine::GameObject* _trainTabActive = nullptr;
    engine::GameObject* _trainTabInactive = nullptr;
    engine::Color _activeTabColor = engine::Color::White();
    engine::Color _inactiveTabColor = engine::Color::White();
    engine::Image* _trainTabIcon = nullptr;
    engine::Image* _passengerTabIcon = nullptr;
    engine::Button* _buyTrain = nullptr;
    engine::Button* _upgradeTrain = nullptr;
    engine::Button* _upgradePassengers = nullptr;
    /// The rewarded-ad alternatives; empty until the rewards side provides them.
    engine::GameObject* _upgradeTrainRewarded = nullptr;
    engine::GameObject* _upgradePassengersRewarded = nullptr;
    engine::GameObject* _trainMax = nullptr;
    engine::GameObject* _passengerMax = nullptr;
    /// The panel's touch area; a touch outside it closes the panel.
    engine::RectTransform* _clickRect = nullptr;
    engine::TextLabel* _trainLevel = nullptr;
    engine::TextLabel* _stationLevel = nullptr;
    engine::TextLabel* _trainUpgradePrice = nullptr;
    engine::TextLabel* _trainBuyPrice = nullptr;
    engine::TextLabel* _passengerUpgradePrice = nullptr;
    engine::GameObject* _trainBuyContent = nullptr;
    engine::GameObject* _trainUpgradeContent = nullptr;
    engine::GameObject* _trainLocked = nullptr;
    engine::GameObject* _passengersLocked = nullptr;
    engine::Color _enoughMoney = engine::Color::White();
    engine::Color _notEnoughMoney = engine::Color::White();
    /// Optional: the panel's body is kept this far (parent units) inside the visible area, so it
    /// stays readable over a station near an edge of it; 0 or less: not kept inside.
    float _edgeMargin = 0.0f;
    /// Optional: the part of the panel that is seen (its touch area is `_clickRect`); kept
    /// inside the visible area with `_edgeMargin`. It hangs above the station, or below it where
    /// there is no room above.
    engine::RectTransform* _body = nullptr;
    /// Optional: a mark that stays on the station when the panel is kept inside.
    engine::RectTransform* _stationMarker = nullptr;
    /// The part of the screen the map is seen through (pixels), between the header and the
    /// cards; an empty rectangle (also with nothing connected): the whole parent.
    Hook<engine::Rect()> visibleArea;

    // ---- statics -------------------------------------------------------------------------------
    /// Opens the registered panel for `station` (nothing without a panel). While the panel is
    /// already shown only the station and the position change; texts wait for the next press
    /// or opening.
    static void Show(StationMetro& station);
    /// The registered panel, or nullptr.
    static StationUpgradeUI* Popup() { return _popup.Get(); }
    /// True while the panel is shown.
    static bool IsActive() { return isActive_; }
    static GameManager* Manager();

    StationMetro* Station() const { return _station.Get(); }

    void ShowPassengerTab();
    void ShowTrainTab();
    void UpgradePassengers();
    void UpgradeTrain();
    void BuyTrain();
    void UpdateView();
    void UpdateUpgradeButtonView();
    /// Places the panel at the station (its pivot on the station's screen point), the body above
    /// it, or below it when only there it fits; with `_edgeMargin` set, the body is then moved
    /// as little as it takes to stay inside the visible area.
    void UpdatePosition();
    /// True while the body hangs below the station.
    bool BelowStation() const { return below_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Camera* Cam();
    /// The visible area in the parent's local space.
    engine::Rect AreaInParent();
    /// The body's rectangle with the panel's pivot at the origin, at full scale.
    engine::Rect BodyAroundPivot() const;
    /// Where the panel's pivot goes for a station at `station` (parent space) so that the body
    /// stays inside the visible area.
    engine::Vector2 KeptInside(engine::Vector2 station);
    /// Hangs the body below the station (`below`) or above it: mirrors the touch area's pivot
    /// and the body's and the marker's anchors.
    void HangBelow(bool below);
    void Bind(engine::Button* button, void (StationUpgradeUI::*action)());
    static void Tint(engine::Button* button, bool enough, engine::Color yes, engine::Color no);

    static inline engine::Ref<StationUpgradeUI> _popup;
    static inline bool isActive_ = false;

    engine::Ref<StationMetro> _station;
    engine::Camera* _cam = nullptr;
    engine::RectTransform* _parent = nullptr;
    /// The frame of the last opening: the touch that opened the panel does not close it.
    std::int64_t openedFrame_ = -1;
    bool below_ = false;
};

}  // namespace game
