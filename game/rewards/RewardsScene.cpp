// Sections: the rewarded-ad button · the economy's rewarded alternatives · popups (offline,
// bonus, continue, shop) · the row under the header (bonus offers, shop button) · the free
// upgrade card · controllers and connections · installation.
#include "game/rewards/RewardsScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/BuyStationButton.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/economy/StationsController.h"
#include "game/economy/UpgradeButton.h"
#include "game/metro/GameManager.h"
#include "game/progress/SaveAndLoad.h"
#include "game/rewards/BonusView.h"
#include "game/rewards/FreeUpgradeController.h"
#include "game/rewards/FreeableSoftShopItem.h"
#include "game/rewards/MoneyBonusController.h"
#include "game/rewards/MoneyBonusPopup.h"
#include "game/rewards/MoneyContinueBonusPopup.h"
#include "game/rewards/OfflineRewardPopup.h"
#include "game/rewards/RewardControllers.h"
#include "game/rewards/RewardedAdButton.h"
#include "game/rewards/ShopButton.h"
#include "game/rewards/ShopPopup.h"
#include "game/rewards/SpeedBonusController.h"
#include "game/rewards/SpeedBonusPopup.h"
#include "game/rewards/SpeedContinueBonusPopup.h"
#include "game/rewards/VipBonusController.h"
#include "game/rewards/VipBonusPopup.h"
#include "game/shell/CameraManager.h"
#include "game/shell/Popup.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

using engine::SpriteShape;
using engine::Vector2;
using AdLayout = ScreenLayout::AdButton;
using PopupLayout = ScreenLayout::Popup;
using RewardLayout = ScreenLayout::RewardPopup;
using RowLayout = ScreenLayout::OfferRow;

// Builds the reward part of the game scene in code: it lays out the interface objects, adds the
// components that run them and joins them to the rest of the game through hooks and events.
// Install is the entry point and runs the builders in dependency order: buttons go into the slots
// other parts left open, then the popups are made, then the bonus controllers that need those
// popups, then the free upgrade card and the camera and save connections. Builders hand raw
// pointers to one another, while callbacks that run later test a Ref or an instance first, since
// the target may be gone by then.
template <class T>
engine::Ref<T> RefTo(T* object) {
    return engine::Ref<T>(object);
}
// Given a pointer variable, both overloads match, and C++ prefers the `T*` one as the more
// specialised. So `RefTo(continuePopup)` refers to the popup and not to the local pointer
// variable, and a null pointer gives an empty Ref.
template <class T>
engine::Ref<T> RefTo(T& object) {
    return engine::Ref<T>(&object);
}

// ---- the rewarded-ad button -----------------------------------------------------------------

/// Makes `object` (laid out `size`) a rewarded-ad button: the advertisement's mark (a play
/// sign) or the loading mark (three dots) at its left end, `caption` in the rest.
RewardedAdButton& MakeRewarded(const UiKit& kit, engine::GameObject& object, Vector2 size,
                               const std::string& caption, const std::string& placement,
                               float font = AdLayout::kCaptionFont) {
    // The object may already exist, as the slots of the purchase button, the station panel and the
    // cards do, so the button is put on it instead of on a new child. The colour painted here
    // becomes the "ready" colour, because the button keeps the colour its image had at creation.
    auto& button = kit.CardButtonOf<RewardedAdButton>(object, Palette::kAdReady);
    button.m_Placement = placement;
    button.m_Inactive = Palette::kAdWaiting;
    // Both marks share this place at the middle of the left edge, so swapping one for the other as
    // readiness changes moves nothing else in the button.
    const Place mark{.position = {AdLayout::kMarkInset, 0.0f},
                     .size = AdLayout::kMarkSize,
                     .anchor = {0.0f, 0.5f}};
    engine::GameObject& ad = kit.Object("Ad", object, mark);
    UiKit::Paint(ad, {.shape = SpriteShape::Circle});
    engine::Image& play =
        kit.Icon("Play", ad, {.position = {2.0f, 0.0f}, .size = AdLayout::kMarkPlay},
                 {.color = Palette::kAdReady, .shape = SpriteShape::Triangle});
    play.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});  // pointing right
    engine::GameObject& loading = kit.Object("Loading", object, mark);
    // `i` runs over -1, 0 and 1, which puts the dots at minus one gap, the centre and plus one
    // gap: with a gap of 10 they sit at -10, 0 and 10.
    for (int i = -1; i <= 1; ++i) {
        kit.Icon("Dot", loading,
                 {.position = {AdLayout::kLoadingDotGap * static_cast<float>(i), 0.0f},
                  .size = {AdLayout::kLoadingDot, AdLayout::kLoadingDot}},
                 {.shape = SpriteShape::Circle});
    }
    // Agrees with the button's readiness, which starts as true: the advertisement's mark shows and
    // the loading mark does not until an update says otherwise.
    loading.SetActive(false);
    button.m_Ad = RefTo(ad);
    button.m_Loading = RefTo(loading);
    // An empty caption makes no label at all, which leaves room for a caller that adds its own
    // texts, as the offline popup does with ChoiceTexts.
    if (!caption.empty()) {
        // The label is narrower by the inset and moves right by half of it, so its right edge
        // stays on the button's edge and the whole inset is freed on the left for the mark. With a
        // width of 200 and an inset of 40 the label is 160 wide, centred at 20, and spans -60 to
        // 100.
        kit.Text("Caption", object,
                 {.position = {AdLayout::kCaptionInset / 2.0f, 0.0f},
                  .size = {size.x - AdLayout::kCaptionInset, size.y}},
                 {.font = font}, caption);
    }
    return button;
}

