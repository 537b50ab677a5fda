// Sections: global upgrade cards (one builder per card) · station upgrade panel (tabs, actions,
// locks, the panel) · installation.
#include "game/economy/UpgradeScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CostUpgradeButton.h"
#include "game/economy/MetroUpgradeButton.h"
#include "game/economy/OfflineRewardUpgradeButton.h"
#include "game/economy/SpeedUpgradeButton.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

using engine::SpriteShape;
using engine::Vector2;
using CardLayout = ScreenLayout::Cards;
using Icons = ScreenLayout::CardIcons;
using PanelLayout = ScreenLayout::StationPanel;

/// The place of a rewarded-ad alternative, hidden; the rewards side makes it a rewarded-ad
/// button and binds its reward.
engine::GameObject* RewardedSlot(const UiKit& kit, engine::GameObject& parent, const Place& place) {
    engine::GameObject& slot = kit.Object("Rewarded", parent, place);
    slot.SetActive(false);
    return &slot;
}

// ---- global upgrade cards -------------------------------------------------------------------

struct Card {
    // Parent of the title, caption, pill and icon box. The rewarded slot is its sibling under the
    // card's root, not its child.
    engine::GameObject* button = nullptr;
    PricePill pill;
    engine::TextLabel* progress = nullptr;
    engine::GameObject* title = nullptr;
    engine::GameObject* icon = nullptr;  ///< the box the card's picture is drawn in
};

/// One card of the bar: a button with a title, an icon box, a caption and a price pill.
template <class T>
T* BuildCard(const UiKit& kit, engine::GameObject& bar, int index, const char* name,
             const char* title, Card& card) {
    const float step = CardLayout::kSize.x + CardLayout::kGap;
    // Centres four cards on the bar: indexes 0 to 3 give -1.5, -0.5, 0.5 and 1.5 steps. Another
    // number of cards needs another offset than 1.5.
    const float x = (static_cast<float>(index) - 1.5f) * step;
    engine::GameObject& root =
        kit.Object(name, bar, {.position = {x, 0.0f}, .size = CardLayout::kSize});
    // The component sits on the card's root while the pressable button is a child, so the two are
    // linked through the fields below.
    auto* component = root.AddComponent<T>();
    component->_rewardedAdButton = RewardedSlot(kit, root, CardLayout::kRewarded);

    card.button = &kit.Object("Button", root, {.size = CardLayout::kSize});
    // Starts in the unaffordable colour; the component's own tint replaces it once creation has
    // found the game data.
    const KitButton button = kit.CardButton(*card.button, Palette::kNotAffordable);
    component->_button = button.button;
    component->_buttonImage = button.image;
    component->_enoughMoney = Palette::kAffordable;
    component->_notEnoughMoney = Palette::kNotAffordable;

    card.title = &kit.Text("Title", *card.button, CardLayout::kTitle,
                           {.font = CardLayout::kTitleFont}, title)
                      .GetGameObject();
    // Created without text. Each builder hands this label to its component under that component's
    // own field name.
    card.progress = &kit.Text("Progress", *card.button, CardLayout::kProgress,
                              {.font = CardLayout::kProgressFont});
    card.pill = kit.Pill("Footer", *card.button, CardLayout::kPill);
    // Only an empty box; the builder that called draws its picture inside, so picture positions
    // are relative to the box.
    card.icon = &kit.Object("Icon", *card.button, CardLayout::kIcon);
    return component;
}

/// The "MAX" in place of a card's price pill.
engine::TextLabel& MaxText(const UiKit& kit, const Card& card) {
    // Takes the same place as the price pill, so the two are alternatives. The builders that use
    // it hide it at once and leave the pill showing.
    return kit.Text("Max", *card.button, CardLayout::kPill,
                    {.font = CardLayout::kMaxFont, .color = Palette::kGold}, "MAX");
}

// Returns the concrete type, as BuildMetro does, because UpgradeParts exposes these two cards
// individually as well as in the array of all four.
CostUpgradeButton* BuildCost(const UiKit& kit, engine::GameObject& bar) {
    Card card;
    auto* c = BuildCard<CostUpgradeButton>(kit, bar, 0, "CostUpgradeButton", "Income", card);
    kit.Icon("Coin", *card.icon, Icons::kCoin,
             {.color = Palette::kGold, .shape = SpriteShape::Circle});
    kit.Text("Sign", *card.icon, Icons::kCoin, {.font = Icons::kSignFont, .color = Palette::kInk},
             "$");
    c->_costProgress = card.progress;
    c->_costPriceUpdate = card.pill.price;
    return c;
}

