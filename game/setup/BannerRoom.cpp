/*
 * Passes the ad banner's area on to the screen as a reserved strip, once at construction and again
 * at each reported change.
 */
#include "game/setup/BannerRoom.h"

#include "engine/core/Runtime.h"
#include "engine/world/Screen.h"
#include "sdk/ads/AdNetwork.h"

namespace game {

BannerRoom::BannerRoom(engine::Runtime& runtime, adnet::AdNetwork& network) : rt_(runtime) {
    changed_ = network.bannerAreaChanged.Subscribe(
        [this](const adnet::BannerArea& area) { Reserve(area); });
    // The event tells only of later changes, so a banner already up is taken in here.
    Reserve(network.CurrentBannerArea());
}

void BannerRoom::Reserve(const adnet::BannerArea& area) {
    auto* screen = rt_.GetService<engine::Screen>();
    if (screen == nullptr) {
        return;
    }
    const float reach = area.ReachIntoSafeArea(screen->SafeArea());
    const bool top = area.position == adnet::BannerPosition::TopCenter;
    // Both strips are set together: a reach of 90 gives (90, 0) at the top and (0, 90) at the
    // bottom, so a banner that moves frees its old strip.
    screen->SetReservedStrips(top ? reach : 0.0f, top ? 0.0f : reach);
}

}  // namespace game
