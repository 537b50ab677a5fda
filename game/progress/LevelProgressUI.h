// LevelProgressUI — the header: level name, progress bar and percent, money, income per second.
//
// Follows GameData through its three change events instead of polling. GameData outlives the
// game scene, so the subscriptions end when the header is destroyed (a level change reloads
// the scene and builds a new header).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Slider;
class TextLabel;
}  // namespace engine

namespace game {

class GameData;

class LevelProgressUI : public engine::Component {
public:
    // ---- set in the scene ----------------------------------------------------------------------
    engine::TextLabel* _levelName = nullptr;
    engine::Slider* _progress = nullptr;  ///< value 0..1
    engine::TextLabel* _money = nullptr;
    engine::TextLabel* _moneyPerSec = nullptr;
    engine::TextLabel* _progressText = nullptr;

    /// The game manager's GameData, or nullptr without a manager.
    static GameData* Data();

    /// Income per second: below 100 at most one decimal ("#.#", ".5"), else the money format;
    /// then " /sec".
    static std::string MoneyPerSecText(double moneyPerSec);
    /// "0" for 0, else the percent as a whole number ("#"); then "%".
    static std::string ProgressText(float progress);
    /// "0" for 0, else the money format.
    static std::string MoneyText(double money);

    void OnMoneyPerSecChanged();
    void OnLevelProgressChanged();
    void OnMoneyChanged(double money);

    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    /// Subscriptions are not copied with the component: a copy subscribes on its own Start.
    struct Link {
        engine::Subscription subscription;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
    };

    Link moneyLink_;
    Link moneyPerSecLink_;
    Link progressLink_;
};

}  // namespace game
