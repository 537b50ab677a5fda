#include "game/economy/UpgradeScene.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/CostUpgradeButton.h"
#include "game/economy/MetroUpgradeButton.h"
#include "game/economy/OfflineRewardUpgradeButton.h"
#include "game/economy/SpeedUpgradeButton.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector2;

// Every size and colour of the upgrade controls, canvas units of the 1080 × 1920 reference screen.
struct Layout {
    /// Over the map's controls, under the header canvas (which carries the tuning panel) and the
    /// shell's popups.
    static constexpr int kCanvasSorting = -5;

    // Colours shared by both controls: a flat, restrained palette.
    static constexpr Color kEnough{0.16f, 0.62f, 0.34f, 1.0f};
    static constexpr Color kNotEnough{0.42f, 0.45f, 0.52f, 1.0f};
    static constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kDarkText{0.12f, 0.13f, 0.17f, 1.0f};
    static constexpr Color kMutedText{0.45f, 0.47f, 0.52f, 1.0f};
    static constexpr Color kGold{1.0f, 0.8f, 0.22f, 1.0f};
    static constexpr Color kFooter{0.0f, 0.0f, 0.0f, 0.22f};
    static constexpr float kCorner = 28.0f;

    // The bar of global upgrade buttons along the bottom of the safe area.
    static constexpr float kBarMargin = 18.0f;
    static constexpr Vector2 kCardSize{246.0f, 290.0f};
    static constexpr float kCardGap = 16.0f;
    static constexpr float kTitleY = 110.0f;
    static constexpr float kIconY = 42.0f;
    static constexpr float kProgressY = -28.0f;
    static constexpr float kFooterY = -96.0f;
    static constexpr Vector2 kFooterSize{230.0f, 68.0f};
    static constexpr float kTitleFont = 32.0f;
    static constexpr float kProgressFont = 42.0f;
    static constexpr float kMaxFont = 40.0f;
    // The price pill: a coin at its left end and the price in the rest of it; the widest price
    // the money format writes ("888.88M") fits at this size.
    static constexpr float kCoin = 34.0f;
    static constexpr float kCoinX = -88.0f;
    static constexpr float kPriceFont = 36.0f;
    static constexpr Vector2 kPriceSize{172.0f, 56.0f};
    static constexpr float kPriceX = kCoinX + kCoin * 0.5f + 4.0f + kPriceSize.x * 0.5f;

    // The station panel: its body hangs above the station; the touch area reaches below the
    // station so the tap that opened it and taps on the station itself stay inside.
    static constexpr Vector2 kPanelSize{640.0f, 470.0f};
    static constexpr float kBelowStation = 90.0f;
    static constexpr float kAboveStation = 60.0f;  ///< gap between station and the body
    static constexpr Color kPanel{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float kPanelCorner = 36.0f;
    static constexpr Color kShadow{0.1f, 0.11f, 0.15f, 0.22f};
    static constexpr float kShadowDrop = 10.0f;
    static constexpr float kEdgeMargin = 16.0f;  ///< the panel stays this far inside the screen
    static constexpr Vector2 kTabSize{300.0f, 96.0f};
    static constexpr Color kTabActive{0.2f, 0.22f, 0.28f, 1.0f};
    static constexpr Color kTabInactive{0.87f, 0.86f, 0.83f, 1.0f};
    static constexpr Color kTabIconActive{1.0f, 0.8f, 0.22f, 1.0f};
    static constexpr Color kTabIconInactive{0.55f, 0.57f, 0.62f, 1.0f};
    static constexpr float kTabFont = 34.0f;
    static constexpr float kLevelFont = 42.0f;
    static constexpr Vector2 kActionSize{440.0f, 130.0f};
    static constexpr float kActionCaptionFont = 30.0f;
    static constexpr float kActionPriceFont = 48.0f;
    static constexpr Vector2 kContentSize{600.0f, 320.0f};
    static constexpr Color kLocked{1.0f, 1.0f, 1.0f, 1.0f};  ///< opaque: hides what it locks
    static constexpr Color kLockDetail{0.3f, 0.32f, 0.37f, 1.0f};
    static constexpr float kLockFont = 36.0f;
    static constexpr float kLockDetailFont = 30.0f;
};

/// Builds the controls; one per Install.
class Builder {
public:
    Builder(engine::Runtime& rt, const UpgradeSceneOptions& options) : rt_(rt), options_(options) {}

