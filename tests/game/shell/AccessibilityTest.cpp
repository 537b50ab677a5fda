// The accessibility switches of the settings popup, used as a player uses them: each is turned on
// with a tap, shows at once in what the screen draws (the render list, with the real font where
// text is measured), and is still on after a restart. Colour-blind lines recolour the map and
// letter its stations; large text grows the texts without one leaving its box, on a desktop
// window, a phone and a phone with a notch; less motion takes the glides, bounces and the
// tutorial hand's tapping away without changing a step of the game; a screen reader hears popups
// open and the money's milestones.
//
// [SECTION] fixture
// [SECTION] colour-blind lines
// [SECTION] large text
// [SECTION] less motion
// [SECTION] screen reader
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/PinchZoomCamera.h"
#include "engine/world/SpriteRenderer.h"
#include "game/common/AccessOptions.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/metro/StationSkin.h"
#include "game/metro/TrainMetro.h"
#include "game/shell/CameraManager.h"
#include "game/shell/Popup.h"
#include "game/shell/RateUsPopup.h"
#include "game/shell/RestoreBackupPopup.h"
#include "game/shell/SaveBackupsPopup.h"
#include "game/shell/SettingsPopup.h"
#include "game/shell/WinPopup.h"
#include "game/stats/StatsPopup.h"
#include "game/tutorial/PointerHand.h"
#include "game/tutorial/TutorialScene.h"
#include "game/ui/Palette.h"
#include "tests/game/shell/GameScreenFixture.h"

namespace game {
namespace {

using engine::Rect;
using engine::RenderItem;
using engine::RenderList;
using engine::Vector2;

// ---- [SECTION] fixture ------------------------------------------------------------------------

constexpr const char* kSettings = "ShellCanvas/Popups/SettingsPopup/Panel/";

using shelltest::PathOf;
using shelltest::RealFont;

struct Start {
    shelltest::ScreenShape shape = shelltest::kDesktopAndPhone[1];
    float notch = 0.0f;  ///< pixels cut from the top of the safe area
    engine::PreferenceTable saved{};
    bool systemAsksLessMotion = false;
};

/// The whole game on a fresh install (or on the store of an earlier run), two seconds in.
class AccessGame : public shelltest::ShellWorld {
public:
    explicit AccessGame(const Start& start = {})
        : ShellWorld({.screenWidth = start.shape.width,
                      .screenHeight = start.shape.height,
                      .savedPreferences = start.saved}) {
        platform->SetPrefersReducedMotion(start.systemAsksLessMotion);
        const auto w = static_cast<float>(start.shape.width);
        const auto hgt = static_cast<float>(start.shape.height);
        h.GetScreen().SetSafeArea({0.0f, 0.0f, w, hgt - start.notch});
        TutorialProgress::SetCurrentStep(0);
        AdminPanel::SetAutoMoveCamera(true);
        GameScenes::Register(Rt(), {.shell = true});
        Rt().LoadScene(SampleScene::kName);
        h.RunSeconds(2.0);
    }