/// A new rewarded-ad button under `parent`.
RewardedAdButton& RewardedButton(const UiKit& kit, engine::GameObject& parent,
                                 const std::string& name, const Place& place,
                                 const std::string& caption, const std::string& placement) {
    // The place's size is passed on as well, because MakeRewarded works out the caption's width
    // from it and does not measure the object.
    return MakeRewarded(kit, kit.Object(name, parent, place), place.size, caption, placement);
}

// ---- the economy's rewarded alternatives ----------------------------------------------------

void FillPurchaseSlot(const UiKit& kit, BuyStationButton& purchase) {
    // A null slot means the purchase button was built without a place for the alternative, so
    // there is nothing to fill.
    if (purchase._rewardedAdButton == nullptr) {
        return;
    }
    RewardedAdButton& button =
        MakeRewarded(kit, *purchase._rewardedAdButton, ScreenLayout::Purchase::kRewarded.size,
                     "Free", "open_station");
    // The callback captures nothing and looks up the controllers when the reward arrives. The
    // station is therefore the one on offer at that moment, not the one on offer when the button
    // was built.
    button.BindReward([] {
        EconomyControllers* c = EconomyControllers::Instance();
        StationsController* stations = c != nullptr ? c->StationController() : nullptr;
        // With no station left to buy, or no controllers, the reward is dropped without effect;
        // the check keeps BuySelectedStation from running with no next station.
        if (stations != nullptr && stations->NextToBuyStation() != nullptr) {
            stations->BuySelectedStation(true);
        }
    });
}

// Fills the two slots of the station panel independently, so a panel with just one of them still
// gets that one. The callbacks call the panel's own upgrade methods.
void FillPanelSlots(const UiKit& kit, StationUpgradeUI& panel) {
    using L = ScreenLayout::StationPanel;
    // The callbacks copy this handle instead of keeping the `panel` reference, because an
    // advertisement can end after the panel has been destroyed; Get() then gives null and the
    // reward does nothing.
    engine::Ref<StationUpgradeUI> ui(&panel);
    if (panel._upgradePassengersRewarded != nullptr) {
        MakeRewarded(kit, *panel._upgradePassengersRewarded, L::kRewarded.size, "Upgrade free",
                     "upgrade_station")
            .BindReward([ui] {
                if (StationUpgradeUI* p = ui.Get()) {
                    p->UpgradePassengers();
                }
            });
    }
    if (panel._upgradeTrainRewarded != nullptr) {
        MakeRewarded(kit, *panel._upgradeTrainRewarded, L::kRewarded.size, "Upgrade free",
                     "upgrade_train")
            .BindReward([ui] {
                if (StationUpgradeUI* p = ui.Get()) {
                    p->UpgradeTrain();
                }
            });
    }
}

