// OfflineRewardPopup — what the trains earned while the game was closed: the single amount on
// the claim button, three times the amount on the rewarded-ad button.
//
// `SetData` fills and binds it: an amount of 0 or less (or not a number) closes it at once;
// otherwise the claim button pays `claim` and closes (its earlier claim listener is removed, the
// kit's click sound stays), a watched advertisement pays
// `claimTriple` and closes. Each call drops what an earlier one bound, so one press never pays
// twice; an advertisement closed early pays nothing and leaves the popup open, the single claim
// still possible. The close button pays nothing.
//
// Frame phase: the caller's (SetData); the claims run in the Input phase, the triple one in
// the ad network's Update phase.
#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/shell/BasePopup.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

namespace game {

class RewardedAdButton;

class OfflineRewardPopup : public BasePopup {
public:
    OfflineRewardPopup() = default;
    OfflineRewardPopup(const OfflineRewardPopup&) = delete;
    OfflineRewardPopup& operator=(const OfflineRewardPopup&) = delete;

    // ---- set in the scene -------------------------------------------------------------------
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::TextLabel> _offlineRewardText;
    engine::Ref<engine::TextLabel> _offlineTripleRewardText;
    engine::Ref<RewardedAdButton> _rewardedAdButton;

    void SetData(double reward, std::function<void()> claim, std::function<void()> claimTriple);

private:
    engine::Subscription tripleSubscription_;
    engine::ListenerId claimListener_ = 0;
};

}  // namespace game