    engine::GameObject* Object(const char* name, engine::GameObject& parent, Vector2 position,
                               Vector2 size, Vector2 anchor = {0.5f, 0.5f}) {
        engine::GameObject* o = rt_.CreateObject(name, &parent);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->pivot = anchor;
        rect->sizeDelta = size;
        rect->SetAnchoredPosition(position);
        return o;
    }

    engine::Image* Shape(const char* name, engine::GameObject& parent, Vector2 position,
                         Vector2 size, Color color,
                         engine::SpriteShape shape = engine::SpriteShape::RoundedRectangle,
                         float corner = Layout::kCorner) {
        auto* image = Object(name, parent, position, size)->AddComponent<engine::Image>();
        image->shape = shape;
        image->cornerRadius = corner;
        image->color = color;
        image->raycastTarget = false;
        return image;
    }

    engine::TextLabel* Text(const char* name, engine::GameObject& parent, Vector2 position,
                            Vector2 size, float font, Color color, const std::string& text = {}) {
        auto* label = Object(name, parent, position, size)->AddComponent<engine::TextLabel>();
        label->fontSize = font;
        label->color = color;
        label->text = text;
        return label;
    }

    /// A control: an image that takes touches and the button component of `options`.
    engine::Button* Control(engine::GameObject& object, Color color,
                            engine::SpriteShape shape = engine::SpriteShape::RoundedRectangle) {
        auto* image = object.AddComponent<engine::Image>();
        image->shape = shape;
        image->cornerRadius = Layout::kCorner;
        image->color = color;
        return options_.addButton ? options_.addButton(object)
                                  : object.AddComponent<engine::Button>();
    }

    /// The place of a rewarded-ad alternative, kept in the layout and hidden until the rewards
    /// side fills it.
    void RewardedSlot(engine::GameObject& parent, Vector2 position, Vector2 size) {
        Object("Rewarded", parent, position, size)->SetActive(false);
    }

