// The station panel on the real game screen, desktop- and phone-shaped: opened for a station near
// any edge of the map's visible part (between the header and the upgrade cards), its body stays
// wholly inside that part, over the map and off the screen's edges, while the station stays
// inside the panel's touch area and under its marker.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/metro/GameContext.h"
#include "game/metro/StationMetro.h"
#include "tests/game/shell/GameScreenFixture.h"

namespace game {
namespace {

using engine::Rect;
using engine::Vector2;

constexpr float kSlack = 0.5f;  ///< pixels

class StationPanelPlacementTest : public ::testing::TestWithParam<shelltest::ScreenShape> {
protected:
    StationPanelPlacementTest() : w(GetParam()) {
        // Nothing affordable, so no glide to the offer moves the map under the panel.
        GameContext::Of(w.Rt())->gameData.SetMoney(0.0);
        camera = engine::Camera::Main(w.Rt());
        station = shelltest::FirstOpenStation();
    }

    Rect RectOf(const std::string& path) { return shelltest::ScreenRectOf(w.h, path); }
    Vector2 StationOnScreen() const {
        return camera->WorldToScreenPoint(station->GetTransform().Position()).XY();
    }
    /// Pans the map so the station shows at `at` (pixels).
    void PutStationAt(Vector2 at) {
        const float perPixel = 2.0f * camera->orthographicSize / camera->PixelHeight();
        const Vector2 shift = (at - StationOnScreen()) * perPixel;
        engine::Transform& t = camera->GetTransform();
        t.SetPosition(t.Position() - engine::Vector3(shift.x, shift.y, 0.0f));
        w.h.RunFrames(1);
    }

    shelltest::GameScreenWorld w;
    engine::Camera* camera = nullptr;
    StationMetro* station = nullptr;
};

TEST_P(StationPanelPlacementTest, NearEveryEdgeOfTheMapItsBodyStaysInView) {
    ASSERT_NE(station, nullptr);
    const Rect area = shelltest::VisibleMapArea(w.h);
    const float inset = 40.0f;  // how near the station comes to an edge of the visible part
    struct Spot {
        const char* what;
        Vector2 at;
    };
    const Spot spots[] = {
        {"top middle", {area.Center().x, area.YMax() - inset}},
        {"top right", {area.XMax() - inset, area.YMax() - inset}},
        {"top left", {area.XMin() + inset, area.YMax() - inset}},
        {"bottom right", {area.XMax() - inset, area.YMin() + inset}},
        {"middle left", {area.XMin() + inset, area.Center().y}},
        {"middle", area.Center()},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        PutStationAt(spot.at);
        const Vector2 s = StationOnScreen();
        ASSERT_TRUE(area.Contains(s))
            << "the level's bounds kept the station from " << s.x << ", " << s.y;
        w.h.Tap(s);
        ASSERT_TRUE(StationUpgradeUI::IsActive());
        w.h.RunSeconds(0.3);  // the opening scale has ended

        const Rect body = RectOf("UpgradeCanvas/StationUpgradeUI/Body");
        EXPECT_GE(body.XMin(), area.XMin() - kSlack);
        EXPECT_LE(body.XMax(), area.XMax() + kSlack) << "off the right edge";
        EXPECT_GE(body.YMin(), area.YMin() - kSlack) << "over the cards";
        EXPECT_LE(body.YMax(), area.YMax() + kSlack) << "under the header";
        const Rect touch = RectOf("UpgradeCanvas/StationUpgradeUI");
        EXPECT_TRUE(touch.Contains(StationOnScreen())) << "a tap on the station would close it";
        const Vector2 marker = RectOf("UpgradeCanvas/StationUpgradeUI/Marker").Center();
        EXPECT_NEAR(marker.x, StationOnScreen().x, 1.0f);
        EXPECT_NEAR(marker.y, StationOnScreen().y, 1.0f);

        w.h.Tap({area.XMin() + 2.0f, area.YMin() + 2.0f});  // outside: closes it
        if (StationUpgradeUI::IsActive()) {
            w.h.Tap({area.XMax() - 2.0f, area.YMin() + 2.0f});
        }
        ASSERT_FALSE(StationUpgradeUI::IsActive());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StationPanelPlacementTest,
                         ::testing::ValuesIn(shelltest::kDesktopAndPhone), shelltest::ShapeName);

}  // namespace
}  // namespace game