    GameData& Data() { return GameContext::Of(Rt())->gameData; }
    StationsController& Stations() { return *EconomyControllers::Instance()->StationController(); }
    void Buy(int stations) {
        for (int i = 0; i < stations && Stations().NextToBuyStation() != nullptr; ++i) {
            Stations().BuySelectedStation(true);
            h.RunSeconds(1.2);
        }
    }
    /// Opens the settings, taps the switch `name`, and closes them again.
    void Toggle(const std::string& name) {
        ASSERT_TRUE(h.TapObject("ShellCanvas/SafeArea/SettingsButton"));
        h.RunFrames(1);
        ASSERT_TRUE(h.TapObject(kSettings + name)) << name;
        h.RunFrames(1);
        ASSERT_TRUE(h.TapObject(std::string(kSettings) + "Close"));
        h.RunFrames(1);
    }
    bool ShowsOn(const std::string& name) {
        Popup::Show<SettingsPopup>();
        h.RunFrames(1);
        const bool on = h.Find(kSettings + name + "/On")->ActiveSelf();
        EXPECT_NE(on, h.Find(kSettings + name + "/Off")->ActiveSelf()) << name;
        return on;
    }
    const RenderList& Draw() {
        engine::RenderListBuilder builder;
        builder.SetFont(&RealFont());
        builder.Build(Rt(), nullptr, list_);
        return list_;
    }
    const std::vector<LineMetro*>& Lines() {
        return GameManager::Instance()->CurrentLevel()->LinesMetro();
    }

private:
    RenderList list_;
};

// ---- [SECTION] colour-blind lines -------------------------------------------------------------

/// The letters drawn on the map, and the colours its segments are drawn in.
std::set<std::string> MapLetters(const RenderList& list) {
    std::set<std::string> letters;
    for (const RenderItem& item : list.Items()) {
        if (item.space == engine::RenderSpace::World && item.shape == engine::RenderShape::Text &&
            item.source != nullptr && item.source->Name() == "Letter") {
            letters.emplace(list.TextOf(item));
        }
    }
    return letters;
}

/// Every drawn segment, plain point and open station of line `i` is in `colour`, and so is the
/// line itself.
void ExpectLineIn(LineMetro& line, engine::Color colour, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(line.lineColor, colour);
    for (const engine::LineRenderer* segment : line.lineList) {
        EXPECT_EQ(segment->startColor, colour);
        EXPECT_EQ(segment->endColor, colour);
    }
    for (Point* p : line.points) {
        StationMetro* s = p->AsStation();
        if (s != nullptr && s->IsActive && s->Line == &line && s->multiStationIndex == 1.0f) {
            EXPECT_EQ(s->CurrentSkin()->spriteColor->color, colour) << s->GetGameObject().Name();
        }
    }
}

TEST(AccessibilityTest, ColourBlindLinesRecolourTheMapLetterItsStationsAndAreKeptOnRestart) {
    Start start;
    std::vector<engine::Color> mapColours;
    {
        AccessGame game(start);
        game.Buy(3);
        for (LineMetro* line : game.Lines()) {
            mapColours.push_back(line->lineColor);
        }
        EXPECT_TRUE(MapLetters(game.Draw()).empty()) << "letters before the switch";
        EXPECT_FALSE(game.ShowsOn("ColourBlind"));
        ASSERT_TRUE(game.h.TapObject(std::string(kSettings) + "Close"));

        game.Toggle("ColourBlind");
        ASSERT_GE(game.Lines().size(), 2u);
        ASSERT_FALSE(game.Lines()[0]->lineList.empty()) << "nothing of line A is drawn";
        for (std::size_t i = 0; i < game.Lines().size(); ++i) {
            ExpectLineIn(*game.Lines()[i], Palette::ColourBlindLine(i),
                         "line " + std::to_string(i) + " after the switch");
        }
        // Each open line's stations carry its letter; no two lines share a colour.
        const std::set<std::string> letters = MapLetters(game.Draw());
        EXPECT_TRUE(letters.contains("A") || letters.contains("AB")) << "no letter of line A";
        std::set<std::vector<float>> colours;
        for (LineMetro* line : game.Lines()) {
            colours.insert({line->lineColor.r, line->lineColor.g, line->lineColor.b});
        }
        EXPECT_EQ(colours.size(), game.Lines().size());
        for (LineMetro* line : game.Lines()) {
            for (Point* p : line->points) {
                for (const TrainMetro* train :
                     p->AsStation() ? p->AsStation()->Trains() : std::vector<TrainMetro*>{}) {
                    EXPECT_EQ(
                        train->GetTrainColor(),
                        Palette::ColourBlindTrain(static_cast<std::size_t>(train->TrainLevel())));
                }
            }
        }
        EXPECT_EQ(game.h.Prefs().GetInt(AccessOptions::kColourBlindLinesKey, -1), 1);
        start.saved = game.h.SavedPreferences();
    }

    AccessGame restarted(start);
    EXPECT_TRUE(restarted.ShowsOn("ColourBlind")) << "not kept";
    ASSERT_TRUE(restarted.h.TapObject(std::string(kSettings) + "Close"));
    restarted.h.RunFrames(1);
    ExpectLineIn(*restarted.Lines()[0], Palette::ColourBlindLine(0), "after the restart");
    EXPECT_FALSE(MapLetters(restarted.Draw()).empty());

    restarted.Toggle("ColourBlind");  // and back
    for (std::size_t i = 0; i < restarted.Lines().size(); ++i) {
        ExpectLineIn(*restarted.Lines()[i], mapColours[i], "switched off again");
    }
    EXPECT_TRUE(MapLetters(restarted.Draw()).empty());
}

// ---- [SECTION] large text ---------------------------------------------------------------------

struct Screen {
    const char* what;
    Start start;
};

class LargeTextTest : public ::testing::TestWithParam<Screen> {};

/// Every text drawn on a canvas fits its box as the renderer lays it out: no line wider than
/// the box, no more lines than it holds.
void ExpectTextsFit(const RenderList& list, const std::string& when) {
    SCOPED_TRACE(when);
    for (const RenderItem& item : list.Items()) {
        if (item.shape == engine::RenderShape::Text && item.space == engine::RenderSpace::Screen) {
            shelltest::ExpectFitsItsBox(list, item);
        }
    }
}

/// Font sizes of the drawn canvas texts, by object path.
std::vector<std::pair<std::string, float>> TextSizes(const RenderList& list) {
    std::vector<std::pair<std::string, float>> sizes;
    for (const RenderItem& item : list.Items()) {
        if (item.shape == engine::RenderShape::Text && item.space == engine::RenderSpace::Screen) {
            sizes.emplace_back(PathOf(item.source) + " \"" + std::string(list.TextOf(item)) + '"',
                               item.fontSize);
        }
    }
    return sizes;
}

Rect RectOf(engine::Harness& h, const std::string& path) {
    return shelltest::ScreenRectOf(h, path);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.XMin() < b.XMax() - 0.5f && b.XMin() < a.XMax() - 0.5f && a.YMin() < b.YMax() - 0.5f &&
           b.YMin() < a.YMax() - 0.5f;
}

TEST_P(LargeTextTest, TextsGrowWhereTheyHaveRoomAndNoneLeavesItsBox) {
    Start start = GetParam().start;
    std::vector<std::pair<std::string, float>> before;
    {
        AccessGame game(start);
        game.Buy(2);
        before = TextSizes(game.Draw());
        game.Toggle("LargeText");
        start.saved = game.h.SavedPreferences();
    }
    AccessGame game(start);  // a restart keeps it
    game.Buy(2);
    EXPECT_TRUE(game.ShowsOn("LargeText"));
    ASSERT_TRUE(game.h.TapObject(std::string(kSettings) + "Close"));
    game.h.RunFrames(1);

    const RenderList& list = game.Draw();
    ExpectTextsFit(list, "the game screen");
    const auto after = TextSizes(list);
    int grown = 0;
    int compared = 0;
    for (const auto& [what, size] : after) {
        const auto was = std::find_if(before.begin(), before.end(),
                                      [&](const auto& b) { return b.first == what; });
        if (was == before.end()) {
            continue;  // a price or a count that moved on
        }
        ++compared;
        EXPECT_GE(size, was->second - 0.01f) << what << " got smaller";
        grown += size > was->second * 1.2f ? 1 : 0;
    }
    ASSERT_GT(compared, 10);
    EXPECT_GE(grown * 2, compared) << "fewer than half of the texts grew";

    // Every popup, and the station panel: inside the safe area, texts in their boxes, and no two
    // controls of the settings on top of each other.
    const Rect safe = game.h.GetScreen().SafeArea();
    const auto expectInside = [&](const std::string& path) {
        const Rect r = RectOf(game.h, path);
        EXPECT_GT(r.width, 0.0f) << path;
        EXPECT_GE(r.XMin(), safe.XMin() - 0.5f) << path;
        EXPECT_LE(r.XMax(), safe.XMax() + 0.5f) << path;
        EXPECT_GE(r.YMin(), safe.YMin() - 0.5f) << path;
        EXPECT_LE(r.YMax(), safe.YMax() + 0.5f) << path;
    };
    Popup::Show<SettingsPopup>();
    game.h.RunFrames(1);
    expectInside(std::string(kSettings).substr(0, std::string(kSettings).size() - 1));
    ExpectTextsFit(game.Draw(), "the settings");
    std::vector<std::string> controls;
    for (const char* c : {"Music", "Sounds", "Vibration", "ColourBlind", "LargeText", "LessMotion",
                          "Rows/RateUs", "Rows/Policy", "Rows/PrivacySettings", "Rows/ExportEvents",
                          "Rows/SaveBackups", "Version", "Close"}) {
        if (RectOf(game.h, kSettings + std::string(c)).width > 0.0f) {
            controls.push_back(kSettings + std::string(c));
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(Overlap(RectOf(game.h, controls[i]), RectOf(game.h, controls[j])))
                << controls[i] << " and " << controls[j];
        }
    }
    ASSERT_TRUE(game.h.TapObject(std::string(kSettings) + "Close"));
    game.h.RunFrames(1);

    struct Shown {
        void (*show)();
        const char* panel;
    };
    for (const Shown& p :
         {Shown{[] { Popup::Show<RateUsPopup>(); }, "RateUsPopup/Panel"},
          Shown{[] { Popup::Show<WinPopup>(); }, "WinPopup/Panel"},
          Shown{[] { Popup::Show<StatsPopup>(); }, "StatsPopup/SafeArea/Panel"},
          Shown{[] { Popup::Show<SaveBackupsPopup>(); }, "SaveBackupsPopup/Panel"},
          Shown{[] { Popup::Show<RestoreBackupPopup>(); }, "RestoreBackupPopup/Panel"}}) {
        p.show();
        game.h.RunFrames(1);
        expectInside(std::string("ShellCanvas/Popups/") + p.panel);
        ExpectTextsFit(game.Draw(), p.panel);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LargeTextTest,
    ::testing::Values(Screen{"desktop", {.shape = shelltest::kDesktopAndPhone[0]}},
                      Screen{"phone", {.shape = shelltest::kDesktopAndPhone[1]}},
                      Screen{"phone_with_notch",
                             {.shape = shelltest::kDesktopAndPhone[1], .notch = 140.0f}}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- [SECTION] less motion --------------------------------------------------------------------

/// The same afternoon of play, scripted by time: buys whenever it can, opens a station's panel.
struct Played {
    double money = 0.0;
    int openedStations = 0;
    int metroLevel = 0;
    std::vector<float> stationScalesWhileOpening;
};

Played PlayScripted(bool lessMotion) {
    // Asked of the system, so both runs start alike (the switch would cost a few taps of time).
    AccessGame game({.systemAsksLessMotion = lessMotion});
    EXPECT_EQ(AccessOptions::Of(game.Rt()).ReducedMotion(), lessMotion);
    Played played;
    for (int second = 0; second < 90; ++second) {
        if (second % 10 == 0 && game.Stations().NextToBuyStation() != nullptr) {
            StationMetro* opening = game.Stations().NextToBuyStation();
            game.Data().SetMoney(game.Data().Money() + 1e6);
            game.Stations().BuySelectedStation(true);
            for (int f = 0; f < 40; ++f) {
                game.h.RunFrames(1);
                played.stationScalesWhileOpening.push_back(opening->GetTransform().LocalScale().x);
            }
            continue;
        }
        game.h.RunSeconds(1.0);
    }
    played.money = game.Data().Money();
    played.openedStations = game.Data().openedStationsCount;
    played.metroLevel = game.Data().MetroLevel;
    return played;
}

TEST(AccessibilityTest, LessMotionChangesTheLookAndNotOneStepOfTheGame) {
    const Played moving = PlayScripted(false);
    const Played still = PlayScripted(true);
    EXPECT_EQ(still.money, moving.money);
    EXPECT_EQ(still.openedStations, moving.openedStations);
    EXPECT_EQ(still.metroLevel, moving.metroLevel);
    ASSERT_FALSE(moving.stationScalesWhileOpening.empty());
    const auto [lo, hi] = std::minmax_element(moving.stationScalesWhileOpening.begin(),
                                              moving.stationScalesWhileOpening.end());
    EXPECT_GT(*hi - *lo, 0.2f) << "the opening bounce did not play";
    // A station opens at its size, no bounce.
    for (std::size_t i = 0; i < still.stationScalesWhileOpening.size(); i += 40) {
        const auto first = still.stationScalesWhileOpening.begin() + static_cast<long>(i);
        const auto [a, b] = std::minmax_element(first, first + 40);
        EXPECT_FLOAT_EQ(*a, *b) << "opening " << i / 40;
    }
}

TEST(AccessibilityTest, LessMotionJumpsTheCameraAndOpensPanelsAtOnce) {
    struct Case {
        const char* what;
        bool systemAsks;
        bool tapSwitch;
        bool expectStill;
    };
    for (const Case& c : {Case{"motion as it is", false, false, false},
                          Case{"the switch turned on", false, true, true},
                          Case{"the browser asks for less motion", true, false, true},
                          Case{"the browser asks, the player turns it off", true, true, false}}) {
        SCOPED_TRACE(c.what);
        AccessGame game({.systemAsksLessMotion = c.systemAsks});
        if (c.tapSwitch) {
            game.Toggle("LessMotion");
        }
        EXPECT_EQ(game.ShowsOn("LessMotion"), c.expectStill);
        ASSERT_TRUE(game.h.TapObject(std::string(kSettings) + "Close"));
        game.h.RunFrames(1);

        // The tutorial's hand over the first station taps, or holds its pressed picture.
        const PointerHand* hand = game.Rt().FindComponent<PointerHand>();
        ASSERT_NE(hand, nullptr);
        ASSERT_TRUE(hand->GetGameObject().ActiveInHierarchy()) << "no tutorial hand";
        std::set<int> shown;
        for (int f = 0; f < 60; ++f) {
            game.h.RunFrames(1);
            shown.insert(hand->FrameIndex());
        }
        if (c.expectStill) {
            EXPECT_EQ(shown, std::set<int>{TutorialScene::kHandStillFrame});
        } else {
            EXPECT_GT(shown.size(), 3u);
        }

        CameraManager* manager = engine::Camera::Main(game.Rt())->GetComponent<CameraManager>();
        const engine::Vector3 before = manager->GetTransform().Position();
        StationMetro* far = game.Stations().NextToBuyStation();
        ASSERT_NE(far, nullptr);
        manager->MoveTo(far->GetTransform().Position() + engine::Vector3(6.0f, 6.0f, 0.0f));
        game.h.RunFrames(2);
        const engine::Vector3 next = manager->GetTransform().Position();
        game.h.RunSeconds(1.0);
        const engine::Vector3 settled = manager->GetTransform().Position();
        ASSERT_GT((settled - before).Magnitude(), 0.1f) << "the camera did not move";
        if (c.expectStill) {
            EXPECT_LT((settled - next).Magnitude(), 1e-4f) << "it glided";
        } else {
            EXPECT_GT((settled - next).Magnitude(), 0.01f) << "it jumped";
        }

        StationUpgradeUI::Show(*shelltest::FirstOpenStation());
        game.h.RunFrames(1);
        const float scale = StationUpgradeUI::Popup()->GetTransform().LocalScale().x;
        if (c.expectStill) {
            EXPECT_FLOAT_EQ(scale, 1.0f);
        } else {
            EXPECT_LT(scale, 0.9f);
        }
    }
}

TEST(AccessibilityTest, ThePlayersChoiceOfMotionIsKeptOnRestartOverTheSystems) {
    Start start{.systemAsksLessMotion = true};
    {
        AccessGame game(start);
        game.Toggle("LessMotion");  // the system asks, the player wants the motion
        start.saved = game.h.SavedPreferences();
    }
    AccessGame restarted(start);
    EXPECT_FALSE(restarted.ShowsOn("LessMotion"));
    EXPECT_FALSE(AccessOptions::Of(restarted.Rt()).ReducedMotion());
}

// ---- [SECTION] screen reader ------------------------------------------------------------------

TEST(AccessibilityTest, AScreenReaderHearsPopupsOpenAndEachNewPowerOfTenOfMoney) {
    AccessGame game;
    const auto heard = [&] { return game.platform->Announcements(); };
    const std::size_t atStart = heard().size();

    ASSERT_TRUE(game.h.TapObject("ShellCanvas/SafeArea/SettingsButton"));
    game.h.RunFrames(1);
    ASSERT_EQ(heard().size(), atStart + 1);
    EXPECT_EQ(heard().back(), "Settings");
    ASSERT_TRUE(game.h.TapObject(std::string(kSettings) + "Close"));
    game.h.RunFrames(1);

    struct Step {
        double money;
        const char* told;  ///< nullptr: nothing
    };
    for (const Step& s : {Step{999.0, nullptr}, Step{1500.0, "Money: 1K"}, Step{2500.0, nullptr},
                          Step{400.0, nullptr}, Step{1200.0, nullptr},
                          Step{250000.0, "Money: 100K"}, Step{1e6, "Money: 1M"}}) {
        SCOPED_TRACE(s.money);
        const std::size_t n = heard().size();
        game.Data().SetMoney(s.money);
        if (s.told == nullptr) {
            EXPECT_EQ(heard().size(), n);
        } else {
            ASSERT_EQ(heard().size(), n + 1);
            EXPECT_EQ(heard().back(), s.told);
        }
    }

    // A scene that starts rich (the next level's, a loaded game's) hears only what is new.
    game.Data().SetMoney(5e6);
    game.Rt().SendApplicationPause(true);  // saved, so the reloaded scene reads it back
    game.Rt().SendApplicationPause(false);
    game.Rt().LoadScene(SampleScene::kName);
    game.h.RunSeconds(1.0);
    ASSERT_EQ(game.Data().Money(), 5e6);
    const std::size_t n = heard().size();
    game.Data().SetMoney(5.5e6);
    EXPECT_EQ(heard().size(), n);
    game.Data().SetMoney(1.2e7);
    ASSERT_EQ(heard().size(), n + 1);
    EXPECT_EQ(heard().back(), "Money: 10M");
}

}  // namespace
}  // namespace game
