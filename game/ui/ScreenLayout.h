// ScreenLayout — every place, size, font size and canvas order of the game's screen controls, in
// one place. Units are those of the 1080 × 1920 reference screen every canvas is laid out on
// (the purchase button's map canvas: 1920 of them span the camera's view height). A Place is
// where a control goes in its parent; unless it says otherwise, it is centred on the parent's
// centre. Colours are in Palette; the map's world units are in game/metro/SceneLayout.h.
//
// Sections: canvas order · shared shapes · purchase button · upgrade cards · station panel ·
// header and save notice · tuning panel · settings button · stats button · popups · rewards (ad
// button, offer row, free upgrade, reward popups) · save and backups · stats popup · tutorial hand
// · loading screen and terms panel · content error screen.
#pragma once

#include "engine/core/Math.h"
#include "game/ui/Place.h"

namespace game {

struct ScreenLayout {
    using Vector2 = engine::Vector2;

    /// The order of the game's canvases, bottom to top (a canvas with a higher order draws over
    /// the others and takes taps first).
    struct Sorting {
        /// The free-upgrade offer over its station: a map marker, under the purchase button.
        static constexpr int kMapOffers = -12;
        /// The row of bonus offers and the shop button under the header: over the map, under
        /// the purchase button and the station panel, so it never covers those.
        static constexpr int kOfferRow = -11;
        static constexpr int kMap = -10;  ///< the purchase button, over the map
        /// The upgrade cards and the station panel: over the map's controls, under the header.
        static constexpr int kUpgrades = -5;
        static constexpr int kHeader = 0;  ///< the header and its save notice
        /// The tutorial's hand: over the header and the cards, under the popups.
        static constexpr int kTutorial = 10;
        static constexpr int kShell = 20;  ///< the settings button and the popups
        /// The loading screen, and the terms panel over it.
        static constexpr int kLoading = 40;
        static constexpr int kContentError = 100;
        /// Above every other canvas, so nothing draws over the tuning panel or takes its taps.
        static constexpr int kTuningPanel = 10000;
    };

    // ---- shared shapes
    // ---------------------------------------------------------------------------
    /// Buttons, cards and the tabs' backs.
    static constexpr float kCorner = 28.0f;
    /// Popup and station panels.
    static constexpr float kPanelCorner = 36.0f;

    /// The price button over the station on offer (map canvas units).
    struct Purchase {
        static constexpr Place kButton{.size = {300.0f, 110.0f}};
        static constexpr float kCorner = 30.0f;
        static constexpr float kPriceFont = 56.0f;
        /// The rewarded-ad alternative, just under the price while it is out of reach.
        static constexpr Place kRewarded{.position = {0.0f, -kButton.size.y / 2.0f - 54.0f},
                                         .size = {300.0f, 90.0f}};
    };

    /// A price pill: a coin at its left end and the price in the rest of it; the widest price
    /// the money format writes ("888.88M") fits at this size.
    struct Pill {
        static constexpr Vector2 kSize{230.0f, 68.0f};
        static constexpr Place kCoin{.position = {-88.0f, 0.0f}, .size = {34.0f, 34.0f}};
        /// The price fills the rest of the pill, just clear of the coin.
        static constexpr Vector2 kPriceSize{172.0f, 56.0f};
        static constexpr Place kPrice{
            .position = {kCoin.position.x + kCoin.size.x * 0.5f + 4.0f + kPriceSize.x * 0.5f, 0.0f},
            .size = kPriceSize};
        static constexpr float kPriceFont = 36.0f;
    };

