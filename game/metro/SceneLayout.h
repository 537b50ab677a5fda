// SceneLayout — every size, offset, colour and sorting order of the game scene's map objects, in
// one place. World sizes are map units (a level's points are 1.5 to 3 units apart); sorting
// orders: segments < plain points < stations < station counters < trains < pop-ups.
#pragma once

#include "engine/core/Math.h"

namespace game {

struct SceneLayout {
    // ---- camera ----------------------------------------------------------------------------
    static constexpr float kCameraSize = 9.0f;  ///< half the view height
    static constexpr engine::Color kBackground{0.96f, 0.95f, 0.92f, 1.0f};
    /// The player's pinch zoom, half view heights: as close as this, and as far on a 9:16
    /// screen (a narrower one may zoom out further, to see as much of the map's width).
    static constexpr float kMinZoom = 4.0f;
    static constexpr float kMaxZoom = 16.0f;

    // ---- segments and plain points -----------------------------------------------------------
    static constexpr float kSegmentWidth = 0.24f;
    static constexpr int kSegmentSorting = -100;
    static constexpr float kPlainPointSize = 0.22f;
    static constexpr int kPlainPointSorting = -90;

    // ---- stations ----------------------------------------------------------------------------
    static constexpr int kSeatStages = 3;  ///< skins and counter groups per station and train
    static constexpr float kBigStationMapScale = 1.3f;
    static constexpr float kStationSize = 0.62f;
    static constexpr float kStationInnerSize = 0.34f;
    static constexpr engine::Color kStationInner{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr int kStationSorting = -50;
    static constexpr float kStationTapRadius = 0.55f;
    /// The counter's first column stands just clear of an interchange ring.
    static constexpr engine::Vector3 kStationCounterOffset{1.12f, 0.0f, 0.0f};
    static constexpr engine::Vector3 kButtonAnchorOffset{0.0f, 0.85f, 0.0f};
    static constexpr float kInterchangeRingSize = 0.98f;  ///< around a station of several lines
    static constexpr float kInterchangeRingWidth = 0.08f;
    static constexpr engine::Color kInterchangeRing{0.16f, 0.17f, 0.2f, 1.0f};
    /// The line's letter on the station's centre (colour-blind lines), one letter or several.
    static constexpr float kLetterFontSize = 0.3f;
    static constexpr float kLettersFontSize = 0.2f;
    static constexpr float kTutorialRingSize = 1.0f;
    static constexpr engine::Color kTutorialRing{1.0f, 0.78f, 0.1f, 1.0f};

    // ---- seat counters (12 marks in 2 rows of 6) -----------------------------------------------
    static constexpr int kCounterMarks = 12;
    static constexpr int kCounterColumns = 6;
    static constexpr float kStationMarkSpacing = 0.2f;
    static constexpr float kStationMarkSize = 0.17f;
    static constexpr float kTrainMarkSpacing = 0.15f;
    static constexpr float kTrainMarkSize = 0.13f;
    static constexpr float kMarkRing = 0.032f;

    // ---- trains --------------------------------------------------------------------------------
    static constexpr engine::Vector2 kTrainBodySize{1.0f, 0.42f};
    static constexpr float kTrainCorner = 0.14f;

    // ---- money pop-up and opening effect ---------------------------------------------------
    static constexpr engine::Vector3 kCoinOffset{0.0f, 0.55f, 0.0f};
    static constexpr engine::Vector3 kCoinRise{0.0f, 0.7f, 0.0f};
    static constexpr float kCoinSeconds = 0.9f;
    static constexpr float kCoinFontSize = 0.36f;
    static constexpr engine::Vector3 kCoinShadowOffset{0.03f, -0.03f, 0.0f};
    static constexpr engine::Color kCoinText{1.0f, 0.84f, 0.2f, 1.0f};
    static constexpr engine::Color kCoinShadow{0.1f, 0.1f, 0.1f, 0.6f};
    static constexpr int kCoinSorting = 30000;
    static constexpr int kUnlockParticles = 24;

    // ---- edge arrow of the camera ----------------------------------------------------------
    /// The width of its base and its length to the tip: a slim arrow reads as one.
    static constexpr engine::Vector2 kCursorSize{0.5f, 0.85f};
    static constexpr engine::Color kCursor{0.16f, 0.17f, 0.2f, 1.0f};  ///< dark on the light map
    static constexpr int kCursorSorting = 31000;

    // ---- the room a station keeps when the camera frames the network ------------------------
    /// Around an open station: its marker, its interchange ring, a train standing in it.
    static constexpr float kFrameStationRoom = 0.75f;
    /// Its marker alone, the least it keeps when the view cannot hold them all.
    static constexpr float kFrameMarkerRoom = kStationSize * 0.5f + 0.05f;
    /// To the right of its centre: the far edge of its seat counter.
    static constexpr float kFrameCounterRight =
        kStationCounterOffset.x + (kCounterColumns - 1) * kStationMarkSpacing + kStationMarkSize;
    /// Around an open plain point: the width of the track.
    static constexpr float kFramePointRoom = 0.3f;
    /// Around the station on offer and its price: clear of the edges of the view.
    static constexpr float kFrameOfferRoom = 0.35f;
};

}  // namespace game
