// UpgradeButton — the common part of the four global upgrade buttons of the game screen.
//
// A press of `_button` buys the upgrade for money (a refused press changes nothing and still
// refreshes the view); `OnRewarded` applies it for free, for the rewarded-ad alternative
// `_rewardedAdButton`, which is shown exactly while money is below the price. Affordability is
// checked four times a second of game time; once the upgrade reaches its maximum the check
// stops for good and the alternative keeps its last visibility. Captions and prices change
// only at creation and after a press or a reward (`UpdateView`). The button's image is tinted
// `_enoughMoney` / `_notEnoughMoney` by affordability every frame; the button stays pressable.
//
// "Creation" waits for the game manager's upgrade manager: it runs in the first Start or Update
// that finds it, so the order in which the scene creates the two does not matter.
//
// Frame phase: Update; presses run in the Input phase (the button's click).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class GameData;
class UpgradeManager;

class UpgradeButton : public engine::Component {
public:
    static constexpr float kCheckInterval = 0.25f;  ///< seconds of game time

    // ---- set in the scene ---------------------------------------------------------------------
    engine::Button* _button = nullptr;
    /// The rewarded-ad alternative's object; empty until the rewards side provides one (its
    /// reward is bound to OnRewarded there).
    engine::GameObject* _rewardedAdButton = nullptr;
    /// The image tinted by affordability; empty: no tint.
    engine::Image* _buttonImage = nullptr;
    engine::Color _enoughMoney = engine::Color::White();
    engine::Color _notEnoughMoney = engine::Color::White();

    // ---- taken at creation ----------------------------------------------------------------------
    UpgradeManager* Manager = nullptr;
    GameData* Data = nullptr;

    virtual bool IsMax() const = 0;
    virtual double UpgradePrice() const = 0;
    /// The free upgrade of a watched advertisement, then UpdateView.
    virtual void OnRewarded() = 0;
    /// The purchase, then UpdateView.
    virtual void Upgrade() = 0;
    virtual void UpdateView() = 0;

    /// Whether creation has run (the upgrade manager was found).
    bool Ready() const { return Manager != nullptr && Data != nullptr; }
    float UpdateTime() const { return _updateTime; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    UpgradeButton() = default;
    UpgradeButton(const UpgradeButton& other);
    UpgradeButton& operator=(const UpgradeButton&) = delete;

    /// Shows or hides `object` when it is set.
    static void SetVisible(engine::GameObject* object, bool visible);

private:
    bool TryCreate();
    void SetRewardedVisibleByMoney();
    void Tint();

    float _updateTime = 0.0f;
    engine::Ref<engine::Button> bound_;
    engine::ListenerId clickListener_ = 0;
};

}  // namespace game