void FillCardSlots(const UiKit& kit, const UpgradeParts& upgrades) {
    // Matched to the upgrade buttons by index, so the order here must follow theirs and there must
    // be a name for each button: index 2, for example, sends "upgrade_offline".
    constexpr const char* kPlacements[] = {"upgrade_income", "upgrade_seats", "upgrade_offline",
                                           "upgrade_speed"};
    for (std::size_t i = 0; i < upgrades.upgradeButtons.size(); ++i) {
        UpgradeButton* card = upgrades.upgradeButtons[i];
        // A missing card or slot is skipped without closing the gap in `i`, so the cards after it
        // keep their own placement names.
        if (card == nullptr || card->_rewardedAdButton == nullptr) {
            continue;
        }
        // Declared inside the loop so that each callback copies a handle to its own card.
        engine::Ref<UpgradeButton> owner(card);
        // The caption is set at nine tenths of the usual size for these slots: a font of 30 would
        // become 27.
        MakeRewarded(kit, *card->_rewardedAdButton, ScreenLayout::Cards::kRewarded.size, "Free",
                     kPlacements[i], AdLayout::kCaptionFont * 0.9f)
            .BindReward([owner] {
                if (UpgradeButton* c = owner.Get()) {
                    c->OnRewarded();
                }
            });
    }
}

/// The row the cards' alternatives show in (an empty rectangle over the cards), so the camera
/// keeps the map above it.
engine::RectTransform* RewardedRow(const UiKit& kit, const UpgradeParts& upgrades) {
    // Without cards there is no row, and Install then gives the camera an empty Ref.
    if (upgrades.cards == nullptr) {
        return nullptr;
    }
    return kit
        .Object("RewardedRow", upgrades.cards->GetGameObject(), ScreenLayout::Cards::kRewardedRow)
        .GetComponent<engine::RectTransform>();
}

// ---- popups ---------------------------------------------------------------------------------

engine::TextLabel& Message(const UiKit& kit, engine::GameObject& panel, const std::string& text) {
    return kit.Text("Message", panel, RewardLayout::kMessage,
                    {.font = PopupLayout::kBodyFont, .color = Palette::kBody}, text);
}

// The label is made without a text; the caller stores it in its popup, which has the value to
// show.
engine::TextLabel& Amount(const UiKit& kit, engine::GameObject& panel) {
    return kit.Text("Amount", panel, RewardLayout::kAmount,
                    {.font = RewardLayout::kAmountFont, .color = Palette::kGold});
}

/// The text pair of a choice: what it pays over what it is.
engine::TextLabel& ChoiceTexts(const UiKit& kit, engine::GameObject& choice, float shift,
                               const std::string& caption) {
    // Takes the place by value, so the shift changes a copy and the shared layout constants stay
    // as they are.
    const auto at = [shift](Place p) {
        p.position.x += shift;
        return p;
    };
    kit.Text("Caption", choice, at(RewardLayout::kChoiceCaption),
             {.font = RewardLayout::kChoiceCaptionFont}, caption);
    // Just the amount label is returned, since the caption above is fixed once it is made while
    // the amount has to be filled in later.
    return kit.Text("Amount", choice, at(RewardLayout::kChoiceAmount),
                    {.font = RewardLayout::kChoiceAmountFont});
}

// Offers two ways to take the offline reward side by side: a plain claim on the left and the
// rewarded-ad button on the right. No reward is bound here; the popup receives both buttons and
// both amount labels.
void BuildOfflinePopup(const UiKit& kit, engine::GameObject& root) {
    const PopupFrame frame =
        kit.Popup("OfflineRewardPopup", root, RewardLayout::kHeight, "Welcome back!");
    auto& popup = BasePopup::Attach<OfflineRewardPopup>(frame);
    engine::GameObject& panel = *frame.panel;
    Message(kit, panel, "Your trains kept running while you were away.");
    const Vector2 size = RewardLayout::kChoiceSize;
    // The distance from the middle to each button's centre. With a width of 300 and a gap of 20 it
    // is 160, so centres at -160 and 160 leave exactly 20 between the inner edges.
    const float half = size.x / 2.0f + RewardLayout::kChoiceGap / 2.0f;
    engine::Button& claim =
        kit.Button("Claim", panel, {.position = {-half, RewardLayout::kButtonsY}, .size = size},
                   Palette::kSecondary, "");
    popup._claimButton = RefTo(claim);
    popup._offlineRewardText = RefTo(ChoiceTexts(kit, claim.GetGameObject(), 0.0f, "Claim"));
    RewardedAdButton& triple = RewardedButton(
        kit, panel, "Rewarded", {.position = {half, RewardLayout::kButtonsY}, .size = size}, "",
        "offline_reward_x3");
    popup._rewardedAdButton = RefTo(triple);
    // The shift moves both texts sideways to make room for the advertisement's mark at the
    // button's left end; the plain claim button has no mark and uses 0.
    popup._offlineTripleRewardText =
        RefTo(ChoiceTexts(kit, triple.GetGameObject(), RewardLayout::kChoiceTextShift, "Claim x3"));
}

