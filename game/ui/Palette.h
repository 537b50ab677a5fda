// Palette — every colour of the game's screen controls, named by what it is for.
//
// The one place a control's colour is written: the parts that build UI (through UiKit) name a
// role, never a value. The map's own colours (stations, trains, the money pop-up) are world
// colours and live in game/metro/SceneLayout.h, except the ones of the colour-blind lines, which
// replace the level maps' colours and are kept here beside the rest of the game's chosen colours.
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Math.h"

namespace game {

struct Palette {
    using Color = engine::Color;

    // ---- text and marks ----------------------------------------------------------------------
    /// Text and pictures on a coloured surface (buttons, the header, the tuning panel).
    static constexpr Color kOnColour{1.0f, 1.0f, 1.0f, 1.0f};
    /// Titles and text on a light panel; the padlock.
    static constexpr Color kInk{0.12f, 0.13f, 0.17f, 1.0f};
    /// A popup's body text.
    static constexpr Color kBody{0.3f, 0.32f, 0.36f, 1.0f};
    /// What a locked tab still needs.
    static constexpr Color kLockDetail{0.3f, 0.32f, 0.37f, 1.0f};
    /// The caption of a tab that is not selected.
    static constexpr Color kMuted{0.45f, 0.47f, 0.52f, 1.0f};
    /// Coins, "MAX", "Evolve!", the selected tab's icon.
    static constexpr Color kGold{1.0f, 0.8f, 0.22f, 1.0f};
    /// The money in the header.
    static constexpr Color kMoney{1.0f, 0.84f, 0.2f, 1.0f};
    static constexpr Color kSwitchOn{0.55f, 0.95f, 0.6f, 1.0f};
    static constexpr Color kSwitchOff{1.0f, 0.62f, 0.55f, 1.0f};

