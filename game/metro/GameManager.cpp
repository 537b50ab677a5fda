/*
 * Runs start-up step by step, then turns boarded passengers into money and estimates income per
 * second. Start feeds each entry of kStartupSteps to RunStartupStep, which does the work itself or
 * calls a hook; currentLevel_ links the steps and may be null when there are no levels. OnPayment
 * prices a boarding through PaymentFor, stores the balance and then informs the station and the
 * hooks. PaymentFor and NewCalcMoneyPerSec share IncomeFactor, so both follow the same seat stage.
 */
#include "game/metro/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenScheduler.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Rounding.h"
#include "game/metro/StationMetro.h"
#include "game/metro/Utils.h"

namespace game {
namespace {

constexpr int kTargetFrameRate = 60;
constexpr float kMoneyPerSecDelay = 0.5f;         ///< unscaled seconds after start
constexpr float kLevelCompleteCheckDelay = 1.0f;  ///< unscaled seconds after start

/// 13 × the seat stage, or 1 at stage 0. In double, so that no metro level can overflow it (its
/// products with seats and people are exact in a double either way).
double IncomeFactor(int metroLevel) {
    // Levels 0 to 11 are stage 0 and give 0, which is raised to 1; level 12 gives 13 and level 24
    // gives 26.
    const double f = 13.0 * static_cast<double>(GameData::StageFor(metroLevel));
    return f > 1.0 ? f : 1.0;
}

}  // namespace

// ---- start-up sequence ----------------------------------------------------------------------

void GameManager::Start() {
    // A duplicate manager runs no step, so hooks and level set-up are not triggered a second time.
    if (IsDuplicate()) {
        return;
    }
    for (const StartupStep step : kStartupSteps) {
        RunStartupStep(step);
    }
}

void GameManager::RunStartupStep(StartupStep step) {
    switch (step) {
        case StartupStep::CapFrameRate:
            GetRuntime().Clock().SetTargetFrameRate(kTargetFrameRate);
            return;
        case StartupStep::SilenceLog:
            engine::Log::SetEnabled(false);
            return;
        case StartupStep::LoadGame:
            hooks.loadGame();
            // The load hook may have set the level already; the index decides only when it has
            // not.
            if (currentLevel_ == nullptr) {
                ChooseCurrentLevel();
            }
            return;
        case StartupStep::InitBonuses:
            hooks.initBonuses();
            return;
        case StartupStep::CreateControllers:
            hooks.createControllers();
            return;
        case StartupStep::ShowCurrentLevel:
            ShowOnlyCurrentLevel();
            return;
        case StartupStep::InitializeLevel:
            if (currentLevel_ != nullptr) {
                currentLevel_->InitializationLevel();
            }
            return;
        case StartupStep::CreateStationController:
            hooks.createStationController();
            return;
        case StartupStep::SetCameraBorder:
            if (currentLevel_ != nullptr) {
                hooks.setCameraBorder(currentLevel_->CameraRestrictionsRect,
                                      currentLevel_->camPositionLevel);
            }
            return;
        case StartupStep::Unpause:
            pause_ = false;
            return;
        case StartupStep::ScheduleChecks:
            ScheduleStartChecks();
            return;
        case StartupStep::TrackLevelStarted:
            hooks.trackLevelStarted();
            return;
    }
}

// The trailing true selects unscaled time, so a changed time scale does not move these checks.
void GameManager::ScheduleStartChecks() {
    engine::TweenScheduler& tweens = engine::Tweens(*this);
    tweens
        .DelayedCall(
            kMoneyPerSecDelay, [this] { NewCalcMoneyPerSec(); }, true)
        .SetTarget(this);
    tweens
        .DelayedCall(
            kLevelCompleteCheckDelay, [this] { hooks.checkLevelComplete(); }, true)
        .SetTarget(this);
}

void GameManager::ChooseCurrentLevel() {
    // Without a load step the level index of GameData decides, clamped to the last level.
    if (levels.empty()) {
        return;
    }
    const int last = static_cast<int>(levels.size()) - 1;
    // With 4 levels, index 9 gives level 3 and index -1 gives level 0.
    currentLevel_ = levels[static_cast<std::size_t>(std::clamp(gameData->curLevelIndex, 0, last))];
}

void GameManager::ShowOnlyCurrentLevel() {
    // Hiding comes first because the current level is normally in this list too; the other way
    // round it would end up hidden.
    for (Level* level : levels) {
        level->GetGameObject().SetActive(false);
    }
    if (currentLevel_ != nullptr) {
        currentLevel_->GetGameObject().SetActive(true);
    }
}

void GameManager::Update() {
    if (hooks.rateUsCheck.Connected()) {
        hooks.rateUsCheck();
    } else {
        Component::Update();  // nothing to do per frame: leave the update list
    }
}

// ---- economy --------------------------------------------------------------------------------

float GameManager::SpeedTrain() const {
    // The bonus is multiplied in on each read and not stored, so the base speed needs no restoring
    // when it ends.
    return gameData->speedTrainCurrent * hooks.speedModifier();
}

double GameManager::PaymentFor(int people, const StationMetro& station) const {
    const double factor = IncomeFactor(gameData->MetroLevel);
    const float m = hooks.moneyModifier();
    // With costCurrent 2.5, level 12, 2 people and a money bonus of 3, this is 2.5 × (13 × 2) × 3
    // = 195.
    double income = Rounding::AwayFromZero(
        gameData->costCurrent * (factor * static_cast<double>(people)) * static_cast<double>(m), 2);
    const int level = station.StationLevel();
    // The station's percentage is taken from the already rounded income and added to it: 20
    // percent on 195 adds 39 and pays 234. Below level 1 the table is not read.
    if (level >= 1) {
        const double percent = upgradeStationData->BasicIncomeAt(level);
        income = income + Rounding::HalfToEven(income * percent / 100.0);
    }
    return income;
}

void GameManager::OnPayment(int people, StationMetro& station, const LineMetro* line) {
    const double income = PaymentFor(people, station);
    constexpr double kMax = std::numeric_limits<double>::max();
    const double sum = gameData->Money() + income;
    // An overflowing sum is held at the largest finite double. NaN needs its own test because it
    // fails every comparison.
    gameData->SetMoney(sum >= kMax || std::isnan(sum) ? kMax : sum);
    // The balance is stored before this point, so the hooks below see it with the payment
    // included. The pop-up shows the income itself, even when the balance was capped.
    station.ShowEffectCoin(Utils::Format(income));
    hooks.playMoney();
    hooks.farePaid(people, income, line);
}

void GameManager::NewCalcMoneyPerSec() {
    const double factor = IncomeFactor(gameData->MetroLevel);

    int trains = 0;
    bool anyLine = false;
    if (currentLevel_ != nullptr) {
        anyLine = !currentLevel_->lines.empty();
        for (const LineMetro* line : currentLevel_->lines) {
            for (const Point* point : line->points) {
                const StationMetro* station = point->AsStation();
                // Trains are counted through the stations that hold them, and those at inactive
                // stations are left out.
                if (station != nullptr && station->IsActive) {
                    trains += station->TrainsCount();
                }
            }
        }
    }
    // The first train earns b and each further one 0.8 × b: 3 trains give k = 1.6, so 2.6 × b in
    // total. No trains gives -0.8, the same as no lines, which leaves a fifth of b.
    const double k = anyLine ? (trains - 1) * 0.8 : -0.8;
    // Level 12 with costCurrent 10 gives 19.44 + 10 × 13 / 5 = 45.44.
    const double b = gameData->MetroLevel * 1.62 + gameData->costCurrent * factor / 5.0;
    // A base speed of 0 (a broken record) would make the estimate infinite or NaN; count the
    // ratio as 1 then, so the offline reward and the vip bonus stay finite.
    const float ratio = gameData->speedTrainBase > 0.0f
                            ? gameData->speedTrainCurrent / gameData->speedTrainBase
                            : 1.0f;
    // With b = 45.44, 3 trains and a speed ratio of 1.5, the estimate is 45.44 × 2.6 × 1.5, about
    // 177.2. The money and speed bonuses are not part of it.
    gameData->SetMoneyPerSec((b + b * k) * static_cast<double>(ratio));
}

}  // namespace game