    /// The bar of global upgrade cards along the bottom of the safe area.
    struct Cards {
        static constexpr Vector2 kSize{246.0f, 290.0f};
        static constexpr float kGap = 16.0f;
        /// The safe area's width, at its bottom.
        static constexpr Place kBar{.position = {0.0f, 18.0f},
                                    .size = {0.0f, kSize.y},
                                    .anchor = {0.0f, 0.0f},
                                    .pivot = Vector2{0.5f, 0.0f},
                                    .anchorMax = Vector2{1.0f, 0.0f}};
        static constexpr Place kTitle{.position = {0.0f, 110.0f}, .size = {230.0f, 46.0f}};
        static constexpr float kTitleFont = 32.0f;
        /// The box the card's picture is drawn in (CardIcons).
        static constexpr Place kIcon{.position = {0.0f, 42.0f}, .size = {90.0f, 90.0f}};
        static constexpr Place kProgress{.position = {0.0f, -28.0f}, .size = {230.0f, 54.0f}};
        static constexpr float kProgressFont = 42.0f;
        /// The price pill, and the "MAX" in its place.
        static constexpr Place kPill{.position = {0.0f, -96.0f}, .size = Pill::kSize};
        static constexpr float kMaxFont = 40.0f;
        /// The rewarded-ad alternatives' row, just above the cards (the map is seen above it).
        static constexpr float kRewardedGap = 6.0f;
        static constexpr float kRewardedHeight = 64.0f;
        static constexpr Place kRewardedRow{.position = {0.0f, kRewardedGap},
                                            .size = {0.0f, kRewardedHeight},
                                            .anchor = {0.0f, 1.0f},
                                            .pivot = Vector2{0.5f, 0.0f},
                                            .anchorMax = Vector2{1.0f, 1.0f}};
        /// A card's rewarded-ad alternative, in that row above the card.
        static constexpr Place kRewarded{
            .position = {0.0f, kSize.y / 2.0f + kRewardedGap + kRewardedHeight / 2.0f},
            .size = {kSize.x, kRewardedHeight}};
        /// The ring that marks a seats card that evolves, just inside the card's edge.
        static constexpr Place kEvolveRing{.size = {kSize.x - 8.0f, kSize.y - 8.0f}};
    };

    /// The pictures on the four upgrade cards, in their icon box.
    struct CardIcons {
        static constexpr Place kCoin{.size = {76.0f, 76.0f}};
        static constexpr float kSignFont = 50.0f;
        static constexpr Vector2 kSeat{32.0f, 32.0f};
        static constexpr float kSeatSpread = 20.0f;  ///< each seat this far from the centre
        static constexpr Place kClockFace{.size = {78.0f, 78.0f}};
        static constexpr float kClockRim = 8.0f;
        static constexpr Place kHourHand{.position = {0.0f, 12.0f}, .size = {8.0f, 28.0f}};
        static constexpr Place kMinuteHand{.position = {10.0f, 0.0f}, .size = {24.0f, 8.0f}};
        /// Three speed lines, each shorter and lower than the one before, right-aligned.
        static constexpr float kSpeedLineWidth = 70.0f;
        static constexpr float kSpeedLineShorter = 18.0f;
        static constexpr float kSpeedLineHeight = 12.0f;
        static constexpr float kSpeedLineTop = 24.0f;
        static constexpr float kSpeedLineStep = 24.0f;
        static constexpr float kSpeedLineCorner = 6.0f;
    };

    /// The station upgrade panel: its body hangs above the station; the touch area reaches below
    /// the station so the tap that opened it and taps on the station itself stay inside.
    struct StationPanel {
        static constexpr Vector2 kBodySize{640.0f, 470.0f};
        static constexpr float kBelowStation = 90.0f;
        static constexpr float kAboveStation = 60.0f;  ///< gap between station and the body
        static constexpr Place kShadow{.position = {0.0f, -10.0f}, .size = kBodySize};
        static constexpr float kEdgeMargin = 16.0f;  ///< the body stays this far inside the view
        static constexpr Place kMarker{.size = {150.0f, 150.0f}};
        static constexpr float kMarkerRing = 8.0f;
        static constexpr float kTabTopGap = 14.0f;
        static constexpr float kTabGap = 12.0f;  ///< between the two tabs
        /// A tab's content, below the tabs; what follows is placed in it.
        static constexpr Place kContent{.position = {0.0f, -50.0f}, .size = {600.0f, 320.0f}};
        static constexpr Place kLevel{.position = {0.0f, 110.0f}, .size = {560.0f, 60.0f}};
        static constexpr float kLevelFont = 42.0f;
        static constexpr Place kAction{.position = {0.0f, -40.0f}, .size = {440.0f, 130.0f}};
        static constexpr Place kActionCaption{.position = {0.0f, 34.0f}, .size = {400.0f, 44.0f}};
        static constexpr float kActionCaptionFont = 30.0f;
        static constexpr Place kActionPrice{.position = {0.0f, -18.0f}, .size = {400.0f, 64.0f}};
        static constexpr float kActionPriceFont = 48.0f;
        /// The rewarded-ad alternative's place, below the action.
        static constexpr Place kRewarded{.position = {0.0f, -140.0f}, .size = {440.0f, 70.0f}};
        // The lock over a tab's content: a padlock, what to do (two lines at most), what it takes.
        static constexpr Place kPadlock{.position = {0.0f, 100.0f}, .size = {80.0f, 90.0f}};
        static constexpr Place kShackle{.position = {0.0f, 16.0f}, .size = {48.0f, 56.0f}};
        static constexpr float kShackleWidth = 9.0f;
        static constexpr Place kCase{.position = {0.0f, -18.0f}, .size = {70.0f, 52.0f}};
        static constexpr float kCaseCorner = 10.0f;
        static constexpr Place kLockText{.position = {0.0f, 5.0f}, .size = {560.0f, 96.0f}};
        static constexpr float kLockFont = 36.0f;
        static constexpr Place kLockDetail{.position = {0.0f, -95.0f}, .size = {560.0f, 50.0f}};
        static constexpr float kLockDetailFont = 30.0f;
    };