// Returned by BonusPopupFrame because a caller may still have to add to the panel, as the VIP
// popup does with its amount. The pointers own nothing and serve only while the scene is being
// built.
template <class P>
struct Framed {
    P* popup = nullptr;
    engine::GameObject* panel = nullptr;
};

// Common build of the popups that offer a bonus: title, message and a watch button. `P` must be
// attachable to a popup frame and have an `m_Rewarded` member; the button is handed to the popup
// with no reward bound, so the grant is not made here.
template <class P>
Framed<P> BonusPopupFrame(const UiKit& kit, engine::GameObject& root, const char* name,
                          const std::string& title, const std::string& message,
                          const std::string& placement) {
    const PopupFrame frame = kit.Popup(name, root, RewardLayout::kHeight, title);
    auto& popup = BasePopup::Attach<P>(frame);
    Message(kit, *frame.panel, message);
    popup.m_Rewarded = RefTo(
        RewardedButton(kit, *frame.panel, "Rewarded", RewardLayout::kWatch, "Watch ad", placement));
    return {&popup, frame.panel};
}

// Like BonusPopupFrame, but with a fixed title and an amount label for the bonus time, so `P` must
// have `m_BonusTime` besides `m_Rewarded`. The panel is complete on return, which is why the popup
// alone is returned.
template <class P>
P& ContinuePopupFrame(const UiKit& kit, engine::GameObject& root, const char* name,
                      const std::string& message, const std::string& placement) {
    const PopupFrame frame = kit.Popup(name, root, RewardLayout::kHeight, "Keep it going?");
    auto& popup = BasePopup::Attach<P>(frame);
    Message(kit, *frame.panel, message);
    popup.m_BonusTime = RefTo(Amount(kit, *frame.panel));
    popup.m_Rewarded = RefTo(
        RewardedButton(kit, *frame.panel, "Rewarded", RewardLayout::kWatch, "Watch ad", placement));
    return popup;
}

// Carries the finished popups from BuildBonusPopups to BuildBonuses. The VIP bonus has no continue
// popup, so its view is later given null for it.
struct BonusPopups {
    SpeedBonusPopup* speed = nullptr;
    MoneyBonusPopup* money = nullptr;
    VipBonusPopup* vip = nullptr;
    SpeedContinueBonusPopup* speedContinue = nullptr;
    MoneyContinueBonusPopup* moneyContinue = nullptr;
};

// The popups have to exist before the controllers, since BuildBonuses stores references to them.
// The "three times" and "a minute" in these texts are literals and are not read from the
// controllers, so a change to a bonus has to be repeated here.
BonusPopups BuildBonusPopups(const UiKit& kit, engine::GameObject& root) {
    BonusPopups p;
    p.speed = BonusPopupFrame<SpeedBonusPopup>(kit, root, "SpeedBonusPopup", "Speed x3",
                                               "Trains run three times as fast for a minute.",
                                               "speed_bonus")
                  .popup;
    p.money = BonusPopupFrame<MoneyBonusPopup>(kit, root, "MoneyBonusPopup", "Income x3",
                                               "Every passenger pays three times for a minute.",
                                               "money_bonus")
                  .popup;
    // The frame is kept, unlike for speed and money, because the reward's amount still has to be
    // added to its panel.
    const Framed<VipBonusPopup> vip =
        BonusPopupFrame<VipBonusPopup>(kit, root, "VipBonusPopup", "VIP passengers",
                                       "A party of VIPs pays for the ride:", "vip_bonus");
    p.vip = vip.popup;
    p.vip->m_RewardText = RefTo(Amount(kit, *vip.panel));
    p.speedContinue = &ContinuePopupFrame<SpeedContinueBonusPopup>(
        kit, root, "SpeedContinueBonusPopup", "Triple speed is running out.", "speed_continue");
    p.moneyContinue = &ContinuePopupFrame<MoneyContinueBonusPopup>(
        kit, root, "MoneyContinueBonusPopup", "Triple income is running out.", "money_continue");
    return p;
}

