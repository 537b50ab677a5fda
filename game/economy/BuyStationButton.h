// BuyStationButton — the price button that hangs over the station offered for purchase.
//
// Follows the station controller's choice: hidden while nothing can be bought, else shows the
// opening price over the station's button anchor. Every frame it is pressable only while the
// player can pay; the first time the price is affordable it asks for the camera to move to the
// station 0.75 s later (unscaled), and again every 5 s while the map is young (fewer than five
// open points). Its scale (the whole control's: the button keeps its own for the press look)
// follows the camera's size so it keeps its size on the map.
//
// Frame phase: Update. Purchases run in the Input phase (the button's click).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/common/Hook.h"

namespace engine {
class Button;
class Camera;
class TextLabel;
}  // namespace engine

namespace game {

class GameManager;
class StationMetro;
class StationsController;

class BuyStationButton : public engine::Component {
public:
    static constexpr float kCameraMoveDelay = 0.75f;   ///< unscaled seconds
    static constexpr float kForceShowInterval = 5.0f;  ///< seconds of game time
    static constexpr int kYoungMapOpenPoints = 5;
    static constexpr float kScaleAtSize = 6.0f;  ///< scale × camera size stays 6

    // ---- set in the scene ---------------------------------------------------------------------
    engine::TextLabel* priceBtn = nullptr;
    engine::Button* btn = nullptr;
    /// The object of the rewarded-ad alternative, shown while the price is out of reach; the
    /// rewards side subscribes its reward to a forced purchase.
    engine::GameObject* _rewardedAdButton = nullptr;
    /// Moves the map camera to a world position (CameraManager.MoveTo); the shell connects it.
    Hook<void(engine::Vector3)> moveCameraTo;

    static GameManager* Manager();
    /// The cached camera, filled with the scene's main camera first.
    engine::Camera* Cam();
    StationMetro* TargetStation() const { return _targetStation.Get(); }

    void OnNextToBuyStationChanged();
    void Show(const std::string& price, StationMetro& target);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    struct Link {
        engine::Subscription subscription;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
    };

    static StationsController* Controller();
    static int OpenPointCount();

    engine::Camera* _cam = nullptr;
    engine::Ref<StationMetro> _targetStation;
    bool _showed = false;
    float _showedTime = 0.0f;
    bool _needForceShow = false;
    Link link_;
};

}  // namespace game