    /// A tab header: a selected and an unselected back with the caption, and an icon.
    struct Tab {
        static constexpr Vector2 kSize{300.0f, 96.0f};
        static constexpr Place kCaption{.position = {28.0f, 0.0f}, .size = {220.0f, 80.0f}};
        static constexpr float kFont = 34.0f;
        static constexpr Place kIcon{.position = {-110.0f, 0.0f}, .size = {40.0f, 40.0f}};
    };

    /// The header along the top: its texts hang from the top of the safe area, over a band of
    /// colour that reaches on up behind a notch.
    struct Header {
        static constexpr float kHeight = 230.0f;
        static constexpr float kCapHeight = 400.0f;  ///< more than any notch
        static constexpr Vector2 kTop{0.5f, 1.0f};   ///< where the header's controls hang from
        /// The band spans the top edge, from the header's bottom up past the top of the screen.
        static constexpr Place kBand{.position = {0.0f, -kHeight},
                                     .size = {0.0f, kHeight + kCapHeight},
                                     .anchor = {0.0f, 1.0f},
                                     .pivot = Vector2{0.5f, 0.0f},
                                     .anchorMax = Vector2{1.0f, 1.0f}};
        static constexpr Place kLevelName{
            .position = {0.0f, -14.0f}, .size = {700.0f, 50.0f}, .anchor = kTop};
        static constexpr float kLevelNameFont = 40.0f;
        static constexpr Place kProgress{
            .position = {-40.0f, -78.0f}, .size = {600.0f, 26.0f}, .anchor = kTop};
        /// Left-aligned from just right of the bar.
        static constexpr Place kProgressText{.position = {280.0f, -70.0f},
                                             .size = {200.0f, 44.0f},
                                             .anchor = kTop,
                                             .pivot = Vector2{0.0f, 1.0f}};
        static constexpr Place kMoney{
            .position = {0.0f, -112.0f}, .size = {700.0f, 72.0f}, .anchor = kTop};
        static constexpr float kMoneyFont = 64.0f;
        static constexpr Place kMoneyPerSec{
            .position = {0.0f, -186.0f}, .size = {700.0f, 40.0f}, .anchor = kTop};
        static constexpr float kSmallFont = 34.0f;
    };

    /// The notice of a failed save, a slim strip just under the header's band.
    struct SaveNotice {
        static constexpr Place kStrip{.position = {0.0f, -Header::kHeight - 12.0f},
                                      .size = {760.0f, 56.0f},
                                      .anchor = Header::kTop};
        static constexpr float kFont = 30.0f;
    };

    /// The developer's tuning panel: a column of labelled fields, then rows of three buttons.
    struct TuningPanel {
        static constexpr Place kContent{.size = {1000.0f, 1700.0f}};
        static constexpr float kRowHeight = 62.0f;
        static constexpr float kRowTop = -40.0f;
        static constexpr float kRowGap = 8.0f;  ///< between a field and the next row
        static constexpr float kSideInset = 30.0f;
        static constexpr float kLabelWidth = 520.0f;
        static constexpr float kFieldWidth = 400.0f;
        static constexpr float kToggleWidth = 600.0f;
        static constexpr float kFont = 30.0f;
        static constexpr Vector2 kButtonSize{300.0f, 80.0f};
        static constexpr float kButtonGap = 20.0f;
        static constexpr int kButtonColumns = 3;
        static constexpr Place kQuestion{.position = {0.0f, 120.0f}, .size = {800.0f, 200.0f}};
        static constexpr float kQuestionFont = 40.0f;
        static constexpr float kAnswerY = -80.0f;
    };