// Builds the popup and the item inside it, and returns the item so that Install can connect its
// save event once it knows whether there is a save component. The item gets a plain collect
// button, a timer and a rewarded-ad button, and decides itself which of them to use.
FreeableSoftShopItem& BuildShopPopup(const UiKit& kit, engine::GameObject& root, GameData& data) {
    using L = ScreenLayout::Shop;
    const PopupFrame frame = kit.Popup("ShopPopup", root, L::kHeight, "Free money");
    BasePopup::Attach<ShopPopup>(frame);
    engine::GameObject& panel = *frame.panel;
    // The item has the same width and height as the popup, so the shop's places can be given
    // relative to the whole panel.
    engine::GameObject& itemObject =
        kit.Object("Item", panel, {.size = {PopupLayout::kWidth, L::kHeight}});
    auto* item = itemObject.AddComponent<FreeableSoftShopItem>();
    item->GD = &data;
    item->_reward = RefTo(kit.Text("Reward", itemObject, L::kReward,
                                   {.font = L::kRewardFont, .color = Palette::kGold}));
    // The daily count in this note is a literal, not a value read from the item.
    kit.Text("Note", itemObject, L::kNote,
             {.font = PopupLayout::kBodyFont, .color = Palette::kBody},
             "Ten free collections a day");
    item->_free = RefTo(kit.Button("Free", itemObject, L::kFree, Palette::kPrimary, "Collect"));
    item->_timer = RefTo(
        kit.Text("Timer", itemObject, L::kTimer, {.font = L::kTimerFont, .color = Palette::kInk}));
    item->_rewarded = RefTo(RewardedButton(kit, itemObject, "Rewarded", L::kRewarded,
                                           "Watch ad to collect", "free_money"));
    return *item;
}

// ---- the row under the header ---------------------------------------------------------------

struct BonusLook {
    // Also becomes the name of the view's object, by which scripted taps find it in the row.
    const char* name;
    const char* symbol;
    const char* caption;
    engine::Color color;
};

// Builds one offer with two overlapping states: "Offer", with a ring, symbol and caption, and
// "Active", with a symbol, a timer and the next extension. `index` picks the position in the row,
// and `continuePopup` may be null for a bonus that cannot be extended.
BonusView& BuildBonusView(const UiKit& kit, engine::GameObject& row, int index, BonusType type,
                          const BonusLook& look, ContinueBonusPopup* continuePopup) {
    using L = RowLayout;
    engine::GameObject& o = kit.Object(look.name, row, L::BonusAt(index));
    o.SetActive(false);  // each view starts hidden; its controller shows the offer
    // A corner radius of half the width rounds the card into a full circle when its size is
    // square: a width of 120 gives a radius of 60.
    auto& view = kit.CardButtonOf<BonusView>(o, look.color, L::kBonusSize.x / 2.0f);
    view.m_Type = type;
    view.m_AlertColor = Palette::kTimerAlert;
    view.m_ContinuePopup = RefTo(continuePopup);

    engine::GameObject& offer = kit.Stretched("Offer", o);
    engine::Image& fill = kit.Icon("Fill", offer, {.size = L::kBonusSize},
                                   {.color = Palette::kOnColour, .shape = SpriteShape::Ring});
    fill.outlineWidth = L::kRing;
    // With a radial fill a partly filled image shows as an arc of the ring, which lets the view
    // use it as a gauge; it needs the handle stored below to do so.
    fill.fillMethod = engine::ImageFillMethod::Radial360;
    view.m_Fill = RefTo(fill);
    kit.Text("Symbol", offer, L::kSymbol, {.font = L::kSymbolFont}, look.symbol);
    kit.Text("Caption", offer, L::kCaption, {.font = L::kCaptionFont}, look.caption);
    view.m_OfferState = RefTo(offer);

    engine::GameObject& active = kit.Stretched("Active", o);
    kit.Text("Symbol", active, L::kActiveSymbol, {.font = L::kActiveSymbolFont}, look.symbol);
    view.m_Timer = RefTo(kit.Text("Timer", active, L::kTimer, {.font = L::kTimerFont}));
    view.m_TimeBonus = RefTo(
        kit.Text("NextExtension", active, L::kNextExtension, {.font = L::kNextExtensionFont}));
    // Hidden so that the first showing of the view presents the offer alone, without the running
    // state drawn over it.
    active.SetActive(false);
    view.m_ActiveState = RefTo(active);
    return view;
}

