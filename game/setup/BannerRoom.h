// BannerRoom — makes room for the ad banner in the game's layout: whenever the banner's area
// changes (it loads, shows, hides, the screen turns), the strip it takes from the safe area is
// reserved on the screen (Screen::SetReservedStrips), at the top or the bottom where the banner
// is. The game's safe-area layouts follow: the header hangs below a top banner, the upgrade cards
// stand above a bottom one, and the camera frames the map between them.
//
// A runtime service made with the ad network (GameServices); it ends its subscription with
// itself. Frame phase: the ad network's Update, where the banner's area is reported.
#pragma once

#include "engine/core/Event.h"

namespace adnet {
class AdNetwork;
struct BannerArea;
}  // namespace adnet
namespace engine {
class Runtime;
}

namespace game {

class BannerRoom {
public:
    BannerRoom(engine::Runtime& runtime, adnet::AdNetwork& network);

private:
    void Reserve(const adnet::BannerArea& area);

    engine::Runtime& rt_;
    engine::Subscription changed_;
};

}  // namespace game