    engine::Runtime& rt_;
    const UpgradeSceneOptions& options_;
};

// ---- global upgrade buttons ---------------------------------------------------------------------

struct Card {
    engine::GameObject* button = nullptr;
    engine::GameObject* footer = nullptr;
    engine::GameObject* coin = nullptr;
    engine::TextLabel* price = nullptr;
    engine::TextLabel* progress = nullptr;
    engine::GameObject* title = nullptr;
};

/// One button of the bar: background, title, icon area, caption and a price footer with a coin.
template <class T>
T* BuildCard(Builder& b, engine::GameObject& bar, int index, const char* name, const char* title,
             Card& card) {
    const float step = Layout::kCardSize.x + Layout::kCardGap;
    const float x = (static_cast<float>(index) - 1.5f) * step;
    engine::GameObject* root = b.Object(name, bar, {x, 0.0f}, Layout::kCardSize);
    auto* component = root->AddComponent<T>();
    b.RewardedSlot(*root, {0.0f, Layout::kCardSize.y}, {Layout::kCardSize.x, 90.0f});

    card.button = b.Object("Button", *root, {0.0f, 0.0f}, Layout::kCardSize);
    component->_button = b.Control(*card.button, Layout::kNotEnough);
    component->_buttonImage = card.button->GetComponent<engine::Image>();
    component->_enoughMoney = Layout::kEnough;
    component->_notEnoughMoney = Layout::kNotEnough;

    card.title = &b.Text("Title", *card.button, {0.0f, Layout::kTitleY}, {230.0f, 46.0f},
                         Layout::kTitleFont, Layout::kText, title)
                      ->GetGameObject();
    card.progress = b.Text("Progress", *card.button, {0.0f, Layout::kProgressY}, {230.0f, 54.0f},
                           Layout::kProgressFont, Layout::kText);
    card.footer = b.Object("Footer", *card.button, {0.0f, Layout::kFooterY}, Layout::kFooterSize);
    auto* back = card.footer->AddComponent<engine::Image>();
    back->shape = engine::SpriteShape::RoundedRectangle;
    back->cornerRadius = Layout::kFooterSize.y / 2.0f;
    back->color = Layout::kFooter;
    back->raycastTarget = false;
    card.coin = &b.Shape("Coin", *card.footer, {Layout::kCoinX, 0.0f},
                         {Layout::kCoin, Layout::kCoin}, Layout::kGold, engine::SpriteShape::Circle)
                     ->GetGameObject();
    card.price = b.Text("Price", *card.footer, {Layout::kPriceX, 0.0f}, Layout::kPriceSize,
                        Layout::kPriceFont, Layout::kText);
    return component;
}

engine::GameObject& Icon(Builder& b, Card& card) {
    return *b.Object("Icon", *card.button, {0.0f, Layout::kIconY}, {90.0f, 90.0f});
}

void BuildCost(Builder& b, engine::GameObject& bar) {
    Card card;
    auto* c = BuildCard<CostUpgradeButton>(b, bar, 0, "CostUpgradeButton", "Income", card);
    engine::GameObject& icon = Icon(b, card);
    b.Shape("Coin", icon, {0.0f, 0.0f}, {76.0f, 76.0f}, Layout::kGold, engine::SpriteShape::Circle);
    b.Text("Sign", icon, {0.0f, 0.0f}, {76.0f, 76.0f}, 50.0f, Layout::kDarkText, "$");
    c->_costProgress = card.progress;
    c->_costPriceUpdate = card.price;
}

void BuildMetro(Builder& b, engine::GameObject& bar) {
    Card card;
    auto* m = BuildCard<MetroUpgradeButton>(b, bar, 1, "MetroUpgradeButton", "Seats", card);
    engine::GameObject& icon = Icon(b, card);
    for (int i = 0; i < 4; ++i) {
        const Vector2 at{(i % 2 == 0 ? -20.0f : 20.0f), (i < 2 ? 20.0f : -20.0f)};
        b.Shape("Seat", icon, at, {32.0f, 32.0f}, Layout::kText, engine::SpriteShape::Circle);
    }
    m->_metroTitle = card.title;
    m->_metroProgress = card.progress;
    m->_metroPriceUpdate = card.price;
    m->_metroEvolve = &b.Text("Evolve", *card.button, {0.0f, Layout::kTitleY}, {230.0f, 46.0f},
                              Layout::kTitleFont, Layout::kGold, "Evolve!")
                           ->GetGameObject();
    m->_metroEvolveEffect = &b.Shape("EvolveEffect", *card.button, {0.0f, 0.0f},
                                     {Layout::kCardSize.x - 8.0f, Layout::kCardSize.y - 8.0f},
                                     Layout::kGold, engine::SpriteShape::Ring)
                                 ->GetGameObject();
    m->_metroEvolve->SetActive(false);
    m->_metroEvolveEffect->SetActive(false);
}

void BuildOffline(Builder& b, engine::GameObject& bar) {
    Card card;
    auto* o = BuildCard<OfflineRewardUpgradeButton>(b, bar, 2, "OfflineRewardUpgradeButton",
                                                    "Offline", card);
    engine::GameObject& icon = Icon(b, card);
    auto* face = b.Shape("Face", icon, {0.0f, 0.0f}, {78.0f, 78.0f}, Layout::kText,
                         engine::SpriteShape::Ring);
    face->outlineWidth = 8.0f;
    b.Shape("Hour", icon, {0.0f, 12.0f}, {8.0f, 28.0f}, Layout::kText,
            engine::SpriteShape::Rectangle);
    b.Shape("Minute", icon, {10.0f, 0.0f}, {24.0f, 8.0f}, Layout::kText,
            engine::SpriteShape::Rectangle);
    o->_offlineLevel = card.progress;
    o->_offlinePriceUpdate = card.price;
    o->_offlineMoneyFooter = card.footer;
    o->_offlineLevelMax = b.Text("Max", *card.button, {0.0f, Layout::kFooterY}, Layout::kFooterSize,
                                 Layout::kMaxFont, Layout::kGold, "MAX");
    o->_offlineLevelMax->GetGameObject().SetActive(false);
}

void BuildSpeed(Builder& b, engine::GameObject& bar) {
    Card card;
    auto* s = BuildCard<SpeedUpgradeButton>(b, bar, 3, "SpeedUpgradeButton", "Speed", card);
    engine::GameObject& icon = Icon(b, card);
    for (int i = 0; i < 3; ++i) {
        const float width = 70.0f - 18.0f * static_cast<float>(i);
        b.Shape("Line", icon, {(70.0f - width) / 2.0f, 24.0f - 24.0f * static_cast<float>(i)},
                {width, 12.0f}, Layout::kText, engine::SpriteShape::RoundedRectangle, 6.0f);
    }
    s->_speedProgress = card.progress;
    s->_speedPriceUpdate = card.price;
    s->_speedPriceIcon = card.coin;
    s->_speedMax = &b.Text("Max", *card.button, {0.0f, Layout::kFooterY}, Layout::kFooterSize,
                           Layout::kMaxFont, Layout::kGold, "MAX")
                        ->GetGameObject();
    s->_speedMax->SetActive(false);
}

void BuildBar(Builder& b, engine::GameObject& safeArea) {
    engine::GameObject* bar = b.Object(UpgradeScene::kBar, safeArea, {0.0f, Layout::kBarMargin},
                                       {0.0f, Layout::kCardSize.y}, {0.5f, 0.0f});
    auto* rect = bar->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});  // the safe area's width, at its bottom
    rect->SetAnchoredPosition({0.0f, Layout::kBarMargin});
    BuildCost(b, *bar);
    BuildMetro(b, *bar);
    BuildOffline(b, *bar);
    BuildSpeed(b, *bar);
}

