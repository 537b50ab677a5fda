// EconomyScene — adds the economy's parts to the game scene: the controllers the game manager's
// start-up creates (StartupStep::CreateControllers for the upgrades, CreateStationController for
// the station purchase) and the station purchase button on the map canvas.
//
// Object names (for scripted taps): "MapCanvas/BuyStationButton/Button".
#pragma once

#include "game/metro/MetroParts.h"

namespace engine {
class RectTransform;
}

namespace game {

class BuyStationButton;
class EconomyControllers;
class UiKit;

/// What the economy built, for the parts installed after it; all empty when it is left out.
struct EconomyParts {
    /// The upgrade manager and the station purchase controller, once the start-up made them.
    EconomyControllers* controllers = nullptr;
    BuyStationButton* purchase = nullptr;
    /// The price button's rectangle, framed by the camera with the station on offer.
    engine::RectTransform* purchaseButton = nullptr;
};

class EconomyScene {
public:
    /// Name of the canvas over the map that carries the purchase button.
    static constexpr const char* kMapCanvas = "MapCanvas";
    static constexpr const char* kBuyButton = "BuyStationButton";

    static EconomyParts Install(const UiKit& kit, const MetroParts& metro);
};

}  // namespace game
