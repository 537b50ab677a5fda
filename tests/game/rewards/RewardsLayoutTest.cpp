// Where the rewards sit on the game screen, for the screen shapes we ship and behind a notch:
// the row of bonus offers and the shop button under the header and above the cards (with their
// rewarded row), inside the safe area and clear of each other; every reward popup inside the
// safe area; and the draw order that keeps the header, the cards, the purchase button and the
// popups above the rewards' map markers.
#include <ostream>
#include <string>
#include <typeindex>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/world/Screen.h"
#include "game/rewards/MoneyBonusPopup.h"
#include "game/rewards/MoneyContinueBonusPopup.h"
#include "game/rewards/OfflineRewardPopup.h"
#include "game/rewards/ShopPopup.h"
#include "game/rewards/SpeedBonusPopup.h"
#include "game/rewards/SpeedContinueBonusPopup.h"
#include "game/rewards/VipBonusPopup.h"
#include "game/shell/Popup.h"
#include "tests/game/shell/GameScreenFixture.h"

namespace rewardstest {
namespace {

using shelltest::ScreenRectOf;

// One screen shape to test. GoogleTest finds PrintTo through the type, so a failure prints the
// short name and not the raw bytes of the struct.
struct LayoutCase {
    const char* what;
    int width;
    int height;
    float notch;  ///< pixels cut from the top of the safe area
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }
};

// A std::string and not a plain pointer, so that kRow + name joins the two directly.
const std::string kRow = "RewardsCanvas/SafeArea/OfferRow/";
constexpr const char* kOffers[] = {"SpeedBonus", "MoneyBonus", "VipBonus", "ShopButton"};

class RewardsLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    // The screen gets its size when the world is built and its safe area before the scene loads,
    // so the screen's parts are laid out with the notch already in place.
    RewardsLayoutTest() : w({.screenWidth = GetParam().width, .screenHeight = GetParam().height}) {
        const LayoutCase& c = GetParam();
        // The rectangle starts at y 0 and only its height shrinks, which cuts the top because y
        // grows upwards. For "phone_notch" the height is 2532 - 141 = 2391.
        safe = {0.0f, 0.0f, static_cast<float>(c.width), static_cast<float>(c.height) - c.notch};
        w.h.GetScreen().SetSafeArea(safe);
        game::TutorialProgress::SetCurrentStep(0);
        game::AdminPanel::SetAutoMoveCamera(true);
        game::GameScenes::Register(w.Rt(), {.shell = true});
        w.Rt().LoadScene(game::SampleScene::kName);
        w.h.RunSeconds(75.0);  // all three offers are out
    }
    // Half a pixel of slack on each side absorbs rounding in the layout. With a safe height of
    // 1788, a top edge at 1788.5 still passes.
    bool Inside(const engine::Rect& r) const {
        return r.XMin() >= safe.XMin() - 0.5f && r.XMax() <= safe.XMax() + 0.5f &&
               r.YMin() >= safe.YMin() - 0.5f && r.YMax() <= safe.YMax() + 0.5f;
    }
    // The comparisons are strict, so rectangles that only touch do not overlap: one ending at x
    // 100 and one starting at x 100 are clear of each other.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() &&
               b.YMin() < a.YMax();
    }
    // A missing canvas fails the test and yields 0, so the caller can go on without reading
    // through null. EXPECT is used because ASSERT cannot return from a function that has a result.
    int Sorting(const char* canvas) {
        engine::GameObject* o = w.h.Find(canvas);
        EXPECT_NE(o, nullptr) << canvas;
        return o != nullptr ? o->GetComponent<engine::Canvas>()->sortingOrder : 0;
    }

    shelltest::ShellWorld w;
    // In screen pixels, filled from the parameter in the constructor; Inside measures against it.
    engine::Rect safe;
};