// ---- station upgrade panel ----------------------------------------------------------------------

/// A tab header: a touch area with a selected and an unselected look, each with its caption,
/// and the icon tinted by the selection.
engine::Button* BuildTab(Builder& b, engine::GameObject& body, const char* name, float x,
                         const char* caption, engine::GameObject*& active,
                         engine::GameObject*& inactive, engine::Image*& icon) {
    const float y = Layout::kPanelSize.y / 2.0f - Layout::kTabSize.y / 2.0f - 14.0f;
    engine::GameObject* tab = b.Object(name, body, {x, y}, Layout::kTabSize);
    engine::Button* button = b.Control(*tab, engine::Color::Clear());
    active = &b.Shape("Active", *tab, {0.0f, 0.0f}, Layout::kTabSize, Layout::kTabActive)
                  ->GetGameObject();
    b.Text("Caption", *active, {28.0f, 0.0f}, {220.0f, 80.0f}, Layout::kTabFont, Layout::kText,
           caption);
    inactive = &b.Shape("Inactive", *tab, {0.0f, 0.0f}, Layout::kTabSize, Layout::kTabInactive)
                    ->GetGameObject();
    b.Text("Caption", *inactive, {28.0f, 0.0f}, {220.0f, 80.0f}, Layout::kTabFont,
           Layout::kMutedText, caption);
    icon = b.Shape("Icon", *tab, {-110.0f, 0.0f}, {40.0f, 40.0f}, Layout::kTabIconActive,
                   engine::SpriteShape::Circle);
    return button;
}

/// An action button with a caption over its price.
engine::Button* BuildAction(Builder& b, engine::GameObject& parent, const char* name,
                            Vector2 position, const char* caption, engine::TextLabel*& price) {
    engine::GameObject* o = b.Object(name, parent, position, Layout::kActionSize);
    engine::Button* button = b.Control(*o, Layout::kNotEnough);
    b.Text("Caption", *o, {0.0f, 34.0f}, {400.0f, 44.0f}, Layout::kActionCaptionFont, Layout::kText,
           caption);
    price = b.Text("Price", *o, {0.0f, -18.0f}, {400.0f, 64.0f}, Layout::kActionPriceFont,
                   Layout::kText);
    return button;
}

engine::GameObject* MaxBadge(Builder& b, engine::GameObject& parent, Vector2 position) {
    engine::GameObject* badge =
        &b.Shape("Max", parent, position, Layout::kActionSize, Layout::kGold)->GetGameObject();
    b.Text("Caption", *badge, {0.0f, 0.0f}, Layout::kActionSize, Layout::kActionPriceFont,
           Layout::kDarkText, "MAX");
    return badge;
}