MetroUpgradeButton* BuildMetro(const UiKit& kit, engine::GameObject& bar) {
    Card card;
    auto* m = BuildCard<MetroUpgradeButton>(kit, bar, 1, "MetroUpgradeButton", "Seats", card);
    for (int i = 0; i < 4; ++i) {
        const float spread = Icons::kSeatSpread;
        // Lays the seats out as a two by two grid: even i is left and odd is right, the first two
        // are above and the last two below. With a spread of 10, i = 0 lands at (-10, 10) and i =
        // 3 at (10, -10).
        const Vector2 at{(i % 2 == 0 ? -spread : spread), (i < 2 ? spread : -spread)};
        kit.Icon("Seat", *card.icon, {.position = at, .size = Icons::kSeat},
                 {.shape = SpriteShape::Circle});
    }
    m->_metroTitle = card.title;
    m->_metroProgress = card.progress;
    m->_metroPriceUpdate = card.pill.price;
    // Shares the title's place, which is why the title object is handed over too: the component
    // needs both to show one instead of the other.
    m->_metroEvolve =
        &kit.Text("Evolve", *card.button, CardLayout::kTitle,
                  {.font = CardLayout::kTitleFont, .color = Palette::kGold}, "Evolve!")
             .GetGameObject();
    m->_metroEvolveEffect = &kit.Icon("EvolveEffect", *card.button, CardLayout::kEvolveRing,
                                      {.color = Palette::kGold, .shape = SpriteShape::Ring})
                                 .GetGameObject();
    // A new card starts in its ordinary state, with the title visible and both evolve objects
    // hidden.
    m->_metroEvolve->SetActive(false);
    m->_metroEvolveEffect->SetActive(false);
    return m;
}

UpgradeButton* BuildOffline(const UiKit& kit, engine::GameObject& bar) {
    Card card;
    auto* o = BuildCard<OfflineRewardUpgradeButton>(kit, bar, 2, "OfflineRewardUpgradeButton",
                                                    "Offline", card);
    kit.Icon("Face", *card.icon, Icons::kClockFace, {.shape = SpriteShape::Ring}).outlineWidth =
        Icons::kClockRim;
    kit.Icon("Hour", *card.icon, Icons::kHourHand, {.shape = SpriteShape::Rectangle});
    kit.Icon("Minute", *card.icon, Icons::kMinuteHand, {.shape = SpriteShape::Rectangle});
    o->_offlineLevel = card.progress;
    o->_offlinePriceUpdate = card.pill.price;
    // The whole pill is handed over along with the MAX label, so the component can swap price and
    // coin together for the text.
    o->_offlineMoneyFooter = card.pill.pill;
    o->_offlineLevelMax = &MaxText(kit, card);
    o->_offlineLevelMax->GetGameObject().SetActive(false);
    return o;
}

UpgradeButton* BuildSpeed(const UiKit& kit, engine::GameObject& bar) {
    Card card;
    auto* s = BuildCard<SpeedUpgradeButton>(kit, bar, 3, "SpeedUpgradeButton", "Speed", card);
    for (int i = 0; i < 3; ++i) {
        // Each line is shorter than the one above, and its centre moves right by half the lost
        // width, so the right ends stay aligned. With a width of 30 and 6 less per line, the
        // widths are 30, 24 and 18, the centres 0, 3 and 6, and every right end is at 15.
        const float width =
            Icons::kSpeedLineWidth - Icons::kSpeedLineShorter * static_cast<float>(i);
        const Vector2 at{(Icons::kSpeedLineWidth - width) / 2.0f,
                         Icons::kSpeedLineTop - Icons::kSpeedLineStep * static_cast<float>(i)};
        kit.Icon("Line", *card.icon, {.position = at, .size = {width, Icons::kSpeedLineHeight}},
                 {.corner = Icons::kSpeedLineCorner});
    }
    s->_speedProgress = card.progress;
    s->_speedPriceUpdate = card.pill.price;
    // Unlike the offline card, this one hands over the coin and the price label separately instead
    // of the pill that holds them.
    s->_speedPriceIcon = card.pill.coin;
    s->_speedMax = &MaxText(kit, card).GetGameObject();
    s->_speedMax->SetActive(false);
    return s;
}

