/*
 * Keeps a price button over the station on offer and asks for camera moves towards it. A change of
 * the offered station runs through OnNextToBuyStationChanged to Show, which sets the target and
 * resets the camera state. Update then works from that target each frame: position, affordability,
 * camera request and scale.
 */
#include "game/economy/BuyStationButton.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/StationMetro.h"
#include "game/metro/Utils.h"

namespace game {

GameManager* BuyStationButton::Manager() {
    return GameManager::Instance();
}

StationsController* BuyStationButton::Controller() {
    EconomyControllers* controllers = EconomyControllers::Instance();
    return controllers != nullptr ? controllers->StationController() : nullptr;
}

engine::Camera* BuyStationButton::Cam() {
    if (_cam == nullptr) {
        _cam = engine::Camera::Main(GetRuntime());
    }
    return _cam;
}

void BuyStationButton::Start() {
    // The station controller must exist by now: without one the object is hidden and no
    // subscription is made.
    StationsController* controller = Controller();
    if (controller == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    if (btn != nullptr) {
        // Captures nothing and looks the controller up at the click, so no pointer to it is held
        // in between.
        btn->onClick.AddListener([] {
            if (StationsController* c = Controller()) {
                c->BuySelectedStation(false);
            }
        });
    }
    // Link copies as empty, so a cloned button does not share the original's subscription and
    // makes its own here.
    link_.subscription =
        controller->NextToBuyStationChanged.Subscribe([this] { OnNextToBuyStationChanged(); });
    // The first station is picked in the controller's constructor, before this subscription, so it
    // has to be read once by hand.
    OnNextToBuyStationChanged();
}

void BuyStationButton::OnDestroy() {
    link_.subscription.Reset();
}

void BuyStationButton::OnNextToBuyStationChanged() {
    StationsController* controller = Controller();
    StationMetro* next = controller != nullptr ? controller->NextToBuyStation() : nullptr;
    if (next == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    // Manager() is not null here, because the controller was reached through it.
    Show(Utils::Format(Manager()->GameData().openStationCurrentPrice), *next);
}

void BuyStationButton::Show(const std::string& price, StationMetro& target) {
    _targetStation = engine::Ref<StationMetro>(&target);
    if (priceBtn != nullptr) {
        priceBtn->text = price;
    }
    GetGameObject().SetActive(true);
    // A new offer asks for the camera again, even if the previous one was already shown.
    _showed = false;
    // Decided once per offer: with 4 open points the move repeats, with 5 it does not, and points
    // opened later count only at the next Show.
    _needForceShow = OpenPointCount() < kYoungMapOpenPoints;
}

// Gives 0 without a manager or level, which Show treats as a young map.
int BuyStationButton::OpenPointCount() {
    GameManager* manager = Manager();
    const Level* level = manager != nullptr ? manager->CurrentLevel() : nullptr;
    int open = 0;
    if (level != nullptr) {
        for (const LineMetro* line : level->LinesMetro()) {
            for (const Point* point : line->Points()) {
                open += point->IsActive ? 1 : 0;
            }
        }
    }
    return open;
}

void BuyStationButton::Update() {
    StationMetro* target = _targetStation.Get();
    GameManager* manager = Manager();
    if (target == nullptr || manager == nullptr) {
        return;
    }
    // The station's own transform stands in when it has no button anchor.
    const engine::Transform& anchor =
        target->targetPosButton != nullptr ? *target->targetPosButton : target->GetTransform();
    GetTransform().SetPosition(anchor.Position());

    const GameData& data = manager->GameData();
    // Having exactly the price is enough: price 50 with money 50 is affordable.
    const bool affordable = !(data.openStationCurrentPrice > data.Money());
    if (btn != nullptr) {
        btn->SetInteractable(affordable);
    }
    if (_rewardedAdButton != nullptr) {
        _rewardedAdButton->SetActive(!affordable);
    }
    // While the price is out of reach `_showed` keeps its value, so losing and regaining the money
    // does not by itself repeat the move for the same offer.
    if (affordable) {
        const float now = GetRuntime().Clock().Time();
        // Asked at 10 s, a young map clears the flag in the first affordable frame after 15 s, and
        // the block below asks again in that same frame.
        if (now - _showedTime > kForceShowInterval && _needForceShow) {
            _showed = false;
        }
        if (!_showed) {
            _showedTime = now;
            _showed = true;
            // The offer may change or the station may be destroyed during the delay, so the call
            // keeps its own reference to this station and checks it when it fires.
            engine::Ref<StationMetro> station = _targetStation;
            engine::Tweens(*this)
                .DelayedCall(
                    kCameraMoveDelay,
                    [this, station] {
                        if (StationMetro* s = station.Get()) {
                            moveCameraTo(s->GetTransform().Position());
                        }
                    },
                    true)
                .SetTarget(this);
        }
    }
    // Size 6 gives scale 1 and size 12 gives 0.5; the test above zero keeps the division defined.
    if (engine::Camera* cam = Cam(); cam != nullptr && cam->orthographicSize > 0.0f) {
        // The whole control scales with the map, so the button's own press scale still shows.
        const float s = kScaleAtSize / cam->orthographicSize;
        GetTransform().SetLocalScale({s, s, 1.0f});
    }
}

void BuyStationButton::RemapReferences(const engine::CloneMap& map) {
    map.Remap(priceBtn);
    map.Remap(btn);
    map.Remap(_rewardedAdButton);
}

}  // namespace game