/// The seats level, as the Seats card counts it, from which station upgrades and trains open.
int UnlockSeatsLevel() {
    constexpr int kSearched = 1000;  // the game's rule opens them within the first stage
    int metroLevel = 0;
    while (!GameData::EvolvedAt(metroLevel) && metroLevel < kSearched) {
        ++metroLevel;
    }
    return GameData::SeatsFor(metroLevel);
}

/// A lock over a tab's content, opaque so nothing of the content shows through; it swallows
/// presses. A padlock, what to do, and what it takes.
engine::GameObject* LockOverlay(Builder& b, engine::GameObject& content, const char* text,
                                const std::string& detail) {
    engine::GameObject* lock = b.Object("Locked", content, {0.0f, 0.0f}, Layout::kContentSize);
    auto* image = lock->AddComponent<engine::Image>();
    image->shape = engine::SpriteShape::RoundedRectangle;
    image->cornerRadius = Layout::kCorner;
    image->color = Layout::kLocked;
    engine::GameObject& padlock = *b.Object("Padlock", *lock, {0.0f, 100.0f}, {80.0f, 90.0f});
    auto* shackle = b.Shape("Shackle", padlock, {0.0f, 16.0f}, {48.0f, 56.0f}, Layout::kDarkText,
                            engine::SpriteShape::Ring);
    shackle->outlineWidth = 9.0f;
    b.Shape("Case", padlock, {0.0f, -18.0f}, {70.0f, 52.0f}, Layout::kDarkText,
            engine::SpriteShape::RoundedRectangle, 10.0f);
    b.Text("Text", *lock, {0.0f, 5.0f}, {560.0f, 96.0f}, Layout::kLockFont, Layout::kDarkText,
           text);  // two lines at most
    b.Text("Detail", *lock, {0.0f, -95.0f}, {560.0f, 50.0f}, Layout::kLockDetailFont,
           Layout::kLockDetail, detail);
    return lock;
}

constexpr float kContentY = -50.0f;  ///< content centre below the tabs, body units
constexpr float kLevelY = 110.0f;    ///< level caption, content units
constexpr float kActionY = -40.0f;   ///< action button, content units

void BuildPassengerContent(Builder& b, engine::GameObject& body, StationUpgradeUI& ui) {
    engine::GameObject* content =
        b.Object("PassengerContent", body, {0.0f, kContentY}, Layout::kContentSize);
    ui._passengerTabContent = content;
    ui._stationLevel = b.Text("StationLevel", *content, {0.0f, kLevelY}, {560.0f, 60.0f},
                              Layout::kLevelFont, Layout::kDarkText);
    ui._upgradePassengers =
        BuildAction(b, *content, "Upgrade", {0.0f, kActionY}, "Upgrade", ui._passengerUpgradePrice);
    b.RewardedSlot(*content, {0.0f, kActionY - 100.0f}, {440.0f, 70.0f});
    ui._passengerMax = MaxBadge(b, *content, {0.0f, kActionY});
    ui._passengersLocked =
        LockOverlay(b, *content, "Evolve the seats to unlock",
                    "Unlocks at seats level " + std::to_string(UnlockSeatsLevel()));
}

void BuildTrainContent(Builder& b, engine::GameObject& body, StationUpgradeUI& ui) {
    engine::GameObject* content =
        b.Object("TrainContent", body, {0.0f, kContentY}, Layout::kContentSize);
    ui._trainTabContent = content;
    ui._trainLevel = b.Text("TrainLevel", *content, {0.0f, kLevelY}, {560.0f, 60.0f},
                            Layout::kLevelFont, Layout::kDarkText);

    ui._trainBuyContent = b.Object("Buy", *content, {0.0f, 0.0f}, Layout::kContentSize);
    ui._buyTrain = BuildAction(b, *ui._trainBuyContent, "Button", {0.0f, kActionY}, "Buy train",
                               ui._trainBuyPrice);

    ui._trainUpgradeContent = b.Object("Upgrade", *content, {0.0f, 0.0f}, Layout::kContentSize);
    ui._upgradeTrain = BuildAction(b, *ui._trainUpgradeContent, "Button", {0.0f, kActionY},
                                   "Upgrade train", ui._trainUpgradePrice);
    b.RewardedSlot(*ui._trainUpgradeContent, {0.0f, kActionY - 100.0f}, {440.0f, 70.0f});
    ui._trainMax = MaxBadge(b, *ui._trainUpgradeContent, {0.0f, kActionY});
    ui._trainLocked =
        LockOverlay(b, *content, "Evolve the seats and upgrade the station",
                    "Seats level " + std::to_string(UnlockSeatsLevel()) + ", then station level 1");
}