    // ---- surfaces ----------------------------------------------------------------------------
    /// A popup's panel.
    static constexpr Color kPopupPanel{0.97f, 0.96f, 0.93f, 1.0f};
    /// The station upgrade panel.
    static constexpr Color kStationPanel{1.0f, 1.0f, 1.0f, 1.0f};
    /// Opaque, so nothing of a locked tab's content shows through.
    static constexpr Color kLockCover{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kPanelShadow{0.1f, 0.11f, 0.15f, 0.22f};
    /// Over the whole screen behind a popup.
    static constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
    /// Opaque, so no line, train or ring shows behind the money.
    static constexpr Color kHeaderBackground{0.25f, 0.26f, 0.29f, 1.0f};
    /// A screen that replaces the game (a level file that cannot be read).
    static constexpr Color kErrorScreen = kInk;
    /// The round button with a picture (the settings button).
    static constexpr Color kIconButton = kInk.WithAlpha(0.85f);
    /// Behind a price pill's coin and price.
    static constexpr Color kPill{0.0f, 0.0f, 0.0f, 0.22f};
    static constexpr Color kProgressTrack{1.0f, 1.0f, 1.0f, 0.25f};
    static constexpr Color kProgressFill{0.3f, 0.85f, 0.45f, 1.0f};
    /// Behind the stats popup's income chart, and its bars.
    static constexpr Color kChartBack{0.9f, 0.89f, 0.86f, 1.0f};
    static constexpr Color kChartBar{0.2f, 0.62f, 0.36f, 1.0f};
    /// The notice that something of the player's went wrong (a save that failed).
    static constexpr Color kWarning{0.62f, 0.14f, 0.12f, 0.92f};

    // ---- buttons -----------------------------------------------------------------------------
    static constexpr Color kPrimary{0.2f, 0.62f, 0.36f, 1.0f};
    static constexpr Color kSecondary{0.36f, 0.4f, 0.48f, 1.0f};
    /// A purchase the player can pay for, and one they cannot.
    static constexpr Color kAffordable{0.16f, 0.62f, 0.34f, 1.0f};
    static constexpr Color kNotAffordable{0.42f, 0.45f, 0.52f, 1.0f};
    /// A tab's back when selected (also the mark on the panel's station), and when not.
    static constexpr Color kTabSelected{0.2f, 0.22f, 0.28f, 1.0f};
    static constexpr Color kTabUnselected{0.87f, 0.86f, 0.83f, 1.0f};
    /// A tab's icon when selected, and when not.
    static constexpr Color kTabIconSelected = kGold;
    static constexpr Color kTabIconUnselected{0.55f, 0.57f, 0.62f, 1.0f};

    // ---- rewards -----------------------------------------------------------------------------
    /// The rewarded-ad button while an advertisement is ready, and while none is.
    static constexpr Color kAdReady{0.93f, 0.55f, 0.13f, 1.0f};
    static constexpr Color kAdWaiting{0.62f, 0.6f, 0.58f, 1.0f};
    /// The bonus offers: speed, income and vip, each its own colour on the light map.
    static constexpr Color kSpeedBonus{0.2f, 0.5f, 0.9f, 1.0f};
    static constexpr Color kMoneyBonus{0.16f, 0.62f, 0.34f, 1.0f};
    static constexpr Color kVipBonus{0.56f, 0.3f, 0.78f, 1.0f};
    /// A bonus countdown's colour in its last seconds (it pulses towards it).
    static constexpr Color kTimerAlert{1.0f, 0.427f, 0.427f, 1.0f};
    /// The free-upgrade card over its station.
    static constexpr Color kOfferCard{1.0f, 1.0f, 1.0f, 0.96f};
    /// The shop button, and the badge of a free collection on it.
    static constexpr Color kShopButton = kGold;
    static constexpr Color kBadge{0.86f, 0.2f, 0.2f, 1.0f};

    // ---- the developer's tuning panel --------------------------------------------------------
    /// Opaque: nothing of the game shows through the panel.
    static constexpr Color kToolBackground{0.05f, 0.05f, 0.08f, 1.0f};
    static constexpr Color kToolField{1.0f, 1.0f, 1.0f, 0.15f};
    static constexpr Color kToolButton{0.25f, 0.45f, 0.85f, 1.0f};
    static constexpr Color kDanger{0.8f, 0.2f, 0.2f, 1.0f};

    // ---- colour-blind lines ------------------------------------------------------------------
    // The eight colours of the Okabe–Ito set, which stay apart with red-, green- and
    // blue-weak sight. Lines take them in level order from the strongest on the light map (the
    // yellow, faint there, comes last); trains by level from the darkest. Each line also has a
    // letter on its stations, so no one needs the colour alone.
    static constexpr Color kOkabeBlack{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr Color kOkabeOrange{0.902f, 0.624f, 0.0f, 1.0f};
    static constexpr Color kOkabeSkyBlue{0.337f, 0.706f, 0.914f, 1.0f};
    static constexpr Color kOkabeGreen{0.0f, 0.620f, 0.451f, 1.0f};
    static constexpr Color kOkabeYellow{0.941f, 0.894f, 0.259f, 1.0f};
    static constexpr Color kOkabeBlue{0.0f, 0.447f, 0.698f, 1.0f};
    static constexpr Color kOkabeVermillion{0.835f, 0.369f, 0.0f, 1.0f};
    static constexpr Color kOkabePurple{0.8f, 0.475f, 0.655f, 1.0f};
    static constexpr std::array<Color, 8> kColourBlindLines{
        kOkabeBlue,    kOkabeOrange, kOkabeGreen, kOkabeVermillion,
        kOkabeSkyBlue, kOkabePurple, kOkabeBlack, kOkabeYellow};
    static constexpr std::array<Color, 8> kColourBlindTrains{
        kOkabeBlack,  kOkabeBlue,   kOkabeVermillion, kOkabeGreen,
        kOkabePurple, kOkabeOrange, kOkabeSkyBlue,    kOkabeYellow};
    /// The line letter on a station's white centre.
    static constexpr Color kStationLetter = kInk;

    /// The colour-blind colour of the line at `index` in its level (cycling past the eighth).
    static constexpr Color ColourBlindLine(std::size_t index) {
        return kColourBlindLines[index % kColourBlindLines.size()];
    }
    /// The colour-blind body colour of a level-`level` train.
    static constexpr Color ColourBlindTrain(std::size_t level) {
        return kColourBlindTrains[level % kColourBlindTrains.size()];
    }
};

}  // namespace game