// Fills the card members of parts and returns the bar's rectangle, which the caller stores as
// parts.cards.
engine::RectTransform& BuildBar(const UiKit& kit, engine::GameObject& safeArea,
                                UpgradeParts& parts) {
    engine::GameObject& bar = kit.Object(UpgradeScene::kBar, safeArea, CardLayout::kBar);
    parts.cost = BuildCost(kit, bar);
    parts.metro = BuildMetro(kit, bar);
    // The array order matches the index each builder passes to BuildCard, so position in the array
    // is position on the bar. Elements of a braced list are evaluated left to right, so the
    // offline card is also created before the speed card.
    parts.upgradeButtons = {parts.cost, parts.metro, BuildOffline(kit, bar), BuildSpeed(kit, bar)};
    return *bar.GetComponent<engine::RectTransform>();
}

// ---- station upgrade panel ------------------------------------------------------------------

/// An action button with a caption over its price.
engine::Button* BuildAction(const UiKit& kit, engine::GameObject& parent, const char* name,
                            const char* caption, engine::TextLabel*& price) {
    engine::GameObject& o = kit.Object(name, parent, PanelLayout::kAction);
    engine::Button* button = kit.CardButton(o, Palette::kNotAffordable).button;
    kit.Text("Caption", o, PanelLayout::kActionCaption, {.font = PanelLayout::kActionCaptionFont},
             caption);
    // Written through the reference parameter, so the caller's own label field is set by the same
    // call that returns the button.
    price =
        &kit.Text("Price", o, PanelLayout::kActionPrice, {.font = PanelLayout::kActionPriceFont});
    return button;
}

/// The "MAX" badge in place of an action at its maximum.
engine::GameObject* MaxBadge(const UiKit& kit, engine::GameObject& parent) {
    // Uses the action's own rectangle, so swapping the button for the badge does not shift the
    // layout.
    engine::GameObject& badge =
        kit.Icon("Max", parent, PanelLayout::kAction, {.color = Palette::kGold}).GetGameObject();
    kit.Text("Caption", badge, {.size = PanelLayout::kAction.size},
             {.font = PanelLayout::kActionPriceFont, .color = Palette::kInk}, "MAX");
    return &badge;
}

/// Below the action: where its rewarded-ad alternative goes.
engine::GameObject* ActionRewardedSlot(const UiKit& kit, engine::GameObject& parent) {
    return RewardedSlot(kit, parent, PanelLayout::kRewarded);
}

/// The seats level, as the Seats card counts it, from which station upgrades and trains open.
int UnlockSeatsLevel() {
    // Bounds the search, so the loop ends even if no level up to here counts as evolved; the seats
    // of the last level tried are returned then.
    constexpr int kSearched = 1000;  // the game's rule opens them within the first stage
    int metroLevel = 0;
    while (!GameData::EvolvedAt(metroLevel) && metroLevel < kSearched) {
        ++metroLevel;
    }
    // The search runs over metro levels, but players see seats, so the result is converted. If
    // level 10 were the first evolved one, the caption would show SeatsFor(10), not 10.
    return GameData::SeatsFor(metroLevel);
}

/// A lock over a tab's content, opaque so nothing of the content shows through; it swallows
/// presses. A padlock, what to do, and what it takes.
engine::GameObject* LockOverlay(const UiKit& kit, engine::GameObject& content, const char* text,
                                const std::string& detail) {
    using L = PanelLayout;
    engine::GameObject& lock = kit.Panel("Locked", content, {.size = L::kContent.size},
                                         Palette::kLockCover, ScreenLayout::kCorner)
                                   .GetGameObject();
    // Groups the two shapes of the padlock, so the shackle and case positions are relative to it
    // and the whole picture moves as one.
    engine::GameObject& padlock = kit.Object("Padlock", lock, L::kPadlock);
    kit.Icon("Shackle", padlock, L::kShackle, {.color = Palette::kInk, .shape = SpriteShape::Ring})
        .outlineWidth = L::kShackleWidth;
    kit.Icon("Case", padlock, L::kCase, {.color = Palette::kInk, .corner = L::kCaseCorner});
    kit.Text("Text", lock, L::kLockText, {.font = L::kLockFont, .color = Palette::kInk}, text);
    kit.Text("Detail", lock, L::kLockDetail,
             {.font = L::kLockDetailFont, .color = Palette::kLockDetail}, detail);
    return &lock;
}

