/*
 * Shows GameData's money, income and level progress as header text and a bar. Start picks the
 * level name once, subscribes to the three change events and then calls each handler by hand.
 * After that the handlers redraw only the value that changed, and OnDestroy ends the
 * subscriptions. Controls that are not set are skipped.
 */
#include "game/progress/LevelProgressUI.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/Utils.h"

namespace game {

GameData* LevelProgressUI::Data() {
    GameManager* manager = GameManager::Instance();
    return manager != nullptr ? manager->gameData : nullptr;
}

std::string LevelProgressUI::MoneyPerSecText(double n) {
    // The limit is exclusive: 99.5 takes the one-decimal pattern, 100 already takes the money
    // format.
    return (n < 100.0 ? Utils::WritePattern(n, 1) : Utils::Format(n)) + " /sec";
}

std::string LevelProgressUI::ProgressText(float p) {
    // The value is a fraction, so 0.25 becomes 25 and shows as "25%".
    const float percent = p * 100.0f;
    return (p == 0.0f ? std::string("0") : Utils::WritePattern(static_cast<double>(percent), 0)) +
           "%";
}

std::string LevelProgressUI::MoneyText(double money) {
    return money == 0.0 ? std::string("0") : Utils::Format(money);
}

void LevelProgressUI::Start() {
    GameManager* manager = GameManager::Instance();
    GameData* data = Data();
    if (manager == nullptr || data == nullptr) {
        return;
    }
    const Level* level = manager->CurrentLevel();
    if (level == nullptr && !manager->Levels().empty()) {
        const int last = static_cast<int>(manager->Levels().size()) - 1;
        // Without a current level the name comes from the stored index, clamped into the list:
        // with 5 levels, index 7 gives the last one and -1 the first.
        level =
            manager->Levels()[static_cast<std::size_t>(std::clamp(data->curLevelIndex, 0, last))];
    }
    if (_levelName != nullptr && level != nullptr) {
        _levelName->text = level->LevelName();
    }
    // The callbacks capture `this`, so none of the three subscriptions may outlive this component;
    // OnDestroy resets them all.
    moneyPerSecLink_.subscription =
        data->MoneyPerSecChanged.Subscribe([this] { OnMoneyPerSecChanged(); });
    progressLink_.subscription =
        data->CurrentLevelProgressChanged.Subscribe([this] { OnLevelProgressChanged(); });
    moneyLink_.subscription = data->MoneyChanged.Subscribe([this](double m) { OnMoneyChanged(m); });
    // The events report later changes only, so these calls put the present values on screen.
    OnMoneyPerSecChanged();
    OnLevelProgressChanged();
    OnMoneyChanged(data->Money());
}

void LevelProgressUI::OnDestroy() {
    moneyLink_.subscription.Reset();
    moneyPerSecLink_.subscription.Reset();
    progressLink_.subscription.Reset();
}

void LevelProgressUI::OnMoneyPerSecChanged() {
    if (GameData* data = Data(); data != nullptr && _moneyPerSec != nullptr) {
        _moneyPerSec->text = MoneyPerSecText(data->MoneyPerSec());
    }
}

void LevelProgressUI::OnLevelProgressChanged() {
    GameData* data = Data();
    if (data == nullptr) {
        return;
    }
    const float p = data->CurrentLevelProgress();
    if (_progress != nullptr) {
        _progress->SetValue(p);
    }
    if (_progressText != nullptr) {
        _progressText->text = ProgressText(p);
    }
}

void LevelProgressUI::OnMoneyChanged(double money) {
    if (_money != nullptr) {
        _money->text = MoneyText(money);
    }
}

void LevelProgressUI::RemapReferences(const engine::CloneMap& map) {
    // A cloned header must write to its own labels and slider, so each control pointer goes
    // through the map; a new control field needs a line here too.
    map.Remap(_levelName);
    map.Remap(_progress);
    map.Remap(_money);
    map.Remap(_moneyPerSec);
    map.Remap(_progressText);
}

}  // namespace game