// The round button sits in the same row as the bonus views and uses their size for its corner
// radius, so the four look alike.
ShopButton& BuildShopButton(const UiKit& kit, engine::GameObject& row) {
    using L = RowLayout;
    engine::GameObject& o = kit.Object("ShopButton", row, L::kShop);
    kit.CardButton(o, Palette::kShopButton, L::kBonusSize.x / 2.0f);
    kit.Text("Symbol", o, L::kSymbol, {.font = L::kSymbolFont, .color = Palette::kInk}, "$");
    kit.Text("Caption", o, L::kCaption, {.font = L::kCaptionFont, .color = Palette::kInk}, "Free");
    auto* button = o.AddComponent<ShopButton>();
    // The badge's object is also the parent of its "!" label, so hiding or showing this one object
    // covers both, and the button needs a single reference.
    engine::GameObject& badge =
        kit.Icon("Badge", o, L::kBadge, {.color = Palette::kBadge, .shape = SpriteShape::Circle})
            .GetGameObject();
    kit.Text("Mark", badge, {.size = L::kBadge.size}, {.font = L::kBadgeFont}, "!");
    badge.SetActive(false);
    button->_freeRewardMark = RefTo(badge);
    return *button;
}

// ---- the free upgrade card ------------------------------------------------------------------

/// A small train (or station) picture for the card's icon box.
engine::GameObject& CardIcon(const UiKit& kit, engine::GameObject& card, const char* name,
                             bool train) {
    using L = ScreenLayout::FreeUpgrade;
    engine::GameObject& box = kit.Object(name, card, L::kIcons);
    if (train) {
        // The body spans -28 to 28, and the windows below span -19 to -5 and 3 to 17, so both lie
        // inside it with 8 between them.
        kit.Icon("Body", box, {.size = {56.0f, 30.0f}}, {.color = Palette::kSpeedBonus});
        kit.Icon("Window", box, {.position = {-12.0f, 4.0f}, .size = {14.0f, 12.0f}},
                 {.color = Palette::kOnColour, .corner = 3.0f});
        kit.Icon("Window", box, {.position = {10.0f, 4.0f}, .size = {14.0f, 12.0f}},
                 {.color = Palette::kOnColour, .corner = 3.0f});
    } else {
        kit.Icon("Ring", box, {.size = {52.0f, 52.0f}},
                 {.color = Palette::kMoneyBonus, .shape = SpriteShape::Circle});
        kit.Icon("Inner", box, {.size = {26.0f, 26.0f}},
                 {.color = Palette::kOnColour, .shape = SpriteShape::Circle});
    }
    return box;
}

// Builds the card in a fixed order: the root is switched off, the controller and its references
// are set, the content is hidden, and the root is switched on last. Turning the root on earlier
// would let the controller start with empty references.
FreeUpgradeController& BuildFreeUpgrade(const UiKit& kit) {
    using L = ScreenLayout::FreeUpgrade;
    engine::Canvas& canvas =
        kit.Canvas(RewardsScene::kOffersCanvas, ScreenLayout::Sorting::kMapOffers);
    engine::GameObject& root =
        kit.Object("FreeUpgrade", canvas.GetGameObject(), {.size = L::kSize});
    root.SetActive(false);  // wired before its creation
    auto* controller = root.AddComponent<FreeUpgradeController>();
    controller->lift = L::kLift;
    engine::GameObject& content = kit.Object("Content", root, L::kCard);
    kit.Panel("Back", content, {.size = L::kSize}, Palette::kOfferCard);
    controller->_content = RefTo(content);
    // The controller takes lists of icons for trains and stations; each list gets a single picture
    // here.
    controller->_trainIcons = {RefTo(CardIcon(kit, content, "TrainIcon", true))};
    controller->_stationIcons = {RefTo(CardIcon(kit, content, "StationIcon", false))};

    engine::GameObject& offer = kit.Stretched("Offer", content);
    kit.Text("Title", offer, L::kTitle, {.font = L::kTitleFont, .color = Palette::kInk},
             "2 min free");
    controller->_applyUpgrade =
        RefTo(kit.Button("Apply", offer, L::kApply, Palette::kPrimary, "Try MAX", L::kApplyFont));
    controller->_offerState = RefTo(offer);

    engine::GameObject& trial = kit.Stretched("Trial", content);
    engine::GameObject& timerBox = kit.Object("TimerBox", trial, L::kTimer);
    controller->_activeTimer =
        RefTo(kit.FillText("Timer", timerBox, {.font = L::kTimerFont, .color = Palette::kInk}));
    controller->_activeState = RefTo(trial);
    // The button is a child of the content and not of "Offer" or "Trial", so switching between
    // those two states does not hide it. The placement is a starting value, which
    // OverridePlacement can replace for later requests.
    controller->_rewardedAdButton = RefTo(RewardedButton(kit, content, "Keep", L::kKeep, "Keep it",
                                                         FreeUpgradeController::kStationPlacement));
    // Hidden separately from the root, so the controller can be active while no card is on the
    // map; hiding the root instead would switch off the controller along with it.
    content.SetActive(false);
    root.SetActive(true);
    return *controller;
}

