// AdObject — one ad unit the game asked the network for: its id, its format and the ad loaded
// for it. The base of RewardedAd, InterstitialAd and BannerAd.
//
// What it is for: the caller creates it through the AdNetwork, subscribes to its reports and
// calls `Load`. The answer, `loaded` or `loadFailed`, comes in the AdNetwork's frame phase of a
// later frame, never inside `Load`. Reports of an object the caller has let go of are dropped.
// A loaded ad stays loaded until it is shown (full-screen formats) or replaced.
//
// Frame phase: reports arrive in the Update phase, before the game's components update.
// It never draws; the network draws what is shown.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "sdk/ads/AdTypes.h"

namespace adnet {

class AdNetwork;

enum class AdState {
    Idle,       ///< nothing loaded, no load running
    Loading,    ///< a load is on its way
    Ready,      ///< an ad is loaded
    Showing,    ///< on screen (full-screen formats)
    Destroyed,  ///< a destroyed banner; every call is ignored
};

class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    AdObject(AdNetwork& network, AdFormat format, std::string adUnitId);
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;
    virtual ~AdObject();

    const std::string& AdUnitId() const { return adUnitId_; }
    AdFormat Format() const { return format_; }
    AdState State() const { return state_; }
    /// The ad that is loaded or showing; empty otherwise.
    const std::optional<AdInfo>& Loaded() const { return loadedAd_; }

    /// Asks for an ad. Ignored while a load runs, while showing, once destroyed, and for a
    /// loaded full-screen ad; a loaded banner fetches a new creative.
    void Load();

    engine::Event<const AdInfo&> loaded;
    engine::Event<const AdError&> loadFailed;

protected:
    /// The network, or nullptr once the network has gone.
    AdNetwork* Network() const { return network_; }

private:
    friend class AdNetwork;
    AdNetwork* network_;
    AdFormat format_;
    std::string adUnitId_;
    AdState state_ = AdState::Idle;
    std::optional<AdInfo> loadedAd_;
    std::size_t creativeIndex_ = 0;  // of the loaded ad, into the settings' creatives
    bool loadRunning_ = false;       // also while a loaded banner fetches its next creative
};

}  // namespace adnet
