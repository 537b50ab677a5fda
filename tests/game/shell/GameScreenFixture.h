// The game's whole screen for the layout tests: the game scene with all its parts and the shell,
// on a screen of a given shape, started and settled; and where on that screen the map is seen.
#pragma once

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/headless/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Screen.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "tests/game/shell/ShellFixture.h"

namespace shelltest {

struct ScreenShape {
    const char* what;
    int width;   ///< pixels
    int height;  ///< pixels
};

/// A desktop window's shape (the reference resolution) and a tall phone's (390 × 844 at 3×).
inline constexpr ScreenShape kDesktopAndPhone[] = {{"desktop", 1080, 1920}, {"phone", 1170, 2532}};
/// Names a test of a shape after it.
inline std::string ShapeName(const testing::TestParamInfo<ScreenShape>& info) {
    return info.param.what;
}

/// Where the object is on the screen, pixels; empty when it is missing or hidden.
inline engine::Rect ScreenRectOf(engine::Harness& h, const std::string& path) {
    engine::GameObject* o = h.Find(path);
    const auto* rect = o != nullptr ? o->GetComponent<engine::RectTransform>() : nullptr;
    return rect != nullptr && o->ActiveInHierarchy() ? rect->ScreenRect() : engine::Rect{};
}

/// The safe area between the header's band and the upgrade cards (with the row of their
/// rewarded-ad alternatives), pixels: the part of the screen the map is seen through, as those
/// are laid out.
inline engine::Rect VisibleMapArea(engine::Harness& h) {
    const engine::Rect safe = h.GetScreen().SafeArea();
    float top = safe.YMax();
    if (const engine::Rect r = ScreenRectOf(h, "HudCanvas/Header/Back"); r.height > 0.0f) {
        top = std::min(top, r.YMin());
    }
    float bottom = safe.YMin();
    for (const char* below :
         {"UpgradeCanvas/SafeArea/UpgradeBar", "UpgradeCanvas/SafeArea/UpgradeBar/RewardedRow"}) {
        if (const engine::Rect r = ScreenRectOf(h, below); r.height > 0.0f) {
            bottom = std::max(bottom, r.YMax());
        }
    }
    return {safe.x, bottom, safe.width, top - bottom};
}

/// A station of the current level that is open.
inline game::StationMetro* FirstOpenStation() {
    for (game::LineMetro* line : game::GameManager::Instance()->CurrentLevel()->LinesMetro()) {
        for (game::Point* p : line->Points()) {
            if (game::StationMetro* s = p->AsStation(); s != nullptr && s->IsActive) {
                return s;
            }
        }
    }
    return nullptr;
}

/// The game on a fresh install, two seconds after it started (its start-up glide is over).
class GameScreenWorld : public ShellWorld {
public:
    explicit GameScreenWorld(const ScreenShape& shape)
        : ShellWorld({.screenWidth = shape.width, .screenHeight = shape.height}) {
        game::TutorialProgress::SetCurrentStep(0);
        game::AdminPanel::SetAutoMoveCamera(true);
        game::GameScenes::Register(Rt(), {.shell = true});
        Rt().LoadScene(game::SampleScene::kName);
        h.RunSeconds(2.0);
    }
};

}  // namespace shelltest