// Both tabs' contents get the same place in the body, so changing tabs is a matter of which one is
// active.
engine::GameObject& Content(const UiKit& kit, engine::GameObject& body, const char* name) {
    return kit.Object(name, body, PanelLayout::kContent);
}

engine::TextLabel* LevelCaption(const UiKit& kit, engine::GameObject& content, const char* name) {
    return &kit.Text(name, content, PanelLayout::kLevel,
                     {.font = PanelLayout::kLevelFont, .color = Palette::kInk});
}

void BuildPassengerContent(const UiKit& kit, engine::GameObject& body, StationUpgradeUI& ui) {
    engine::GameObject& content = Content(kit, body, "PassengerContent");
    ui._passengerTabContent = &content;
    ui._stationLevel = LevelCaption(kit, content, "StationLevel");
    // Sets two fields: the returned button here and, through the last argument, the price label.
    ui._upgradePassengers =
        BuildAction(kit, content, "Upgrade", "Upgrade", ui._passengerUpgradePrice);
    ui._upgradePassengersRewarded = ActionRewardedSlot(kit, content);
    ui._passengerMax = MaxBadge(kit, content);
    // Built after the controls it has to cover. The level in the text comes from the game's own
    // rule, so it follows any change to that rule.
    ui._passengersLocked =
        LockOverlay(kit, content, "Evolve the seats to unlock",
                    "Unlocks at seats level " + std::to_string(UnlockSeatsLevel()));
}

void BuildTrainContent(const UiKit& kit, engine::GameObject& body, StationUpgradeUI& ui) {
    engine::GameObject& content = Content(kit, body, "TrainContent");
    ui._trainTabContent = &content;
    ui._trainLevel = LevelCaption(kit, content, "TrainLevel");

    // Buying and upgrading are separate groups of the full content size with their action in the
    // same place, so either can be shown whole. Only the upgrade group has a rewarded slot and a
    // MAX badge.
    ui._trainBuyContent = &kit.Object("Buy", content, {.size = PanelLayout::kContent.size});
    ui._buyTrain = BuildAction(kit, *ui._trainBuyContent, "Button", "Buy train", ui._trainBuyPrice);

    ui._trainUpgradeContent = &kit.Object("Upgrade", content, {.size = PanelLayout::kContent.size});
    ui._upgradeTrain = BuildAction(kit, *ui._trainUpgradeContent, "Button", "Upgrade train",
                                   ui._trainUpgradePrice);
    ui._upgradeTrainRewarded = ActionRewardedSlot(kit, *ui._trainUpgradeContent);
    ui._trainMax = MaxBadge(kit, *ui._trainUpgradeContent);
    // A child of the content rather than of either group, so one lock covers both buying and
    // upgrading.
    ui._trainLocked =
        LockOverlay(kit, content, "Evolve the seats and upgrade the station",
                    "Seats level " + std::to_string(UnlockSeatsLevel()) + ", then station level 1");
}

void BuildTabs(const UiKit& kit, engine::GameObject& body, StationUpgradeUI& ui) {
    using Tab = ScreenLayout::Tab;
    // Half a tab plus half the gap on each side of the middle: with tabs 200 wide and a gap of 20,
    // x is 110 and the tabs span -210 to -10 and 10 to 210.
    const float x = Tab::kSize.x / 2.0f + PanelLayout::kTabGap / 2.0f;
    // Measured from the body's centre so that the tab's upper edge lies kTabTopGap below the
    // body's top. A body 400 high, tabs 60 high and a gap of 10 give 200 - 30 - 10 = 160.
    const float y = PanelLayout::kBodySize.y / 2.0f - Tab::kSize.y / 2.0f - PanelLayout::kTabTopGap;
    const TabHandles passengers = kit.Tab("PassengerTab", body, {-x, y}, "Station");
    ui._passengerTab = passengers.button;
    ui._passengerTabActive = passengers.selected;
    ui._passengerTabInactive = passengers.unselected;
    ui._passengerTabIcon = passengers.icon;
    const TabHandles trains = kit.Tab("TrainTab", body, {x, y}, "Train");
    ui._trainTab = trains.button;
    ui._trainTabActive = trains.selected;
    ui._trainTabInactive = trains.unselected;
    ui._trainTabIcon = trains.icon;
}