    /// The button that opens the settings: three bars, top-right inside the safe area.
    struct SettingsButton {
        static constexpr Place kButton{
            .position = {-24.0f, -24.0f}, .size = {110.0f, 110.0f}, .anchor = {1.0f, 1.0f}};
        static constexpr Vector2 kBar{56.0f, 9.0f};
        static constexpr float kBarGap = 17.0f;
    };

    /// The button that opens the transit statistics: a small bar chart, top-left inside the safe
    /// area, the settings button's mirror image, clear of the header's centred texts.
    struct StatsButton {
        static constexpr Place kButton{
            .position = {24.0f, -24.0f}, .size = {110.0f, 110.0f}, .anchor = {0.0f, 1.0f}};
        static constexpr float kBarWidth = 18.0f;
        static constexpr float kBarStep = 26.0f;  ///< from one bar's centre to the next
        static constexpr float kBarBottom = -31.0f;
        static constexpr float kBarHeights[3] = {26.0f, 44.0f, 62.0f};
    };

    /// Every popup: a panel of its own height with a title and a close button in its top-right
    /// corner, over a backdrop.
    struct Popup {
        static constexpr float kWidth = 860.0f;
        static constexpr float kTitleBelowTop = 90.0f;
        static constexpr Vector2 kTitleSize{kWidth - 200.0f, 90.0f};
        static constexpr float kTitleFont = 64.0f;
        static constexpr float kBodyFont = 40.0f;
        static constexpr float kButtonFont = 42.0f;
        static constexpr Vector2 kButtonSize{560.0f, 120.0f};
        static constexpr Vector2 kHalfButtonSize{340.0f, 120.0f};
        static constexpr float kHalfButtonGap = 30.0f;
        static constexpr Vector2 kCloseSize{96.0f, 96.0f};
        static constexpr float kCloseInset = 70.0f;  ///< close button centre from the corner
        /// The message popups (win, rate us): a text and the answers below it.
        static constexpr float kMessageHeight = 640.0f;
        static constexpr Place kMessage{.position = {0.0f, 40.0f}, .size = {700.0f, 120.0f}};
        static constexpr float kAnswerY = -180.0f;
    };

    /// The settings popup: two rows of three switch tiles (sound and vibration; colour-blind
    /// lines, large text and less motion), then a column of buttons (rate us, the privacy
    /// policy, the privacy settings where the region has them, the event log's export where the
    /// platform can download, save and backups) that closes up over the ones a device does not
    /// show, and the version at the bottom. The panel fits the layout area of
    /// every screen (FitToLayoutArea), scaled down where it must.
    struct Settings {
        static constexpr float kHeight = 1370.0f;
        static constexpr float kSwitchesBelowTop = 250.0f;  ///< the first tiles' centre
        static constexpr Vector2 kSwitchSize{240.0f, 190.0f};
        /// The second row of tiles, the accessibility switches.
        static constexpr float kAccessBelowTop = kSwitchesBelowTop + kSwitchSize.y + 20.0f;
        static constexpr float kSwitchSpacing = 270.0f;  ///< centre to centre
        /// In a switch tile: the setting's name, and its "ON" and "OFF" (one shown at a time).
        static constexpr Place kCaption{.position = {0.0f, 42.0f}, .size = {220.0f, 60.0f}};
        static constexpr float kCaptionFont = 36.0f;
        static constexpr Place kSwitch{.position = {0.0f, -38.0f}, .size = {200.0f, 70.0f}};
        static constexpr float kSwitchFont = 44.0f;
        /// The column of buttons, from just below the tiles.
        static constexpr float kRowsBelowTop = kAccessBelowTop + 135.0f;
        static constexpr int kMaxRows = 5;
        static constexpr float kRowHeight = 110.0f;
        static constexpr float kRowGap = 20.0f;
        static constexpr Vector2 kRowSize{600.0f, kRowHeight};
        static constexpr float kRowFont = 40.0f;
        static constexpr Place kRows{.position = {0.0f, kHeight / 2.0f - kRowsBelowTop},
                                     .size = {kRowSize.x, kMaxRows*(kRowHeight + kRowGap)},
                                     .pivot = Vector2{0.5f, 1.0f}};
        static constexpr Place kVersion{.position = {0.0f, -kHeight / 2.0f + 60.0f},
                                        .size = {400.0f, 60.0f}};
        static constexpr float kVersionFont = Popup::kBodyFont * 0.8f;
    };

