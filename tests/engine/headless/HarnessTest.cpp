/*
 * Drives a headless engine instance from tests: simulated taps, drags, typing and raw touches go
 * in, and listeners, label texts, clocks and a warning counter show what came out. Each test
 * builds its scene in the fixture's runtime with the uitest helpers, then acts on objects through
 * the harness by name or by path. Input takes effect through frames, which the tap, drag and
 * typing helpers play themselves, while raw touches need RunFrames before their effect is checked.
 * The log sink is shared state outside the fixture, so it is set and reset around each test.
 */
#include "engine/headless/Harness.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Screen.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Harness;
using engine::Vector2;
using engine::Vector3;

namespace {

// Keeps the harness's warnings out of the test output and countable.
class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every message counts, whatever its level, so the exact counts below also prove that
        // nothing else was logged. The harness is a member and is built before this runs, so
        // messages from its construction are not counted.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view) { ++warnings; });
    }
    // The sink captured `this`, so it has to be replaced before the fixture is destroyed.
    void TearDown() override { engine::Log::SetSink({}); }

    Harness h;
    int warnings = 0;
};

}  // namespace

TEST_F(HarnessTest, StartsWithTheHeadlessDefaults) {
    EXPECT_EQ(h.GetScreen().Width(), 1080);
    EXPECT_EQ(h.GetScreen().Height(), 1920);
    EXPECT_EQ(&engine::Screen::Of(h.Rt()), &h.GetScreen());
    // Compared with a freshly made ManualCalendar and not with the wall clock, so the start date
    // is the same in each run.
    EXPECT_EQ(h.Rt().GetCalendar().UtcNowTicks(), engine::ManualCalendar().UtcNowTicks());
    EXPECT_DOUBLE_EQ(h.FrameSeconds(), 1.0 / 60.0);
}

TEST_F(HarnessTest, TheRuntimesStoreIsTheMemoryStoreAndARestartSeesOnlyWhatWasSaved) {
    auto* store = h.Rt().GetService<engine::PreferencesStore>();
    ASSERT_EQ(store, &h.Prefs());
    store->SetInt("Saved", 7);
    ASSERT_TRUE(store->Save());
    // Set after Save, so it exists in the live store but must be absent from the saved copy.
    store->SetInt("NotSaved", 1);

    Harness restarted({.savedPreferences = h.SavedPreferences()});
    auto* again = restarted.Rt().GetService<engine::PreferencesStore>();
    EXPECT_EQ(again->GetInt("Saved"), 7);
    EXPECT_FALSE(again->HasKey("NotSaved"));
}

TEST_F(HarnessTest, RunSecondsRunsWholeFramesAtTheFixedStep) {
    EXPECT_EQ(h.RunSeconds(1.0), 60);
    EXPECT_EQ(h.Rt().Clock().FrameCount(), 60);
    EXPECT_NEAR(h.Rt().Clock().TimeAsDouble(), 1.0, 1e-9);
    // 0.01 s is 0.6 of a frame at 60 frames a second, and is rounded up to 1.
    EXPECT_EQ(h.RunSeconds(0.01), 1);  // a part of a frame is a whole frame
    EXPECT_EQ(h.RunSeconds(0.0), 0);
    EXPECT_EQ(h.RunSeconds(-3.0), 0);
}

TEST_F(HarnessTest, MovesTheCalendarWithoutTouchingTheFrameClocks) {
    const auto before = h.Rt().GetCalendar().UtcNowTicks();
    // One hour passes on the calendar alone; the frame count stays 0 because no frame is played
    // for it.
    h.AdvanceCalendar(3600.0);
    EXPECT_EQ(h.Rt().GetCalendar().UtcNowTicks() - before, 3600LL * engine::kTicksPerSecond);
    EXPECT_EQ(h.Rt().Clock().FrameCount(), 0);
}

TEST_F(HarnessTest, TapObjectClicksAButtonThroughHitTesting) {
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::Button* button =
        uitest::MakeButton(h.Rt(), &canvas->GetGameObject(), "Play", {0, -300});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    ASSERT_TRUE(h.TapObject("Canvas/Play"));
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(h.TapObject("Play"));  // by name as well
    EXPECT_EQ(clicks, 2);
}