void BuildPanel(Builder& b, engine::GameObject& canvas) {
    const Vector2 size{Layout::kPanelSize.x,
                       Layout::kPanelSize.y + Layout::kAboveStation + Layout::kBelowStation};
    engine::GameObject* root = b.Object(UpgradeScene::kPanel, canvas, {0.0f, 0.0f}, size);
    root->SetActive(false);  // its Awake binds the controls built below, then hides it
    auto* rect = root->GetComponent<engine::RectTransform>();
    rect->pivot = {0.5f, Layout::kBelowStation / size.y};  // the station sits at the pivot
    auto* ui = root->AddComponent<StationUpgradeUI>();
    ui->_clickRect = rect;
    ui->_enoughMoney = Layout::kEnough;
    ui->_notEnoughMoney = Layout::kNotEnough;
    ui->_activeTabColor = Layout::kTabIconActive;
    ui->_inactiveTabColor = Layout::kTabIconInactive;

    // The body (with its shadow) hangs from the top of the touch area; the panel turns it to
    // the bottom, below the station, where there is no room above.
    engine::GameObject* body =
        b.Object("Body", *root, {0.0f, 0.0f}, Layout::kPanelSize, {0.5f, 1.0f});
    ui->_body = body->GetComponent<engine::RectTransform>();
    b.Shape("Shadow", *body, {0.0f, -Layout::kShadowDrop}, Layout::kPanelSize, Layout::kShadow,
            engine::SpriteShape::RoundedRectangle, Layout::kPanelCorner);
    b.Shape("Back", *body, {0.0f, 0.0f}, Layout::kPanelSize, Layout::kPanel,
            engine::SpriteShape::RoundedRectangle, Layout::kPanelCorner)
        ->raycastTarget = true;  // a press on the panel never reaches the map
    auto* marker = b.Shape("Marker", *root, {0.0f, 0.0f}, {150.0f, 150.0f}, Layout::kTabActive,
                           engine::SpriteShape::Ring);
    marker->outlineWidth = 8.0f;
    ui->_stationMarker = marker->GetRectTransform();
    ui->_stationMarker->SetAnchors({0.5f, rect->pivot.y}, {0.5f, rect->pivot.y});
    ui->_edgeMargin = Layout::kEdgeMargin;

    const float tabX = Layout::kTabSize.x / 2.0f + 6.0f;
    ui->_passengerTab =
        BuildTab(b, *body, "PassengerTab", -tabX, "Station", ui->_passengerTabActive,
                 ui->_passengerTabInactive, ui->_passengerTabIcon);
    ui->_trainTab = BuildTab(b, *body, "TrainTab", tabX, "Train", ui->_trainTabActive,
                             ui->_trainTabInactive, ui->_trainTabIcon);
    BuildPassengerContent(b, *body, *ui);
    BuildTrainContent(b, *body, *ui);
    root->SetActive(true);
}

}  // namespace

void UpgradeScene::Install(engine::Runtime& rt, GameManager& manager,
                           const UpgradeSceneOptions& options) {
    engine::GameObject* canvasObject = rt.CreateObject(kCanvas);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = Layout::kCanvasSorting;

    Builder builder(rt, options);
    BuildPanel(builder, *canvasObject);
    engine::RectTransform& safeArea = canvas->SafeAreaRect();
    BuildBar(builder, safeArea.GetGameObject());

    auto previous = manager.hooks.showStationUpgrade;
    manager.hooks.showStationUpgrade = [previous](StationMetro& station) {
        if (previous) {
            previous(station);
        }
        StationUpgradeUI::Show(station);
    };
}

}  // namespace game
