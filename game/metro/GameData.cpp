/*
 * Stores each value before raising its event, so handlers reading the record see the new one.
 */
#include "game/metro/GameData.h"

namespace game {

void GameData::SetMoney(double value) {
    _money = value;
    MoneyChanged.Raise(_money);
}

void GameData::SetMoneyPerSec(double value) {
    maxMoneyPerSec = value;
    MoneyPerSecChanged.Raise();
}

void GameData::SetCurrentLevelProgress(float value) {
    _currentLevelProgress = value;
    CurrentLevelProgressChanged.Raise();
}

}  // namespace game