// As y grows upwards, "under the header" means that the top of an offer is no higher than the
// header's lower edge, and "above the cards" that its bottom is no lower than the visible map's.
TEST_P(RewardsLayoutTest, TheOfferRowSitsBetweenTheHeaderAndTheCards) {
    const engine::Rect header = ScreenRectOf(w.h, "HudCanvas/Header/Back");
    const engine::Rect map = shelltest::VisibleMapArea(w.h);
    ASSERT_GT(header.height, 0.0f);
    for (const char* name : kOffers) {
        SCOPED_TRACE(name);
        const engine::Rect r = ScreenRectOf(w.h, kRow + name);
        // This comes first because an empty rectangle at the origin would pass Inside and the
        // header check without anything being shown.
        ASSERT_GT(r.height, 0.0f) << "not on screen";
        EXPECT_TRUE(Inside(r));
        EXPECT_LE(r.YMax(), header.YMin() + 0.5f) << "under the header";
        EXPECT_GE(r.YMin(), map.YMin() - 0.5f) << "above the cards and their rewarded row";
        for (const char* other : kOffers) {
            // Both pointers come from kOffers, so comparing addresses is enough to skip the entry
            // itself; the text is not compared.
            if (other != name) {
                EXPECT_FALSE(Overlap(r, ScreenRectOf(w.h, kRow + other))) << other;
            }
        }
    }
}

TEST_P(RewardsLayoutTest, EveryRewardPopupFitsTheSafeArea) {
    // The type selects the popup to show, and the name is its object under "ShellCanvas/Popups/".
    // The two must match, or the panel measured is not the one opened.
    const std::pair<const char*, std::type_index> popups[] = {
        {"OfflineRewardPopup", typeid(game::OfflineRewardPopup)},
        {"SpeedBonusPopup", typeid(game::SpeedBonusPopup)},
        {"MoneyBonusPopup", typeid(game::MoneyBonusPopup)},
        {"VipBonusPopup", typeid(game::VipBonusPopup)},
        {"SpeedContinueBonusPopup", typeid(game::SpeedContinueBonusPopup)},
        {"MoneyContinueBonusPopup", typeid(game::MoneyContinueBonusPopup)},
        {"ShopPopup", typeid(game::ShopPopup)},
    };
    for (const auto& [name, type] : popups) {
        SCOPED_TRACE(name);
        game::BasePopup* popup = game::Popup::Instance()->ShowPopup(type);
        ASSERT_NE(popup, nullptr);
        // Half a second for the popup to settle before it is measured, and the same again after
        // closing, so the next one starts from a quiet screen.
        w.h.RunSeconds(0.5);
        const std::string panel = std::string("ShellCanvas/Popups/") + name + "/Panel";
        const engine::Rect r = ScreenRectOf(w.h, panel);
        ASSERT_GT(r.height, 0.0f);
        EXPECT_TRUE(Inside(r));
        for (const char* button :
             {"/Close", "/Claim", "/Rewarded", "/Item/Free", "/Item/Rewarded"}) {
            const engine::Rect b = ScreenRectOf(w.h, panel + button);
            // The list covers the buttons of all the popups together, so one without height is
            // taken as not belonging to this popup and is skipped.
            if (b.height > 0.0f) {
                EXPECT_TRUE(b.XMin() >= r.XMin() - 0.5f && b.XMax() <= r.XMax() + 0.5f &&
                            b.YMin() >= r.YMin() - 0.5f && b.YMax() <= r.YMax() + 0.5f)
                    << button << " leaves its panel";
            }
        }
        popup->Close();
        w.h.RunSeconds(0.5);
    }
}

// A larger sorting order draws on top. The comparisons are strict, so a canvas sharing its order
// with the rewards fails too.
TEST_P(RewardsLayoutTest, TheRewardsDrawUnderTheHeaderTheCardsThePurchaseButtonAndThePopups) {
    const int offers = Sorting("OffersCanvas");
    const int row = Sorting("RewardsCanvas");
    const int purchase = Sorting("MapCanvas");
    for (const char* above : {"MapCanvas", "UpgradeCanvas", "HudCanvas", "ShellCanvas"}) {
        SCOPED_TRACE(above);
        EXPECT_GT(Sorting(above), row);
        EXPECT_GT(Sorting(above), offers);
    }
    EXPECT_LT(offers, purchase);
}

// Each TEST_P above runs once per screen. The last argument makes the case's name part of the test
// name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, RewardsLayoutTest,
                         ::testing::Values(LayoutCase{"desktop", 1080, 1920, 0.0f},
                                           LayoutCase{"desktop_notch", 1080, 1920, 132.0f},
                                           LayoutCase{"phone", 1170, 2532, 0.0f},
                                           LayoutCase{"phone_notch", 1170, 2532, 141.0f}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace rewardstest
