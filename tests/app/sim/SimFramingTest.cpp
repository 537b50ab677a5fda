// The greedy player on every shipped level, on a desktop window's shape and on a phone's (with
// and without a notch): after each station it opens, once the camera has settled, the station now
// on offer and its price button are wholly inside the part of the screen between the header and
// the upgrade cards, and so is every open station unless the network is wider or taller than
// that part shows at the maximum zoom-out (the zoom is then at that maximum). The camera is never
// touched, as a player who only buys would leave it.
//
// The visible part is worked out from the header's band and the cards as they are laid out, not
// asked of the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/sim/SimGreedyBot.h"
#include "engine/headless/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/PinchZoomCamera.h"
#include "engine/world/Screen.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "tests/game/shell/GameScreenFixture.h"

namespace {

using engine::Rect;
using engine::Vector2;

constexpr int kShippedLevels = 5;
constexpr float kMarkerRadius = 0.31f;  ///< a station's marker at scale 1, map units
constexpr float kSlack = 0.5f;          ///< pixels

struct ScreenShape {
    const char* what;
    int width;
    int height;
    float topInset;  ///< pixels cut from the safe area by a notch
    float bottomInset;
};

const ScreenShape kScreens[] = {
    {"desktop", 1080, 1920, 0.0f, 0.0f},
    {"phone", 1170, 2532, 0.0f, 0.0f},
    {"notched_phone", 1170, 2532, 141.0f, 102.0f},
};

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.XMin() >= outer.XMin() - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
           inner.YMin() >= outer.YMin() - kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

Rect Union(const Rect& a, const Rect& b) {
    const float left = std::min(a.XMin(), b.XMin());
    const float bottom = std::min(a.YMin(), b.YMin());
    return {left, bottom, std::max(a.XMax(), b.XMax()) - left,
            std::max(a.YMax(), b.YMax()) - bottom};
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "[" << r.XMin() << ", " << r.XMax() << "] x [" << r.YMin() << ", " << r.YMax() << "]";
    return out.str();
}

class SimFramingTest : public testing::TestWithParam<std::tuple<int, int>> {
protected:
    SimFramingTest() : h(Options()) {
        game::TutorialProgress::SetCurrentStep(0);
        game::AdminPanel::SetAutoMoveCamera(true);
        const ScreenShape& s = Screen();
        h.GetScreen().SetSafeArea({0.0f, s.bottomInset, static_cast<float>(s.width),
                                   static_cast<float>(s.height) - s.topInset - s.bottomInset});
        game::GameScenes::Register(h.Rt(), {.shell = true});
    }
    static const ScreenShape& Screen() { return kScreens[std::get<1>(GetParam())]; }
    static engine::HarnessOptions Options() {
        engine::HarnessOptions options;
        options.screenWidth = Screen().width;
        options.screenHeight = Screen().height;
        options.randomSeed = 7 + static_cast<std::uint64_t>(std::get<0>(GetParam()));
        // A save that has reached the level and nothing else.
        options.savedPreferences["CurLevelIndex"] =
            engine::PreferenceValue(std::get<0>(GetParam()));
        return options;
    }

    void StartLevel() {
        h.Rt().LoadScene(game::SampleScene::kName);
        h.RunFrames(2);
    }
    game::GameData& Data() { return game::GameContext::Of(h.Rt())->gameData; }
    game::StationMetro* Offer() {
        game::EconomyControllers* economy = game::EconomyControllers::Instance();
        return economy != nullptr && economy->StationController() != nullptr
                   ? economy->StationController()->NextToBuyStation()
                   : nullptr;
    }
    engine::Camera& Camera() { return *engine::Camera::Main(h.Rt()); }
    /// A station's marker on the screen, pixels.
    Rect Marker(const game::StationMetro& s) {
        const Vector2 at = Camera().WorldToScreenPoint(s.GetTransform().Position()).XY();
        const float radius = kMarkerRadius * std::fabs(s.GetTransform().LossyScale().x) *
                             Camera().PixelHeight() / (2.0f * Camera().orthographicSize);
        return {at.x - radius, at.y - radius, 2.0f * radius, 2.0f * radius};
    }
    std::set<const game::StationMetro*> OpenStations() {
        std::set<const game::StationMetro*> open;
        for (const game::LineMetro* line : game::GameManager::Instance()->CurrentLevel()->lines) {
            for (const game::Point* p : line->points) {
                const game::StationMetro* s = p->AsStation();
                if (s != nullptr && s->IsActive) {
                    open.insert(s);
                }
            }
        }
        return open;
    }