// ---- controllers and connections ------------------------------------------------------------

struct Bonuses {
    SpeedBonusController* speed = nullptr;
    MoneyBonusController* money = nullptr;
    VipBonusController* vip = nullptr;
};

// Puts the three controllers on one object, so that switching it on once starts them together
// after their views and popups have been set. Each view is built in the same step as its
// controller, with row positions 0, 1 and 2.
Bonuses BuildBonuses(const UiKit& kit, const MetroParts& metro, engine::GameObject& row,
                     const BonusPopups& popups) {
    engine::GameObject* o = kit.Runtime().CreateObject("Bonuses");
    o->SetActive(false);  // the references first, then their creation
    Bonuses b;
    b.speed = o->AddComponent<SpeedBonusController>();
    b.speed->m_View = RefTo(BuildBonusView(kit, row, 0, BonusType::Speed,
                                           {"SpeedBonus", ">>", "Speed", Palette::kSpeedBonus},
                                           popups.speedContinue));
    // The explicit type converts the pointer to the base class first, so the Ref has the type that
    // the controllers' shared popup member takes.
    b.speed->m_Popup = RefTo<BonusPopup>(popups.speed);
    b.money = o->AddComponent<MoneyBonusController>();
    b.money->m_View = RefTo(BuildBonusView(kit, row, 1, BonusType::Money,
                                           {"MoneyBonus", "x3", "Income", Palette::kMoneyBonus},
                                           popups.moneyContinue));
    b.money->m_Popup = RefTo<BonusPopup>(popups.money);
    b.vip = o->AddComponent<VipBonusController>();
    b.vip->m_View = RefTo(BuildBonusView(
        kit, row, 2, BonusType::Vip, {"VipBonus", "VIP", "Bonus", Palette::kVipBonus}, nullptr));
    b.vip->m_Popup = RefTo<BonusPopup>(popups.vip);
    b.vip->GD = &metro.manager.GameData();
    o->SetActive(true);
    return b;
}

void ConnectBonuses(GameHooks& hooks, const Bonuses& b) {
    engine::Ref<SpeedBonusController> speed(b.speed);
    engine::Ref<MoneyBonusController> money(b.money);
    engine::Ref<VipBonusController> vip(b.vip);
    // The manager decides when the bonuses start by raising this hook; they are then set up in the
    // order speed, money, VIP, and one that has been destroyed is skipped without stopping the
    // others.
    hooks.initBonuses.Connect([speed, money, vip] {
        if (SpeedBonusController* s = speed.Get()) {
            s->Init();
        }
        if (MoneyBonusController* m = money.Get()) {
            m->Init();
        }
        if (VipBonusController* v = vip.Get()) {
            v->Init();
        }
    });
    // The modifiers are static functions, so these two hooks need no handle to a controller.
    hooks.moneyModifier.Connect([] { return MoneyBonusController::Modifier(); });
    hooks.speedModifier.Connect([] { return SpeedBonusController::Modifier(); });
}