    /// The rewarded-ad button: a caption with the advertisement's mark at its left end, or a
    /// "loading" mark while no advertisement is ready.
    struct AdButton {
        static constexpr float kCaptionFont = 38.0f;
        /// The mark's box, at the left end of the button (x from the button's left edge).
        static constexpr float kMarkInset = 44.0f;
        static constexpr Vector2 kMarkSize{44.0f, 44.0f};
        static constexpr Vector2 kMarkPlay{20.0f, 22.0f};  ///< the triangle in the mark
        static constexpr float kLoadingDot = 10.0f;
        static constexpr float kLoadingDotGap = 14.0f;
        /// The caption leaves the mark's box free.
        static constexpr float kCaptionInset = 84.0f;
    };

    /// The row under the header: the three bonus offers from the left, the shop button at the
    /// right, all inside the safe area, over the top of the map.
    struct OfferRow {
        static constexpr float kGap = 8.0f;  ///< between the header's band and the row
        static constexpr float kHeight = 112.0f;
        static constexpr Place kRow{.position = {0.0f, -Header::kHeight - kGap},
                                    .size = {0.0f, kHeight},
                                    .anchor = {0.0f, 1.0f},
                                    .pivot = Vector2{0.5f, 1.0f},
                                    .anchorMax = Vector2{1.0f, 1.0f}};
        static constexpr Vector2 kBonusSize{112.0f, 112.0f};
        static constexpr float kSideInset = 24.0f;
        static constexpr float kBonusStep = kBonusSize.x + 14.0f;
        /// The i-th bonus: from the row's left edge.
        static constexpr Place BonusAt(int i) {
            return {
                .position = {kSideInset + kBonusSize.x / 2.0f + kBonusStep * static_cast<float>(i),
                             0.0f},
                .size = kBonusSize,
                .anchor = {0.0f, 0.5f}};
        }
        static constexpr float kRing = 8.0f;  ///< the draining ring of a timed offer
        static constexpr Place kSymbol{.position = {0.0f, 10.0f}, .size = {100.0f, 54.0f}};
        static constexpr float kSymbolFont = 40.0f;
        static constexpr Place kCaption{.position = {0.0f, -30.0f}, .size = {100.0f, 30.0f}};
        static constexpr float kCaptionFont = 22.0f;
        /// The running bonus: its countdown, and the length of the next extension under it.
        static constexpr Place kTimer{.position = {0.0f, -6.0f}, .size = {108.0f, 40.0f}};
        static constexpr float kTimerFont = 30.0f;
        static constexpr Place kNextExtension{.position = {0.0f, -36.0f}, .size = {100.0f, 26.0f}};
        static constexpr float kNextExtensionFont = 20.0f;
        static constexpr Place kActiveSymbol{.position = {0.0f, 26.0f}, .size = {100.0f, 36.0f}};
        static constexpr float kActiveSymbolFont = 28.0f;
        static constexpr Place kShop{.position = {-kSideInset - kBonusSize.x / 2.0f, 0.0f},
                                     .size = kBonusSize,
                                     .anchor = {1.0f, 0.5f}};
        /// The badge of a free collection, on the shop button's top-right corner.
        static constexpr Place kBadge{.position = {40.0f, 40.0f}, .size = {40.0f, 40.0f}};
        static constexpr float kBadgeFont = 28.0f;
    };

    /// The free upgrade offered over a station: a small card that hangs above it.
    struct FreeUpgrade {
        static constexpr Vector2 kSize{330.0f, 200.0f};
        /// From the station's point to the card's bottom edge: clear of the station and its
        /// seat counter.
        static constexpr float kLift = 70.0f;
        static constexpr Place kCard{.size = kSize, .pivot = Vector2{0.5f, 0.0f}};
        static constexpr Place kIcons{.position = {-118.0f, 30.0f}, .size = {60.0f, 60.0f}};
        static constexpr Place kTitle{.position = {36.0f, 50.0f}, .size = {230.0f, 44.0f}};
        static constexpr float kTitleFont = 30.0f;
        static constexpr Place kApply{.position = {0.0f, -46.0f}, .size = {290.0f, 84.0f}};
        static constexpr float kApplyFont = 34.0f;
        static constexpr Place kTimer{.position = {36.0f, 6.0f}, .size = {230.0f, 60.0f}};
        static constexpr float kTimerFont = 48.0f;
        /// The keep-it button, under the card's title while the trial runs out.
        static constexpr Place kKeep{.position = {0.0f, -52.0f}, .size = {300.0f, 80.0f}};
    };

