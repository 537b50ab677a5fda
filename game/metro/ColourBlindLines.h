// ColourBlindLines — the look of one level's lines for players who ask for colour-blind lines
// (AccessOptions): each line in a colour of the colour-blind palette, its stations lettered (A,
// B, C… in level order) and its trains in the palette's colours by level; off, the level map's
// colours as they are and no letters.
//
// On the Level's object; the scene builder fills in both sets of colours, the letters and the
// two train tables. It applies the option when it starts and each time the option changes
// while the level is shown: lines, the segments drawn so far, plain points, stations (open and
// on offer) and trains take their colours at once. Only colours and the letters' visibility
// change; nothing of the network, a price or a saved value.
//
// Frame phase: Start; then the options' `changed` event.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class UpgradeTrainData;

class ColourBlindLines : public engine::Component {
public:
    // ---- set by the scene builder --------------------------------------------------------------
    /// Per line of the level, in level order: the map's colour and the colour-blind one.
    std::vector<engine::Color> mapColours;
    std::vector<engine::Color> safeColours;
    /// The letters written on the stations, shown only with colour-blind lines.
    std::vector<engine::Ref<engine::GameObject>> letters;
    /// What a letter covers (the dark centre of a grand station), hidden under it.
    std::vector<engine::Ref<engine::GameObject>> underLetters;
    /// The trains' colours by level: the tuning's, and the colour-blind ones.
    const UpgradeTrainData* mapTrains = nullptr;
    const UpgradeTrainData* safeTrains = nullptr;

    /// Gives the level the look of `on`.
    void Apply(bool on);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription changed_;
};

}  // namespace game
