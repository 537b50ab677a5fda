// How the game screen reads, checked on what one frame draws (the render list) with the real font:
// the header hides the map behind it, every caption fits its box (the widest prices the money
// format writes included) and keeps clear of its coin, the locked station panel hides what it
// locks and says, readably, what unlocks it, the purchase button presses and clicks like every
// other button, and the edge arrow points at the station on offer.
//
// [SECTION] fixture and render-list queries
// [SECTION] the header
// [SECTION] captions and prices
// [SECTION] the locked station panel
// [SECTION] the purchase button and the edge arrow
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "engine/world/PinchZoomCamera.h"
#include "game/economy/BuyStationButton.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/StationMetro.h"
#include "game/metro/Utils.h"
#include "tests/game/shell/GameScreenFixture.h"

namespace game {
namespace {

using engine::Rect;
using engine::RenderItem;
using engine::RenderList;
using engine::Vector2;

// ---- [SECTION] fixture and render-list queries ------------------------------------------------

using shelltest::PathOf;

Rect Box(const RenderItem& item) {
    return {item.position.x - item.size.x * 0.5f, item.position.y - item.size.y * 0.5f, item.size.x,
            item.size.y};
}

bool Covers(const RenderItem& item, Vector2 p) {
    return item.shape != engine::RenderShape::Text && item.shape != engine::RenderShape::Line &&
           item.rotation == 0.0f && Box(item).Contains(p);
}

bool Under(const RenderItem& item, const std::string& prefix) {
    return PathOf(item.source).rfind(prefix, 0) == 0;
}

/// Relative luminance and contrast ratio of two opaque colours (the usual 4.5 is readable).
float Luminance(engine::Color c) {
    const auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// The widest texts the money format writes: for every suffix, the widest digits and the
/// rounding up to a thousand of the next step down.
std::vector<std::string> WidestPrices() {
    std::vector<std::string> texts;
    double scale = 1.0;
    for (int i = 0; i < Utils::kSuffixCount; ++i, scale *= 1000.0) {
        for (const double mantissa : {888.88, 999.99, 999.994, 444.44}) {
            texts.push_back(Utils::Format(mantissa * scale));
        }
    }
    return texts;
}

class GameScreenLooksTest : public ::testing::TestWithParam<shelltest::ScreenShape> {
protected:
    GameScreenLooksTest() : w(GetParam()) {}
    GameData& Data() { return GameContext::Of(w.Rt())->gameData; }
    StationsController& Stations() { return *EconomyControllers::Instance()->StationController(); }
    /// Opens a few stations, so lines and trains run behind the header too.
    void Play(int stations) {
        for (int i = 0; i < stations && Stations().NextToBuyStation() != nullptr; ++i) {
            Stations().BuySelectedStation(true);
            w.h.RunSeconds(1.2);
        }
    }
    /// The station panel, opened (and its opening scale over) for an open station at a metro
    /// level.
    StationUpgradeUI& OpenPanel(int metroLevel) {
        StationMetro* station = shelltest::FirstOpenStation();
        EXPECT_NE(station, nullptr);
        Data().MetroLevel = metroLevel;
        StationUpgradeUI::Show(*station);
        w.h.RunSeconds(0.3);
        return *StationUpgradeUI::Popup();
    }
    const RenderList& Draw() {
        engine::RenderListBuilder builder;
        builder.Build(w.Rt(), nullptr, list_);
        return list_;
    }

    shelltest::GameScreenWorld w;

private:
    RenderList list_;
};

// ---- [SECTION] the header ---------------------------------------------------------------------

TEST_P(GameScreenLooksTest, TheHeaderHidesTheMapBehindIt) {
    Play(4);
    // Pan the map so that its busiest part runs behind the header.
    engine::Camera* camera = engine::Camera::Main(w.Rt());
    const Rect band = shelltest::ScreenRectOf(w.h, "HudCanvas/Header/Back");
    const Rect onScreen{band.x, band.y, band.width,
                        std::min(band.height, static_cast<float>(GetParam().height) - band.y)};
    const float perPixel = 2.0f * camera->orthographicSize / camera->PixelHeight();
    const engine::Vector3 station = shelltest::FirstOpenStation()->GetTransform().Position();
    const Vector2 at = camera->WorldToScreenPoint(station).XY();
    const Vector2 shift = (onScreen.Center() - at) * perPixel;
    camera->GetTransform().SetPosition(camera->GetTransform().Position() -
                                       engine::Vector3(shift.x, shift.y, 0.0f));
    w.h.RunFrames(1);

    const RenderList& list = Draw();
    int seenMap = 0;
    for (float fy = 0.1f; fy < 1.0f; fy += 0.2f) {
        for (float fx = 0.05f; fx < 1.0f; fx += 0.1f) {
            const Vector2 p{onScreen.x + onScreen.width * fx, onScreen.y + onScreen.height * fy};
            // The last opaque shape drawn at p decides what shows there.
            const RenderItem* top = nullptr;
            for (const RenderItem& item : list.Items()) {
                if (item.space == engine::RenderSpace::Screen && item.color.a >= 1.0f &&
                    Covers(item, p)) {
                    top = &item;
                }
            }
            ASSERT_NE(top, nullptr) << "nothing opaque at " << p.x << ", " << p.y;
            EXPECT_TRUE(Under(*top, "HudCanvas/Header") || Under(*top, "ShellCanvas"))
                << PathOf(top->source) << " shows at " << p.x << ", " << p.y;
        }
    }
    // The map did run behind it: world items reach into the band.
    for (const RenderItem& item : list.Items()) {
        if (item.space == engine::RenderSpace::World &&
            onScreen.Contains(list.WorldToPixel(item.position))) {
            ++seenMap;
        }
    }
    EXPECT_GT(seenMap, 0) << "nothing of the map was behind the header";
}

// ---- [SECTION] captions and prices ------------------------------------------------------------

/// Every caption drawn fits its box (wrapped at spaces, as drawn), and no price runs into the
/// coin beside it.
void ExpectCaptionsFit(const RenderList& list, const std::string& when) {
    SCOPED_TRACE(when);
    for (const RenderItem& item : list.Items()) {
        if (item.shape != engine::RenderShape::Text || item.space != engine::RenderSpace::Screen) {
            continue;
        }
        const std::string text(list.TextOf(item));
        const Vector2 ink = shelltest::ExpectFitsItsBox(list, item);
        const float left = item.alignH == engine::TextAlignH::Left    ? Box(item).XMin()
                           : item.alignH == engine::TextAlignH::Right ? Box(item).XMax() - ink.x
                                                                      : item.position.x - ink.x / 2;
        if (item.source == nullptr || item.source->Name() != "Price") {
            continue;
        }
        for (const RenderItem& other : list.Items()) {
            if (other.source != nullptr && other.source->Parent() == item.source->Parent() &&
                other.source->Name() == "Coin") {
                const Rect coin = Box(other);
                EXPECT_TRUE(coin.XMax() <= left || coin.XMin() >= left + ink.x)
                    << '"' << text << "\" runs into its coin in " << PathOf(item.source);
            }
        }
    }
}

TEST_P(GameScreenLooksTest, EveryCaptionFitsItsBoxEvenAtTheWidestPrices) {
    Play(2);
    ExpectCaptionsFit(Draw(), "after two openings");

    // The widest prices in every price label: the purchase button, the four cards and the
    // station panel's three.
    StationUpgradeUI* panel = &OpenPanel(11);
    auto* buy = w.Rt().FindComponent<BuyStationButton>(true);
    std::vector<engine::TextLabel*> prices = {buy->priceBtn, panel->_passengerUpgradePrice,
                                              panel->_trainBuyPrice, panel->_trainUpgradePrice};
    for (const char* card : {"CostUpgradeButton", "MetroUpgradeButton",
                             "OfflineRewardUpgradeButton", "SpeedUpgradeButton"}) {
        const std::string path =
            std::string("UpgradeCanvas/SafeArea/UpgradeBar/") + card + "/Button/Footer/Price";
        engine::GameObject* price = w.h.Find(path);
        ASSERT_NE(price, nullptr) << path;
        prices.push_back(price->GetComponent<engine::TextLabel>());
    }
    for (const std::string& text : WidestPrices()) {
        for (engine::TextLabel* label : prices) {
            label->text = text;
        }
        ExpectCaptionsFit(Draw(), "prices reading " + text);
        panel->ShowTrainTab();
        ExpectCaptionsFit(Draw(), "the train tab, prices reading " + text);
        panel->ShowPassengerTab();
        if (HasFailure()) {
            break;
        }
    }
}

// ---- [SECTION] the locked station panel -------------------------------------------------------

TEST_P(GameScreenLooksTest, TheLockedPanelHidesWhatItLocksAndSaysWhatUnlocksIt) {
    StationUpgradeUI* panel = &OpenPanel(0);
    ASSERT_TRUE(panel->_passengersLocked->ActiveInHierarchy());
    const std::string lock = "UpgradeCanvas/StationUpgradeUI/Body/PassengerContent/Locked";
    EXPECT_EQ(w.h.TextOf(lock + "/Text"), "Evolve the seats to unlock");
    const std::string detail = w.h.TextOf(lock + "/Detail");

    const RenderList& list = Draw();
    const auto& items = list.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const RenderItem& text = items[i];
        if (text.shape != engine::RenderShape::Text || !Under(text, "UpgradeCanvas")) {
            continue;
        }
        // What is drawn over the caption, and the opaque ground it stands on.
        const RenderItem* over = nullptr;
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            if (Covers(items[j], text.position) && items[j].color.a > 0.0f) {
                over = over == nullptr || over->color.a < 1.0f ? &items[j] : over;
            }
        }
        const std::string where =
            PathOf(text.source) + " \"" + std::string(list.TextOf(text)) + '"';
        if (over != nullptr) {
            EXPECT_GE(over->color.a, 1.0f) << where << " shows through " << PathOf(over->source);
            continue;
        }
        const RenderItem* ground = nullptr;
        for (std::size_t j = 0; j < i; ++j) {
            if (Covers(items[j], text.position) && items[j].color.a >= 1.0f) {
                ground = &items[j];
            }
        }
        ASSERT_NE(ground, nullptr) << where;
        if (Under(text, lock)) {
            EXPECT_GE(Contrast(text.color, ground->color), 4.5f) << where;
        }
    }