    /// The reward popups: an amount or an offer over one or two buttons.
    struct RewardPopup {
        static constexpr float kHeight = 820.0f;
        static constexpr Place kMessage{.position = {0.0f, 150.0f}, .size = {720.0f, 110.0f}};
        static constexpr Place kAmount{.position = {0.0f, 20.0f}, .size = {720.0f, 110.0f}};
        static constexpr float kAmountFont = 96.0f;
        static constexpr float kButtonsY = -220.0f;
        static constexpr Vector2 kChoiceSize{360.0f, 150.0f};
        static constexpr float kChoiceGap = 30.0f;
        /// In a choice: the amount it pays over what it is.
        static constexpr Place kChoiceAmount{.position = {0.0f, 26.0f}, .size = {260.0f, 60.0f}};
        static constexpr float kChoiceAmountFont = 50.0f;
        static constexpr Place kChoiceCaption{.position = {0.0f, -36.0f}, .size = {260.0f, 44.0f}};
        static constexpr float kChoiceCaptionFont = 30.0f;
        /// In the rewarded choice the texts leave the advertisement's mark free.
        static constexpr float kChoiceTextShift = 30.0f;
        static constexpr Place kWatch{.position = {0.0f, kButtonsY}, .size = Popup::kButtonSize};
    };

    /// The free-money popup's item: what it pays, then the free collection (or the wait for
    /// it) and the rewarded alternative.
    struct Shop {
        static constexpr float kHeight = 900.0f;
        static constexpr Place kReward{.position = {0.0f, 150.0f}, .size = {720.0f, 110.0f}};
        static constexpr float kRewardFont = 96.0f;
        static constexpr Place kNote{.position = {0.0f, 60.0f}, .size = {720.0f, 60.0f}};
        static constexpr Place kFree{.position = {0.0f, -90.0f}, .size = Popup::kButtonSize};
        static constexpr Place kTimer{.position = {0.0f, -90.0f}, .size = Popup::kButtonSize};
        static constexpr float kTimerFont = 48.0f;
        static constexpr Place kRewarded{.position = {0.0f, -250.0f}, .size = Popup::kButtonSize};
    };

    /// "Save and backups" (a column of buttons over a message), the list of backups, and the
    /// question before a save replaces the game.
    struct SaveBackups {
        static constexpr float kHeight = 900.0f;
        static constexpr float kFirstRowBelowTop = 260.0f;
        static constexpr float kRowHeight = 150.0f;
        static constexpr Place kStatus{.position = {0.0f, -290.0f}, .size = {740.0f, 260.0f}};
        static constexpr float kFont = 36.0f;

        static constexpr float kListHeight = 1320.0f;
        static constexpr float kListFirstRowBelowTop = 240.0f;
        static constexpr Vector2 kListRow{720.0f, 120.0f};
        static constexpr float kListRowHeight = 140.0f;
        static constexpr float kListFont = 38.0f;
        static constexpr Place kListMessage{.position = {0.0f, -kListHeight / 2.0f + 150.0f},
                                            .size = {740.0f, 160.0f}};

        static constexpr float kQuestionHeight = 900.0f;
        static constexpr Place kQuestion{.position = {0.0f, 60.0f}, .size = {740.0f, 420.0f}};
        static constexpr float kAnswerY = -300.0f;
    };

    /// The transit statistics popup, top to bottom: the totals (this level and all time), the
    /// current level's lines, the income chart of the last hour and the levels finished last.
    /// Rows are placed from the panel's top by the builder; x positions are from its centre.
    struct Stats {
        static constexpr float kHeight = 1540.0f;
        static constexpr float kFirstRowBelowTop = 190.0f;
        static constexpr float kRowHeight = 58.0f;
        static constexpr float kCaptionRowHeight = 44.0f;  ///< column captions over the lines
        static constexpr float kLineRowHeight = 52.0f;
        static constexpr float kFinishedRowHeight = 50.0f;
        static constexpr float kSectionGap =
            90.0f;  ///< from a section's last row to the next heading
        static constexpr float kFont = 34.0f;
        static constexpr float kHeadingFont = 38.0f;
        static constexpr float kCaptionFont = 28.0f;
        static constexpr int kLineRows = 6;  ///< the most lines a level has
        static constexpr int kFinishedRows = 3;

