/*
 * Turns the time since the last save into a sum and offers it in a popup. CheckOfflineReward
 * measures the time, CalculateOfflineReward sets _offlineMoney, and the ShowWhenReady routine
 * binds the two claims. The claims read _offlineMoney when pressed, not when bound, and both set
 * it to 0. RewardsSession holds the once-per-run flag and the offered and claimed sums.
 */
#include "game/rewards/RewardController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Calendar.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdsManager.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Rounding.h"
#include "game/progress/SaveFormat.h"
#include "game/rewards/OfflineRewardPopup.h"
#include "game/rewards/RewardMoney.h"
#include "game/rewards/RewardsSession.h"
#include "game/shell/Popup.h"

namespace game {

RewardController::RewardController(GameManager& manager, engine::Component& host)
    : _data(&manager.GameData()), _manager(&manager), host_(&host) {}

void RewardController::CheckOfflineReward() {
    // A reference, so setting it below marks the session itself, which is looked up by runtime and
    // not owned by this controller.
    bool& checked = RewardsSession::Of(host_->GetRuntime()).offlineRewardChecked;
    if (checked) {
        return;
    }
    checked = true;  // before anything else: a failure below is not tried again
    double seconds = 0.0;
    if (!SecondsAway(*_data, host_->GetRuntime().GetCalendar().UtcNowTicks(), seconds)) {
        return;
    }
    if (seconds > kMinimumSeconds) {
        CalculateOfflineReward(seconds);
    }
}

// When this returns false, `seconds` keeps the value the caller gave it.
bool RewardController::SecondsAway(const GameData& data, long long nowTicks, double& seconds) {
    const std::optional<std::int64_t> saved = SaveFormat::ReadDate(data.lastSessionDate);
    if (!saved) {
        return false;
    }
    seconds = static_cast<double>(nowTicks - *saved) / static_cast<double>(engine::kTicksPerSecond);
    return true;
}

double RewardController::AmountFor(double seconds, const GameData& data) {
    if (!(data.maxOfflineSecCurrent > 0.0) || !(seconds > 0.0)) {
        return 0.0;
    }
    // With a cap of 7200, an income of 10 and a share of 0.5, 10000 seconds away pay 7200 × 10 ×
    // 0.5 = 36000.
    const double paidSeconds = std::min(seconds, data.maxOfflineSecCurrent);
    const double amount = Rounding::AwayFromZero(
        paidSeconds * data.MoneyPerSec() * static_cast<double>(data.maxPercentOfflineCurrent), 0);
    return RewardMoney::Usable(amount);
}

void RewardController::CalculateOfflineReward(double seconds) {
    _manager->NewCalcMoneyPerSec();
    _offlineMoney = AmountFor(seconds, *_data);
    RewardsSession::Of(host_->GetRuntime()).offlineOffered = _offlineMoney;
    if (_offlineMoney > 0.0) {
        host_->StartRoutine(ShowWhenReady());
    }
}

engine::Routine RewardController::ShowWhenReady() {
    // The deadline is fixed once, in unscaled time, so the wait still ends when the game's time
    // scale is 0.
    const double until = host_->GetRuntime().Clock().UnscaledTimeAsDouble() + kAdWaitSeconds;
    engine::Runtime* rt = &host_->GetRuntime();
    engine::WaitUntil wait{[rt, until] {
        return Tarnwick::AdsManager::HasLoadedAd(Tarnwick::EAdType::REWARDED, true) ||
               rt->Clock().UnscaledTimeAsDouble() >= until;
    }};
    co_await std::move(wait);
    // When no popup comes back, nothing is paid and the sum stays in _offlineMoney.
    if (auto* popup = Popup::Show<OfflineRewardPopup>()) {
        popup->SetData(
            _offlineMoney, [this] { ClaimOfflineReward(); },
            [this] { ClaimOfflineTripleReward(); });
    }
}

void RewardController::ClaimOfflineReward() {
    RewardsSession::Of(host_->GetRuntime()).offlineClaimed += _offlineMoney;
    RewardMoney::Add(*_data, _offlineMoney);
    _offlineMoney = 0.0;
}

void RewardController::ClaimOfflineTripleReward() {
    // Both sums are taken before the field is cleared: 100 unclaimed adds 300, and a later claim
    // of either kind adds 0.
    RewardsSession::Of(host_->GetRuntime()).offlineClaimed += _offlineMoney * 3.0;
    RewardMoney::Add(*_data, _offlineMoney * 3.0);
    _offlineMoney = 0.0;
}

}  // namespace game
