/*
 * Adds the economy controllers to the game manager's object, connects their creation to the
 * manager's hooks and builds the buy button on the map canvas. The returned parts give the caller
 * the controllers, the buy component and the inner button's rectangle.
 */
#include "game/economy/EconomyScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/BuyStationButton.h"
#include "game/economy/EconomyControllers.h"
#include "game/metro/GameManager.h"
#include "game/ui/UiKit.h"

namespace game {

EconomyParts EconomyScene::Install(const UiKit& kit, const MetroParts& metro) {
    using L = ScreenLayout::Purchase;
    GameManager* manager = &metro.manager;
    auto* controllers = manager->GetGameObject().AddComponent<EconomyControllers>();
    // Only connected here: the controllers are made when the manager runs its hooks, as the
    // station controller needs an initialised level. The captured component and manager share one
    // object.
    manager->hooks.createControllers.Connect(
        [controllers, manager] { controllers->CreateUpgradeManager(manager->GameData()); });
    manager->hooks.createStationController.Connect(
        [controllers, manager] { controllers->CreateStationController(*manager); });

    engine::Canvas& canvas = kit.Canvas(kMapCanvas, ScreenLayout::Sorting::kMap);
    // BuyStationButton sets its transform to a station's world position, which fits a canvas
    // placed in front of a camera and not a plain overlay.
    canvas.renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;

    engine::GameObject& root = kit.Object(kBuyButton, canvas.GetGameObject(), L::kButton);
    auto* buy = root.AddComponent<BuyStationButton>();
    // A child of its own, because BuyStationButton overwrites the root's scale every frame and
    // would wipe out the press look there.
    engine::GameObject& button = kit.Object("Button", root, L::kButton);
    buy->btn = kit.CardButton(button, Palette::kAffordable, L::kCorner).button;
    buy->priceBtn = &kit.FillText("Price", button, {.font = L::kPriceFont});
    // The rewarded-ad alternative's place; the rewards side makes it a rewarded-ad button.
    buy->_rewardedAdButton = &kit.Object("Rewarded", root, L::kRewarded);
    // Hidden until BuyStationButton::Update finds the price out of reach.
    buy->_rewardedAdButton->SetActive(false);
    return {controllers, buy, button.GetComponent<engine::RectTransform>()};
}

}  // namespace game