    /// After an opening: the offer and its price are in view, and the open stations are too
    /// unless they cannot be. Returns whether every open station was in view.
    bool CheckView(const std::string& when) {
        SCOPED_TRACE(when);
        const Rect area = shelltest::VisibleMapArea(h);
        const auto* zoom = h.Find("Main Camera")->GetComponent<engine::PinchZoomCamera>();
        EXPECT_GE(zoom->Zoom(), zoom->MinZoom() - 1e-4f);
        EXPECT_LE(zoom->Zoom(), zoom->MaxZoom() + 1e-4f);
        std::vector<Rect> offerRects;
        if (game::StationMetro* offer = Offer()) {
            const Rect price = shelltest::ScreenRectOf(h, "MapCanvas/BuyStationButton/Button");
            offerRects = {price, Marker(*offer)};
            EXPECT_GT(price.width, 0.0f) << "the price button is hidden";
            EXPECT_TRUE(Inside(price, area))
                << "the price " << Describe(price) << " is not inside " << Describe(area);
            EXPECT_TRUE(Inside(Marker(*offer), area))
                << offer->GetGameObject().Name() << " " << Describe(Marker(*offer))
                << " is not inside " << Describe(area);
        }
        // How much room the open stations' markers and the offer take on the screen, and
        // whether the widest view could hold that.
        Rect taken = offerRects.empty() ? Rect{} : offerRects.front();
        bool allInView = true;
        for (const game::StationMetro* s : OpenStations()) {
            taken = taken.width > 0.0f ? Union(taken, Marker(*s)) : Marker(*s);
            allInView = allInView && Inside(Marker(*s), area);
        }
        for (const Rect& r : offerRects) {
            taken = Union(taken, r);
        }
        const float shrink = Camera().orthographicSize / zoom->MaxZoom();
        const bool canFit =
            taken.width * shrink <= area.width && taken.height * shrink <= area.height;
        if (canFit) {
            EXPECT_TRUE(allInView) << "an open station is out of view at zoom " << zoom->Zoom();
        } else {
            EXPECT_FLOAT_EQ(zoom->Zoom(), zoom->MaxZoom()) << "too big, yet not zoomed out";
        }
        return allInView;
    }

    engine::Harness h;
};

TEST_P(SimFramingTest, AfterEachOpeningTheOfferAndTheNetworkAreInView) {
    const int levelIndex = std::get<0>(GetParam());
    StartLevel();
    const game::Level* level = game::GameManager::Instance()->CurrentLevel();
    ASSERT_EQ(level, game::GameManager::Instance()->levels[static_cast<std::size_t>(levelIndex)]);
    const std::string name = level->LevelName();
    h.RunSeconds(1.0);
    CheckView(name + " at its start");

    sim::SimGreedyBot bot;
    int opened = 0;
    int lastAllInView = 0;
    for (int look = 0; look < 20000 && Offer() != nullptr; ++look) {
        // A rich greedy player: it can always pay for the station on offer, and buys whatever
        // is cheapest first.
        Data().SetMoney(std::max(Data().Money(), Data().openStationCurrentPrice));
        const int before = Data().openedStationsCount;
        bot.Look();
        if (game::GameManager::Instance()->Pause()) {
            break;  // the level is complete
        }
        if (Data().openedStationsCount == before) {
            h.RunFrames(1);
            continue;
        }
        opened += Data().openedStationsCount - before;
        h.RunSeconds(1.2);  // the opening sequence and the camera's glide have ended
        if (CheckView(name + " after opening " + std::to_string(opened))) {
            lastAllInView = opened;
        }
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_EQ(Offer(), nullptr) << "the greedy player did not finish " << name;
    RecordProperty("openings", opened);
    RecordProperty("lastOpeningWithEveryStationInView", lastAllInView);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SimFramingTest,
                         testing::Combine(testing::Range(0, kShippedLevels), testing::Range(0, 3)),
                         [](const auto& info) {
                             return "level" + std::to_string(std::get<0>(info.param)) + "_" +
                                    kScreens[std::get<1>(info.param)].what;
                         });

}  // namespace