        /// A column: its centre and width; texts in it are centred unless a builder says otherwise.
        struct Column {
            float x;
            float width;
        };
        static constexpr float kLeft = -390.0f;  ///< the labels' left edge
        static constexpr float kRight = 390.0f;  ///< the right edge of the last column
        static constexpr float kTextHeight = 50.0f;
        static constexpr Column kLabel{-200.0f, 380.0f};
        static constexpr Column kThisLevel{120.0f, 220.0f};
        static constexpr Column kAllTime{310.0f, 160.0f};
        // The lines: a colour dot, the name, passengers, trains, income share.
        static constexpr Vector2 kSwatch{26.0f, 26.0f};
        static constexpr float kSwatchX = -377.0f;
        static constexpr Column kLineName{-192.0f, 300.0f};
        static constexpr Column kPassengers{60.0f, 180.0f};
        static constexpr Column kTrains{210.0f, 110.0f};
        static constexpr Column kShare{325.0f, 130.0f};
        // The chart: one bar per minute in a rounded box, oldest on the left.
        static constexpr Vector2 kChartSize{780.0f, 180.0f};
        static constexpr float kChartPadding = 8.0f;
        static constexpr float kBarGap = 3.0f;
        static constexpr float kChartCorner = 14.0f;
        static constexpr float kChartBelowHeading = 40.0f;  ///< heading's centre to chart's top
        static constexpr float kAxisBelowChart = 26.0f;     ///< chart's bottom to the axis captions
        static constexpr Column kFinishedName{-170.0f, 440.0f};
        static constexpr Column kFinishedTime{250.0f, 280.0f};
    };

    /// The tutorial's pointer hand. Its pictures (scripts/make-images) are 192 × 256 pixels with
    /// the pressed fingertip 70 pixels from their left and 58 from their top: the hand's pivot,
    /// the point it shows.
    struct TutorialHand {
        static constexpr Place kHand{.size = {210.0f, 280.0f},
                                     .pivot = Vector2{70.0f / 192.0f, 1.0f - 58.0f / 256.0f}};
        static constexpr float kFrameSeconds = 0.09f;  ///< each picture of the tap
    };

    /// The loading screen: the game's name and the "Loading" caption under it.
    struct Loading {
        static constexpr Place kTitle{.position = {0.0f, 120.0f}, .size = {900.0f, 160.0f}};
        static constexpr float kTitleFont = 120.0f;
        /// Left-aligned from a fixed point, so the caption does not move as its dots come.
        static constexpr Place kCaption{
            .position = {-130.0f, -60.0f}, .size = {400.0f, 80.0f}, .pivot = Vector2{0.0f, 0.5f}};
        static constexpr float kCaptionFont = 56.0f;
    };

    /// The terms panel: a card with a title, the text, "Accept" and the two page links.
    struct Terms {
        static constexpr Vector2 kCardSize{920.0f, 1000.0f};
        static constexpr Place kCard{.size = kCardSize};
        static constexpr Place kTitle{.position = {0.0f, kCardSize.y / 2.0f - 90.0f},
                                      .size = {820.0f, 100.0f}};
        static constexpr float kTitleFont = 60.0f;
        static constexpr Place kText{.position = {0.0f, 150.0f}, .size = {800.0f, 300.0f}};
        static constexpr float kTextFont = 40.0f;
        static constexpr Place kAccept{.position = {0.0f, -200.0f}, .size = {640.0f, 130.0f}};
        static constexpr Place kPrivacy{.position = {-205.0f, -365.0f}, .size = {380.0f, 100.0f}};
        static constexpr Place kTerms{.position = {205.0f, -365.0f}, .size = {380.0f, 100.0f}};
        static constexpr float kLinkFont = 36.0f;
    };

    /// The screen shown instead of the game when a level cannot be read.
    struct ContentError {
        static constexpr Place kTitle{.position = {0.0f, 260.0f}, .size = {920.0f, 100.0f}};
        static constexpr float kTitleFont = Popup::kTitleFont;
        static constexpr Place kMessage{.position = {0.0f, -40.0f}, .size = {920.0f, 480.0f}};
        static constexpr float kMessageFont = Popup::kBodyFont;
    };
};

}  // namespace game
