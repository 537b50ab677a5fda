#include "game/economy/EconomyScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/BuyStationButton.h"
#include "game/economy/EconomyControllers.h"
#include "game/metro/GameManager.h"

namespace game {
namespace {

// Layout of the purchase button, in units of the map canvas (1920 of them span the camera's
// view height, so at the default camera size of 9 one map unit is about 107 of them).
struct Layout {
    static constexpr engine::Vector2 kButtonSize{300.0f, 110.0f};
    static constexpr engine::Color kButton{0.16f, 0.62f, 0.34f, 1.0f};
    static constexpr engine::Color kPrice{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float kPriceFontSize = 56.0f;
    static constexpr float kCorner = 30.0f;
    static constexpr int kMapCanvasSorting = -10;  ///< under the screen's own controls
};

engine::RectTransform* AddRect(engine::GameObject& object, engine::Vector2 size) {
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    return rect;
}

}  // namespace

void EconomyScene::Install(engine::Runtime& rt, GameManager& manager,
                           const UpgradeSceneOptions& options) {
    auto* controllers = manager.GetGameObject().AddComponent<EconomyControllers>();
    GameManager* gm = &manager;
    auto previousControllers = manager.hooks.createControllers;
    manager.hooks.createControllers = [previousControllers, controllers, gm] {
        if (previousControllers) {
            previousControllers();
        }
        controllers->CreateUpgradeManager(gm->GameData());
    };
    auto previousStation = manager.hooks.createStationController;
    manager.hooks.createStationController = [previousStation, controllers, gm] {
        if (previousStation) {
            previousStation();
        }
        controllers->CreateStationController(*gm);
    };

    engine::GameObject* canvasObject = rt.CreateObject(kMapCanvas);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    canvas->sortingOrder = Layout::kMapCanvasSorting;

    engine::GameObject* root = rt.CreateObject(kBuyButton, canvasObject);
    AddRect(*root, Layout::kButtonSize);
    auto* buy = root->AddComponent<BuyStationButton>();

    engine::GameObject* buttonObject = rt.CreateObject("Button", root);
    AddRect(*buttonObject, Layout::kButtonSize);
    auto* image = buttonObject->AddComponent<engine::Image>();
    image->shape = engine::SpriteShape::RoundedRectangle;
    image->cornerRadius = Layout::kCorner;
    image->color = Layout::kButton;
    buy->btn = options.addButton ? options.addButton(*buttonObject)
                                 : buttonObject->AddComponent<engine::Button>();

    engine::GameObject* priceObject = rt.CreateObject("Price", buttonObject);
    AddRect(*priceObject, Layout::kButtonSize)->Stretch();
    buy->priceBtn = priceObject->AddComponent<engine::TextLabel>();
    buy->priceBtn->color = Layout::kPrice;
    buy->priceBtn->fontSize = Layout::kPriceFontSize;
}

}  // namespace game
