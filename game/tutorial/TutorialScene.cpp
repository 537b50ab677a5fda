/*
 * Builds the tutorial's part of the scene: a canvas with the hand on it, the four steps and the
 * manager that runs them. The steps are wired to controls and data made by the metro, economy and
 * upgrade scenes, so those have to be built before Install is called. Everything hangs under one
 * root, which stays inactive until the wiring is complete.
 */
#include "game/tutorial/TutorialScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CostUpgradeButton.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/MetroUpgradeButton.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/economy/UpgradeScene.h"
#include "game/metro/GameManager.h"
#include "game/shell/CameraManager.h"
#include "game/shell/ShellScene.h"
#include "game/tutorial/BuyMetroStep.h"
#include "game/tutorial/PointerHand.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/UpgradeCostStep.h"
#include "game/tutorial/UpgradePeopleStep.h"
#include "game/tutorial/UpgradeStationStep.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

using L = ScreenLayout::TutorialHand;

/// The hand, hidden until a step shows it.
engine::RectTransform& BuildPointer(const UiKit& kit, engine::GameObject& layer) {
    engine::GameObject& pointer = kit.Object("Pointer", layer, L::kHand);
    // The picture sits on a child, so the steps can move, turn and reparent the outer object while
    // PointerHand deals with the image alone.
    engine::GameObject& look = kit.Stretched("Hand", pointer);
    engine::Image& image = UiKit::Paint(look, {.shape = engine::SpriteShape::Image});
    auto* hand = look.AddComponent<PointerHand>();
    hand->image = &image;
    hand->frameSeconds = L::kFrameSeconds;
    hand->frames.assign(std::begin(TutorialScene::kHandFrames),
                        std::end(TutorialScene::kHandFrames));
    // Gives the image a picture before PointerHand first runs; kHandFrames must not be empty for
    // front() to be valid.
    image.image = hand->frames.front();
    pointer.SetActive(false);
    return *pointer.GetComponent<engine::RectTransform>();
}

template <class Step>
Step& AddStep(engine::Runtime& rt, engine::GameObject& steps, const char* name) {
    // Each step gets a named object of its own under Steps; RunStep logs that name when a step
    // stops early.
    return *rt.CreateObject(name, &steps)->AddComponent<Step>();
}

/// A step of a global upgrade: the fingertip on the card's picture.
template <class Step>
BaseTutorialStep& AddUpgradeStep(engine::Runtime& rt, engine::GameObject& steps, const char* name,
                                 GameData* data, const UpgradeButton* card) {
    Step& step = AddStep<Step>(rt, steps, name);
    step.GD = data;
    // Without a card the button stays null, and GlobalUpgradeStep then has no object to point at
    // and falls back to a default target point.
    step.m_Button = card != nullptr ? card->_button : nullptr;
    step.m_TargetAt = ScreenLayout::Cards::kIcon.position;
    return step;
}

}  // namespace

TutorialParts TutorialScene::Install(const UiKit& kit, const MetroParts& metro,
                                     const EconomyParts& economy, const UpgradeParts& upgrades,
                                     const ShellParts& shell) {
    engine::Runtime& rt = kit.Runtime();
    engine::Canvas& canvas = kit.Canvas(kCanvas, ScreenLayout::Sorting::kTutorial);
    canvas.renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    engine::GameObject& root = canvas.GetGameObject();
    root.SetActive(false);  // the manager's creation takes the steps built below

    engine::GameObject& layer = kit.Stretched("Layer", root);
    engine::RectTransform& pointer = BuildPointer(kit, layer);

    engine::GameObject* steps = rt.CreateObject("Steps", &root);
    auto& buy = AddStep<BuyMetroStep>(rt, *steps, "BuyMetroStep");
    // This rectangle becomes the hand's parent during the step, so the hand leaves this canvas for
    // the button's and returns after the purchase.
    buy.m_BuyPopup = economy.purchaseButton;
    GameData* data = metro.manager.gameData;
    BaseTutorialStep& cost =
        AddUpgradeStep<UpgradeCostStep>(rt, *steps, "UpgradeCostStep", data, upgrades.cost);
    BaseTutorialStep& people =
        AddUpgradeStep<UpgradePeopleStep>(rt, *steps, "UpgradePeopleStep", data, upgrades.metro);
    auto& station = AddStep<UpgradeStationStep>(rt, *steps, "UpgradeStationStep");
    station._cam = &metro.camera;
    station._panel = engine::Ref<StationUpgradeUI>(upgrades.stationPanel);

    auto* manager = root.AddComponent<TutorialManager>();
    manager->m_Pointer = &pointer;
    // The order is part of the saved progress, which stores just an index: 2 means the people
    // step. Reordering or inserting entries changes which step an existing save resumes at.
    manager->m_Steps = {&buy, &cost, &people, &station};
    manager->cameraManager = engine::Ref<CameraManager>(shell.camera);
    // Activated last, since the manager's OnAwake walks m_Steps to initialise them and reads the
    // hand's parent and scale. Steps or a hand assigned later would miss that.
    root.SetActive(true);
    return {manager};
}

}  // namespace game