TEST_F(HarnessTest, APopupOverAButtonBlocksTheTap) {
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::GameObject* root = &canvas->GetGameObject();
    engine::Button* button = uitest::MakeButton(h.Rt(), root, "Buy", {0, 0});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // A later sibling is drawn on top: its backdrop swallows the touch.
    engine::Image* popup = uitest::MakePanel(h.Rt(), root, "Popup", {0, 0}, {800, 800});

    // True means that the tap was played at the button's place, not that the button received it:
    // the popup covers that point, so no click is counted.
    ASSERT_TRUE(h.TapObject("Canvas/Buy"));
    EXPECT_EQ(clicks, 0);

    popup->GetGameObject().SetActive(false);
    ASSERT_TRUE(h.TapObject("Canvas/Buy"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(HarnessTest, TapObjectTapsAWorldColliderThroughTheCamera) {
    uitest::MakeCamera(h.Rt(), {10, 20, -10}, 5.0f);
    // The target is 2 units right of and 2 below the camera's x and y, so its screen position has
    // to be worked out from the camera.
    engine::TapCollider* station = uitest::MakeTapTarget(h.Rt(), "Station", {12, 18, 0});
    int taps = 0;
    auto sub = station->onTap.Subscribe([&] { ++taps; });

    ASSERT_TRUE(h.TapObject("Station"));
    EXPECT_EQ(taps, 1);
}

TEST_F(HarnessTest, TapObjectRefusesWhatCannotBeTapped) {
    uitest::MakeCamera(h.Rt());
    engine::TapCollider* far = uitest::MakeTapTarget(h.Rt(), "Far", {100, 0, 0});
    int taps = 0;
    auto sub = far->onTap.Subscribe([&] { ++taps; });
    engine::TapCollider* hidden = uitest::MakeTapTarget(h.Rt(), "Hidden", {0, 0, 0});
    hidden->GetGameObject().SetActive(false);

    EXPECT_FALSE(h.TapObject("Missing"));
    EXPECT_FALSE(h.TapObject("Far"));     // off screen
    EXPECT_FALSE(h.TapObject("Hidden"));  // inactive
    EXPECT_EQ(taps, 0);
    // One message for each of the three refusals.
    EXPECT_EQ(warnings, 3);
    EXPECT_EQ(h.Rt().Clock().FrameCount(), 0);  // nothing was played
}

TEST_F(HarnessTest, DragOnASliderSetsItsValue) {
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::RectTransform* track =
        uitest::MakeRect(h.Rt(), &canvas->GetGameObject(), "Volume", {0, 0}, {800, 60});
    track->GetGameObject().AddComponent<engine::Image>();
    auto* slider = track->GetGameObject().AddComponent<engine::Slider>();
    // Starts at a value the drag cannot end on, so the last check proves that the listener ran.
    float last = -1.0f;
    slider->onValueChanged.AddListener([&](float v) { last = v; });

    // The track spans x = 140..940 on the 1080-wide screen; 740 is three quarters along.
    h.Drag({140, 960}, {740, 960}, 6);
    // The drag ends 740 - 140 = 600 pixels along a track 800 wide, and 600 / 800 = 0.75.
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_FLOAT_EQ(last, 0.75f);
}

TEST_F(HarnessTest, TypesIntoAnInputField) {
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::Image* box =
        uitest::MakePanel(h.Rt(), &canvas->GetGameObject(), "Amount", {0, 200}, {600, 100});
    auto* field = box->GetGameObject().AddComponent<engine::InputField>();
    field->contentType = engine::InputContentType::DecimalNumber;
    engine::GameObject* textObject = h.Rt().CreateObject("Text", &box->GetGameObject());
    textObject->AddComponent<engine::RectTransform>()->Stretch();
    field->textComponent =
        engine::Ref<engine::TextLabel>(textObject->AddComponent<engine::TextLabel>());
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });

    // TypeInto also ends the edit: afterwards onEndEdit has fired with the accepted text and the
    // field has lost its focus.
    ASSERT_TRUE(h.TypeInto("Canvas/Amount", "-12.5.x3"));
    EXPECT_EQ(field->Text(), "-12.53");  // the second '.' and the letter are refused
    EXPECT_EQ(ended, "-12.53");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(h.TextOf("Canvas/Amount/Text"), "-12.53");
    // The box has no label of its own here, yet asking for its text gives what its field shows.
    EXPECT_EQ(h.TextOf("Canvas/Amount"), "-12.53");
}

TEST_F(HarnessTest, TextOfReadsALabelByPath) {
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::RectTransform* header =
        uitest::MakeRect(h.Rt(), &canvas->GetGameObject(), "Header", {0, 800}, {1000, 100});
    engine::GameObject* money = h.Rt().CreateObject("Money", &header->GetGameObject());
    money->AddComponent<engine::TextLabel>()->text = "1.5K";

    EXPECT_EQ(h.TextOf("Canvas/Header/Money"), "1.5K");
    EXPECT_EQ(h.Find("Money"), money);
    EXPECT_EQ(h.TextOf("Canvas/Nothing"), "");
    // Only the missing path logs a message; the lookups that succeeded stay silent.
    EXPECT_EQ(warnings, 1);
}

TEST_F(HarnessTest, ATouchThatBeganOnUiIsReportedOverUiUntilItIsGone) {
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    uitest::MakePanel(h.Rt(), &canvas->GetGameObject(), "Bar", {0, 0}, {1080, 200});

    // The bar is 200 high around y = 960, so it covers 860 to 1060: the touch starts on it, and
    // the later move to y = 100 leaves it.
    h.TouchDown({540, 960}, 3);
    h.RunFrames(1);
    EXPECT_TRUE(h.Events().IsTouchOverUi(3));
    EXPECT_TRUE(h.Events().IsPointerOverUi());
    h.TouchMove({540, 100}, 3);  // off the bar: still a UI touch
    h.RunFrames(1);
    EXPECT_TRUE(h.Events().IsTouchOverUi(3));
    h.TouchUp({540, 100}, 3);
    // The flags are checked two frames after the release, so the test does not fix what they say
    // in the frame that handles it.
    h.RunFrames(2);
    EXPECT_FALSE(h.Events().IsTouchOverUi(3));
    EXPECT_FALSE(h.Events().IsPointerOverUi());
}