    // It names the seats level at which the lock goes.
    for (int metro = 0; metro < 40 && panel->_passengersLocked->ActiveSelf(); ++metro) {
        Data().MetroLevel = metro;
        panel->UpdateView();
    }
    ASSERT_FALSE(panel->_passengersLocked->ActiveSelf()) << "never unlocked";
    const std::string seats = "seats level " + std::to_string(Data().Seats());
    EXPECT_NE(detail.find(seats), std::string::npos) << '"' << detail << "\" for " << seats;
}

// ---- [SECTION] the purchase button and the edge arrow -----------------------------------------

TEST_P(GameScreenLooksTest, ThePurchaseButtonPressesAndClicksLikeEveryOtherButton) {
    Data().SetMoney(1e9);
    w.h.RunFrames(1);
    // What one press and release of a card looks and sounds like.
    const auto press = [this](const std::string& path) {
        const Vector2 at = *w.h.ScreenPointOf(path);
        w.h.TouchDown(at);
        w.h.RunFrames(1);
        const float pressed = w.h.Find(path)->GetTransform().LocalScale().x;
        const std::size_t before = shelltest::Voices(*w.backend).size();
        w.h.TouchUp(at);
        w.h.RunFrames(1);
        const auto voices = shelltest::Voices(*w.backend);
        EXPECT_GT(voices.size(), before) << path << " made no sound";
        const engine::SilentAudioBackend::VoiceState* sound =
            voices.size() > before ? voices[before] : nullptr;
        return std::make_pair(pressed, sound != nullptr ? std::optional(*sound) : std::nullopt);
    };
    const auto [cardScale, cardSound] =
        press("UpgradeCanvas/SafeArea/UpgradeBar/CostUpgradeButton/Button");
    ASSERT_TRUE(cardSound.has_value());
    EXPECT_FLOAT_EQ(cardScale, 0.95f);

    StationMetro* offer = Stations().NextToBuyStation();
    ASSERT_NE(offer, nullptr);
    const auto [buyScale, buySound] = press("MapCanvas/BuyStationButton/Button");
    EXPECT_TRUE(offer->IsActive) << "the press bought nothing";
    EXPECT_FLOAT_EQ(buyScale, cardScale);
    ASSERT_TRUE(buySound.has_value());
    EXPECT_EQ(buySound->buffer, cardSound->buffer) << "another sound than the cards' click";
    EXPECT_FLOAT_EQ(buySound->settings.gain, cardSound->settings.gain);
}

TEST_P(GameScreenLooksTest, TheEdgeArrowPointsAtTheStationOnOffer) {
    Play(4);  // enough open points for the arrow to follow the station
    StationMetro* offer = Stations().NextToBuyStation();
    ASSERT_NE(offer, nullptr);
    engine::Camera* camera = engine::Camera::Main(w.Rt());
    auto* zoom = camera->GetComponent<engine::PinchZoomCamera>();
    zoom->SetZoom(
        zoom->MinZoom());  // close in, so the level's bounds let the station go out of view
    const engine::Vector3 station = offer->GetTransform().Position();
    struct Pan {
        const char* what;
        engine::Vector3 away;  ///< from the station to the camera, map units
    };
    for (const Pan& pan : {Pan{"station to the left", {14.0f, 0.0f, 0.0f}},
                           Pan{"station above", {0.0f, -14.0f, 0.0f}},
                           Pan{"station down right", {-9.0f, 9.0f, 0.0f}}}) {
        SCOPED_TRACE(pan.what);
        camera->GetTransform().SetPosition(station + pan.away);
        w.h.RunFrames(1);
        const RenderList& list = Draw();
        const auto arrow = std::find_if(list.Items().begin(), list.Items().end(), [](auto& item) {
            return item.shape == engine::RenderShape::Triangle;
        });
        ASSERT_NE(arrow, list.Items().end()) << "no arrow drawn";
        // A triangle is drawn apex up, turned counter-clockwise by its rotation.
        const float r = arrow->rotation * engine::kDegToRad;
        const Vector2 apex{-std::sin(r), std::cos(r)};
        const Vector2 to = list.WorldToPixel(station.XY()) - list.WorldToPixel(arrow->position);
        const float cosine = (apex.x * to.x + apex.y * to.y) / std::hypot(to.x, to.y);
        EXPECT_GT(cosine, 0.9f) << "the arrow points " << arrow->rotation << " degrees";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScreenLooksTest,
                         ::testing::ValuesIn(shelltest::kDesktopAndPhone), shelltest::ShapeName);

}  // namespace
}  // namespace game