StationUpgradeUI& BuildPanel(const UiKit& kit, engine::GameObject& canvas) {
    using L = PanelLayout;
    // The root is taller than the visible body: it also takes in the strips above and below the
    // station, and this whole area becomes the panel's click rectangle.
    const Vector2 size{L::kBodySize.x, L::kBodySize.y + L::kAboveStation + L::kBelowStation};
    // The pivot is a fraction of the height. With a body of 300, 60 above the station and 40
    // below, the height is 400 and the pivot 0.1: 40 units from the bottom, and 60 below the
    // body's lower edge.
    const Vector2 pivot{0.5f, L::kBelowStation / size.y};  // the station sits at the pivot
    engine::GameObject& root =
        kit.Object(UpgradeScene::kPanel, canvas, {.size = size, .pivot = pivot});
    root.SetActive(false);  // its Awake binds the controls built below, then hides it
    auto* ui = root.AddComponent<StationUpgradeUI>();
    ui->_clickRect = root.GetComponent<engine::RectTransform>();
    ui->_enoughMoney = Palette::kAffordable;
    ui->_notEnoughMoney = Palette::kNotAffordable;
    ui->_activeTabColor = Palette::kTabIconSelected;
    ui->_inactiveTabColor = Palette::kTabIconUnselected;

    // The body (with its shadow) hangs from the top of the touch area; the panel turns it to
    // the bottom, below the station, where there is no room above.
    engine::GameObject& body =
        kit.Object("Body", root, {.size = L::kBodySize, .anchor = {0.5f, 1.0f}});
    ui->_body = body.GetComponent<engine::RectTransform>();
    kit.Icon("Shadow", body, L::kShadow,
             {.color = Palette::kPanelShadow, .corner = ScreenLayout::kPanelCorner});
    // The panel's back takes touches: a press on the panel never reaches the map.
    kit.Panel("Back", body, {.size = L::kBodySize}, Palette::kStationPanel);
    engine::Image& marker = kit.Icon("Marker", root, L::kMarker,
                                     {.color = Palette::kTabSelected, .shape = SpriteShape::Ring});
    marker.outlineWidth = L::kMarkerRing;
    ui->_stationMarker = marker.GetRectTransform();
    // Both anchors are the same point at the pivot's height, so the marker stays on the station
    // and is not stretched with the root.
    ui->_stationMarker->SetAnchors({0.5f, pivot.y}, {0.5f, pivot.y});
    ui->_edgeMargin = L::kEdgeMargin;

    // The three builders fill the component's control fields, so they must all run before the root
    // is activated again.
    BuildTabs(kit, body, *ui);
    BuildPassengerContent(kit, body, *ui);
    BuildTrainContent(kit, body, *ui);
    // Activation lets Awake run. Any earlier and it would find the control fields still null.
    root.SetActive(true);
    return *ui;
}

}  // namespace

// ---- installation ---------------------------------------------------------------------------

UpgradeParts UpgradeScene::Install(const UiKit& kit, const MetroParts& metro) {
    engine::Canvas& canvas = kit.Canvas(kCanvas, ScreenLayout::Sorting::kUpgrades);
    UpgradeParts parts;
    // The panel hangs directly on the canvas, while the bar goes into the safe area and so keeps
    // clear of screen cutouts.
    parts.stationPanel = &BuildPanel(kit, canvas.GetGameObject());
    // BuildBar fills the cost, metro and upgradeButtons members through its last argument, while
    // its result sets only cards.
    parts.cards = &BuildBar(kit, canvas.SafeAreaRect().GetGameObject(), parts);
    // The handler captures nothing and goes through the static Show, so the hook holds no pointer
    // to the panel or the kit.
    metro.manager.hooks.showStationUpgrade.Connect(
        [](StationMetro& station) { StationUpgradeUI::Show(station); });
    return parts;
}

}  // namespace game
