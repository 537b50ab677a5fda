// The game's whole screen for the layout tests: the game scene with all its parts and the shell,
// on a screen of a given shape, started and settled; where on that screen the map is seen; and
// the check that a drawn text fits its box, with the game's font.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/headless/Harness.h"
#include "engine/render/Font.h"
#include "engine/render/RenderList.h"
#include "engine/render/TextLayout.h"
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

/// The game's font, baked once per test program.
inline const engine::Font& RealFont() {
    static const engine::Font font = [] {
        engine::Font f;
        std::string error;
        EXPECT_TRUE(f.BakeFile(engine::Font::DefaultFile(), {}, &error)) << error;
        return f;
    }();
    return font;
}

/// The object's path below its root, "HudCanvas/Header/Back".
inline std::string PathOf(const engine::GameObject* o) {
    std::string path;
    for (; o != nullptr; o = o->Parent()) {
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    }
    return path;
}

/// Expects the drawn text `item` to fit its box as drawn: wrapped at spaces, no line wider than
/// the box and as many lines as it holds (one always: a box a little lower than a line still
/// shows its letters whole). Returns the size of its ink, pixels.
inline engine::Vector2 ExpectFitsItsBox(const engine::RenderList& list,
                                        const engine::RenderItem& item) {
    const engine::Font& font = RealFont();
    const std::string text(list.TextOf(item));
    const engine::Vector2 ink = engine::TextLayout::Measure(font, text, item.fontSize, item.size.x);
    const float line = font.LineHeight() * item.fontSize / font.BakeSize();
    const float lines = std::round(ink.y / line);
    const float room = std::max(1.0f, std::floor(item.size.y / line + 0.25f));
    EXPECT_LE(ink.x, item.size.x + 0.5f) << '"' << text << "\" in " << PathOf(item.source);
    EXPECT_LE(lines, room) << '"' << text << "\" wraps out of " << PathOf(item.source);
    return ink;
}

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
