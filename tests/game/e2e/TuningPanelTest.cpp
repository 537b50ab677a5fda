// The tuning panel on the whole game scene, with every other part of the screen built: it is
// drawn over all of them and takes its own taps, whatever else is open.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/ProgressScene.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "game/shell/Popup.h"
#include "game/shell/SettingsPopup.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

bool IsBelow(const engine::GameObject* object, const engine::GameObject* root) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == root) {
            return true;
        }
    }
    return false;
}

class TuningPanelTest : public ::testing::Test {
protected:
    TuningPanelTest() {
        TutorialProgress::SetCurrentStep(0);
        AdminPanel::SetAutoMoveCamera(true);
        GameScenes::Register(w.Rt(), {.tuningPanel = true});
        w.Rt().LoadScene(SampleScene::kName);
        w.h.RunSeconds(1.1);
    }
    shelltest::ShellWorld w;
};

TEST_F(TuningPanelTest, NothingOfTheGameDrawsOverThePanelOrTakesItsTaps) {
    for (int i = 0; i < AdminPanel::kOpenTaps; ++i) {
        ASSERT_TRUE(w.h.TapObject("HudCanvas/Header/LevelName"));
    }
    AdminPanel* panel = w.Rt().FindComponent<AdminPanel>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->content->ActiveInHierarchy());
    // A popup of the game opening meanwhile stays under the panel.
    ASSERT_NE(Popup::Show<SettingsPopup>(), nullptr);
    w.h.RunFrames(30);

    // Canvases draw in their order, so the panel's must be above every other one.
    const engine::GameObject* panelRoot = &panel->GetGameObject();
    for (engine::Canvas* canvas : w.Rt().FindComponents<engine::Canvas>(true)) {
        if (&canvas->GetGameObject() != panelRoot) {
            SCOPED_TRACE(canvas->GetGameObject().Name());
            EXPECT_LT(canvas->sortingOrder, ProgressScene::kPanelSorting);
        }
    }
    // And each of its controls is the topmost thing under a finger.
    engine::EventSystem& events = engine::EventSystem::Of(w.Rt());
    for (const auto& control : panel->content->Children()) {
        SCOPED_TRACE(control->Name());
        if (!control->ActiveInHierarchy()) {
            continue;
        }
        const auto point = w.h.ScreenPointOf(*control);
        ASSERT_TRUE(point.has_value());
        const engine::Graphic* top = events.RaycastUi(*point);
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(IsBelow(&top->GetGameObject(), panelRoot)) << top->GetGameObject().Name();
    }
}

}  // namespace
}  // namespace game