// Joins the save component to the rewards in both directions: it can ask for the offline check,
// have a running trial dropped before it writes, and ask which upgrade is still unpaid.
void ConnectSave(SaveAndLoad& save, RewardControllers& controllers) {
    engine::Ref<RewardControllers> rewards(&controllers);
    save.checkOfflineReward.Connect([rewards] {
        const RewardControllers* r = rewards.Get();
        // Two things can be missing: the component itself, and the reward controller inside it,
        // which is made only when the createControllers hook runs. In either case the check is
        // skipped.
        if (RewardController* c = r != nullptr ? r->RewardController() : nullptr) {
            c->CheckOfflineReward();
        }
    });
    save.dropUpgradeBeforeSaveGame.Connect(
        [] { FreeUpgradeController::DropUpgradeBeforeSaveGame(); });
    save.unpaidUpgrade.Connect([] { return FreeUpgradeController::UnpaidUpgrade(); });
}

/// A game of its own without the shell has no popups to show the rewards in.
engine::GameObject* PopupRoot(const ShellParts& shell) {
    return shell.popups != nullptr ? &shell.popups->GetGameObject() : nullptr;
}

}  // namespace

// ---- installation ---------------------------------------------------------------------------

RewardsParts RewardsScene::Install(const UiKit& kit, const MetroParts& metro,
                                   const EconomyParts& economy, const UpgradeParts& upgrades,
                                   const ProgressParts& progress, const ShellParts& shell) {
    engine::GameObject* popupRoot = PopupRoot(shell);
    // Without a popup root nothing is built or connected, and both pointers in the returned record
    // are null, so callers must test them.
    if (popupRoot == nullptr) {
        return {};
    }
    GameManager& manager = metro.manager;
    RewardsParts parts;
    parts.controllers = manager.GetGameObject().AddComponent<RewardControllers>();
    engine::Ref<RewardControllers> controllers(parts.controllers);
    // The raw pointer is used only after the Ref has been found alive. The component sits on the
    // manager's own object, so while it lives the manager's object does too.
    GameManager* m = &manager;
    manager.hooks.createControllers.Connect([controllers, m] {
        if (RewardControllers* c = controllers.Get()) {
            c->CreateRewardController(*m);
        }
    });

    // The purchase button and the station panel are optional parts, and each is filled only if it
    // was built; FillCardSlots tests its cards one by one.
    if (economy.purchase != nullptr) {
        FillPurchaseSlot(kit, *economy.purchase);
    }
    if (upgrades.stationPanel != nullptr) {
        FillPanelSlots(kit, *upgrades.stationPanel);
    }
    FillCardSlots(kit, upgrades);
    engine::RectTransform* cardsRow = RewardedRow(kit, upgrades);

    BuildOfflinePopup(kit, *popupRoot);
    const BonusPopups popups = BuildBonusPopups(kit, *popupRoot);
    FreeableSoftShopItem& shopItem = BuildShopPopup(kit, *popupRoot, manager.GameData());

    engine::Canvas& canvas = kit.Canvas(kCanvas, ScreenLayout::Sorting::kOfferRow);
    // The row hangs from the safe-area rectangle and not from the canvas itself, which keeps the
    // offers clear of notches and rounded corners.
    engine::GameObject& row =
        kit.Object(kRow, canvas.SafeAreaRect().GetGameObject(), RowLayout::kRow);
    const Bonuses bonuses = BuildBonuses(kit, metro, row, popups);
    ConnectBonuses(manager.hooks, bonuses);
    BuildShopButton(kit, row);

    parts.freeUpgrade = &BuildFreeUpgrade(kit);
    // Without a camera the trial card is still built, but its requests to move the view are not
    // connected to anything here.
    if (CameraManager* camera = shell.camera) {
        camera->_aboveCards = engine::Ref<engine::RectTransform>(cardsRow);
        engine::Ref<CameraManager> cam(camera);
        parts.freeUpgrade->moveCameraTo.Connect([cam](engine::Vector3 to) {
            if (CameraManager* c = cam.Get()) {
                c->MoveTo(to);
            }
        });
    }
    if (SaveAndLoad* save = progress.save) {
        ConnectSave(*save, *parts.controllers);
        engine::Ref<SaveAndLoad> saver(save);
        // The item raises its own event and does not know the save component; without one the
        // popup still exists, and this connection is simply not made.
        shopItem.saveGame.Connect([saver] {
            if (SaveAndLoad* s = saver.Get()) {
                s->SaveGame();
            }
        });
    }
    return parts;
}

}  // namespace game
