/*
 * Drives buttons, toggles, sliders and input fields with simulated touches and keys, and checks
 * the values and events that come out. The scene structs build a control under a canvas and attach
 * listeners that record into their own members, so a test acts on the harness and then reads the
 * record. Raw touch calls are followed by RunFrames before the result is read, while Tap,
 * TapObject, Type and PressKey are checked directly after the call. The event class is also tested
 * alone, for changes made to its listeners while it is being invoked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Harness;
using engine::SelectionState;
using engine::Vector2;

namespace {

// The middle of the default 1080 x 1920 screen, where an element with centred anchors and a zero
// offset lies.
constexpr Vector2 kCentre{540, 960};

// The listener captures this, so a scene must stay where it was built; copying or moving it would
// leave the count going to the old object. The button belongs to the runtime inside h.
struct ButtonScene {
    Harness h;
    engine::Button* button;
    int clicks = 0;

    ButtonScene() {
        engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
        button = uitest::MakeButton(h.Rt(), &canvas->GetGameObject(), "Button", {0, 0}, {200, 100});
        button->onClick.AddListener([this] { ++clicks; });
    }
};

// A button that shows its state by its scale, as a shrinking button would.
class ScaleButton : public engine::Button {
public:
    std::vector<SelectionState> seen;

protected:
    // Does not call the base version, so the colour tint is replaced and not added to. The
    // recorded states let a test check which transitions ran.
    void DoStateTransition(SelectionState state, bool instant) override {
        seen.push_back(state);
        const float s = state == SelectionState::Pressed ? 0.95f : 1.0f;
        GetTransform().SetLocalScale({s, s, s});
        (void)instant;
    }
};

}  // namespace

TEST(ButtonTest, ClicksOnlyWhenTheFingerLiftsOverTheButtonItPressed) {
    struct Case {
        const char* what;
        Vector2 down;
        std::vector<Vector2> moves;
        Vector2 up;
        bool cancel;
        int clicks;
    };
    const Vector2 inside = kCentre + Vector2{50, 20};
    const Vector2 outside = kCentre + Vector2{300, 0};
    // The button covers x 440 to 640 and y 910 to 1010, so inside is (590, 980) and outside is
    // (840, 960). A click needs both the press and the release over the button; what happens in
    // between does not matter, and a cancelled touch gives none even though it never left.
    const Case cases[] = {
        {"press and release inside", kCentre, {}, kCentre, false, 1},
        {"slide within the button", kCentre, {inside}, inside, false, 1},
        {"wander off and come back", kCentre, {outside, inside}, inside, false, 1},
        {"release outside", kCentre, {outside}, outside, false, 0},
        {"press outside, release inside", outside, {inside}, inside, false, 0},
        {"cancelled", kCentre, {}, kCentre, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonScene s;
        s.h.TouchDown(c.down);
        // A frame runs after each touch step so that the event system sees them one at a time.
        // Without it a press, move and release could fall into the same frame.
        s.h.RunFrames(1);
        for (Vector2 m : c.moves) {
            s.h.TouchMove(m);
            s.h.RunFrames(1);
        }
        if (c.cancel) {
            s.h.GetInput().TouchCancel(0);
        } else {
            s.h.TouchUp(c.up);
        }
        s.h.RunFrames(1);
        EXPECT_EQ(s.clicks, c.clicks);
        // Whatever the outcome, no press may be left over, or the button would stay in its pressed
        // look.
        EXPECT_FALSE(s.button->IsPressed());
    }
}

TEST(ButtonTest, IsPressedWhileAFingerIsDownOnIt) {
    ButtonScene s;
    s.h.TouchDown(kCentre);
    s.h.RunFrames(1);
    EXPECT_TRUE(s.button->IsPressed());
    EXPECT_EQ(s.button->CurrentState(), SelectionState::Pressed);
    // The finger moves to (940, 960) while still held. The button stops reporting a press but
    // keeps the touch as its own, which is why returning and lifting still counts as a click at
    // the end.
    s.h.TouchMove(kCentre + Vector2{400, 0});
    s.h.RunFrames(1);
    EXPECT_FALSE(s.button->IsPressed());  // off the button
    s.h.TouchMove(kCentre);
    s.h.RunFrames(1);
    EXPECT_TRUE(s.button->IsPressed());
    s.h.TouchUp(kCentre);
    s.h.RunFrames(1);
    EXPECT_FALSE(s.button->IsPressed());
    EXPECT_EQ(s.clicks, 1);
}

TEST(ButtonTest, ANonInteractableButtonBlocksButDoesNotClick) {
    ButtonScene s;
    // The target lies in the world behind the button, and the camera makes it reachable by a tap.
    // It shows whether the disabled button lets the touch through.
    engine::TapCollider* under = uitest::MakeTapTarget(s.h.Rt(), "Under", {0, 0, 0}, 3.0f);
    uitest::MakeCamera(s.h.Rt());
    int taps = 0;
    auto sub = under->onTap.Subscribe([&] { ++taps; });
    s.button->SetInteractable(false);
    EXPECT_EQ(s.button->CurrentState(), SelectionState::Disabled);
    s.h.Tap(kCentre);
    EXPECT_EQ(s.clicks, 0);
    // Zero taps is the main point: a disabled button still swallows the touch, so nothing behind
    // it reacts by accident.
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(s.button->IsPressed());
    s.button->SetInteractable(true);
    s.h.Tap(kCentre);
    EXPECT_EQ(s.clicks, 1);
}

TEST(ButtonTest, DeactivatingAPressedButtonForgetsThePress) {
    ButtonScene s;
    s.h.TouchDown(kCentre);
    s.h.RunFrames(1);
    // Going inactive drops the press, and coming back does not restore it. The finger then lifts
    // over an active button, yet no click may follow, because the press belonged to the time
    // before.
    s.button->GetGameObject().SetActive(false);
    s.button->GetGameObject().SetActive(true);
    s.h.TouchUp(kCentre);
    s.h.RunFrames(1);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(s.button->CurrentState(), SelectionState::Normal);
}

TEST(ButtonTest, TheDefaultTransitionTintsTheTargetGraphic) {
    ButtonScene s;
    const engine::Graphic* image = s.button->GetComponent<engine::Graphic>();
    s.h.TouchDown(kCentre);
    s.h.RunFrames(1);
    EXPECT_EQ(image->TransitionTint(), s.button->colors.pressed);
    // The drawn colour already contains the transition tint, so the pressed red component shows up
    // here and not just in the stored tint.
    EXPECT_FLOAT_EQ(image->DrawColor().r, 0.78f);
    // The finger is still down, so this also shows that Disabled wins over Pressed. No frame runs
    // in between: the tint changes within the call.
    s.button->SetInteractable(false);
    EXPECT_EQ(image->TransitionTint(), s.button->colors.disabled);
}

TEST(ButtonTest, AStateTransitionOverrideSeesPressedThenNotPressed) {
    Harness h;
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::Image* image =
        uitest::MakePanel(h.Rt(), &canvas->GetGameObject(), "Scalable", {0, 0}, {200, 100});
    auto* button = image->GetGameObject().AddComponent<ScaleButton>();
    // Drops anything recorded while the component was being added, so that the list holds just
    // what the touch causes.
    button->seen.clear();

    h.TouchDown(kCentre);
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 0.95f);
    h.TouchUp(kCentre);
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f);
    ASSERT_FALSE(button->seen.empty());
    // Checks that Pressed occurred and that the last state is something else, without fixing the
    // full sequence or the exact state after the release.
    EXPECT_NE(std::find(button->seen.begin(), button->seen.end(), SelectionState::Pressed),
              button->seen.end());
    EXPECT_NE(button->seen.back(), SelectionState::Pressed);
    EXPECT_EQ(image->TransitionTint(), engine::Color::White());  // no colour transition ran

    // No transition while the object is inactive.
    button->seen.clear();
    // The list was emptied before this call, so the check covers both the deactivation itself and
    // the change of interactability afterwards.
    button->GetGameObject().SetActive(false);
    button->SetInteractable(false);
    EXPECT_TRUE(button->seen.empty());
}

TEST(UiEventTest, ListenersCanBeAddedRemovedAndClearedEvenWhileInvoked) {
    engine::UiEvent<int> e;
    std::vector<std::string> calls;
    // Declared before the first listener because that lambda captures it by reference. It gets its
    // real value once the second listener is added, and is read when the event is invoked.
    engine::ListenerId second = 0;
    const engine::ListenerId first = e.AddListener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.RemoveListener(second);                              // not called in this invoke
        e.AddListener([&](int) { calls.push_back("late"); });  // first called next time
    });
    second = e.AddListener([&](int) { calls.push_back("second"); });
    EXPECT_NE(first, second);
    e.Invoke(1);
    // The first listener removes the second before its turn comes, so it is skipped, and the one
    // added during the call waits for the next invoke.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    // The first listener must go before the next invoke, as it would add another "late" each time
    // it runs. With it gone, exactly one remains to answer the second invoke.
    e.RemoveListener(first);
    e.RemoveListener(12345);  // unknown: nothing
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    e.RemoveAllListeners();
    calls.clear();
    e.Invoke(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(UiEventTest, AnInstantiatedButtonStartsWithoutTheOriginalsListeners) {
    Harness h;
    engine::GameObject* prefab = h.Rt().CreateTemplate("Prefab");
    auto* original = prefab->AddComponent<engine::Button>();
    int clicks = 0;
    original->onClick.AddListener([&] { ++clicks; });
    engine::GameObject* copy = h.Rt().Instantiate(*prefab);
    // Listeners are runtime state and are not copied with the object. A copied one would let a
    // click on the clone act on whatever the original's lambda had captured.
    EXPECT_EQ(copy->GetComponent<engine::Button>()->onClick.ListenerCount(), 0u);
    EXPECT_EQ(original->onClick.ListenerCount(), 1u);
}

TEST(ToggleTest, AClickFlipsItAndTheCheckMarkFollows) {
    Harness h;
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::Image* box =
        uitest::MakePanel(h.Rt(), &canvas->GetGameObject(), "AutoMove", {0, 0}, {100, 100});
    engine::Image* check =
        uitest::MakePanel(h.Rt(), &box->GetGameObject(), "Check", {0, 0}, {60, 60});
    // Keeps the check mark, which lies on top of the box, from being hit by touches, so the box
    // receives the tap itself.
    check->raycastTarget = false;
    auto* toggle = box->GetGameObject().AddComponent<engine::Toggle>();
    toggle->graphic = engine::Ref<engine::Graphic>(check);
    std::vector<bool> values;
    toggle->onValueChanged.AddListener([&](bool v) { values.push_back(v); });

    EXPECT_TRUE(toggle->IsOn());
    ASSERT_TRUE(h.TapObject("Canvas/AutoMove"));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
    ASSERT_TRUE(h.TapObject("Canvas/AutoMove"));
    EXPECT_TRUE(check->Enabled());
    toggle->SetIsOn(true);  // unchanged: no event
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->Enabled());
    // Two taps give two entries. Setting the value it already has adds none, and the silent setter
    // updates the check mark without raising the event.
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
}

TEST(SliderTest, KeepsTheValueInRangeAndWholeWhenAsked) {
    Harness h;
    auto* slider = h.Rt().CreateObject("Progress")->AddComponent<engine::Slider>();
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    slider->SetValue(0.25f);
    slider->SetValue(7.0f);           // clamped to 1
    slider->SetValue(1.0f);           // unchanged: no event
    slider->SetValue(std::nanf(""));  // treated as the minimum
    // Four calls give three events: 0.25, then 7 clamped to 1, then the NaN falling to 0. The
    // repeated 1 is compared after clamping, so it counts as unchanged.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f, 0.0f}));

    slider->SetRange(0.0f, 10.0f);
    // Whole numbers round to the nearest, so 3.6 becomes 4, which is 0.4 of the range from 0 to
    // 10.
    slider->SetWholeNumbers(true);
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.4f);
    // The range collapses to 5 through 5 and pulls the value up from 4. The normalized value must
    // then be 0, since dividing by the empty range would give NaN.
    slider->SetRange(5.0f, 2.0f);  // max below min becomes min
    EXPECT_FLOAT_EQ(slider->MaxValue(), 5.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.0f);
    values.clear();
    // Widening the range leaves the value 5 inside it, so nothing changes and no event is due. The
    // empty list below covers this call as well as the silent setter.
    slider->SetRange(0.0f, 10.0f);
    slider->SetValueWithoutNotify(9.0f);
    EXPECT_TRUE(values.empty());
    EXPECT_FLOAT_EQ(slider->Value(), 9.0f);
}

TEST(SliderTest, TheFillFollowsTheValueAndDraggingUsesTheTrack) {
    Harness h;
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::RectTransform* root =
        uitest::MakeRect(h.Rt(), &canvas->GetGameObject(), "Level", {0, 0}, {1000, 50});
    auto* slider = root->GetGameObject().AddComponent<engine::Slider>();
    engine::RectTransform* area =
        uitest::MakeRect(h.Rt(), &root->GetGameObject(), "Fill Area", {0, 0}, {0, 0});
    area->SetAnchors({0, 0}, {1, 1});
    area->sizeDelta = {-200, 0};  // the track is inset by 100 on both sides: x = 140 .. 940
    engine::RectTransform* fill =
        uitest::MakeRect(h.Rt(), &area->GetGameObject(), "Fill", {0, 0}, {0, 0});
    // The fill starts with both anchors on the left edge and no extra size, so its width is purely
    // the anchor span. The slider sets it by moving anchorMax.x: at 0.5 the 800-unit track gives
    // 400.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->GetGameObject().AddComponent<engine::Image>();
    slider->fillRect = engine::Ref<engine::RectTransform>(fill);

    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);
    canvas->RefreshLayout();
    EXPECT_NEAR(fill->ScreenRect().width, 400.0f, 1e-3f);

    // The position along the track is (340 - 140) / 800 = 0.25. The fill carries the one image in
    // this tree, so the touch reaches the slider from a descendant, and it must be measured
    // against the track and not against the fill.
    h.Tap({340, 960});  // a quarter along the track; the fill catches the touch
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    h.Drag({340, 960}, {2000, 960}, 3);  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

namespace {

// Puts a text label and a hint image under a box that carries the field, and links both to it. The
// listeners capture this, so the scene must not be copied or moved.
struct FieldScene {
    // Declared before the harness: the field still ends its edit when the runtime goes.
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    Harness h;
    engine::InputField* field;
    engine::TextLabel* label;
    engine::Image* placeholder;

    FieldScene() {
        engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
        engine::Image* box =
            uitest::MakePanel(h.Rt(), &canvas->GetGameObject(), "Field", {0, 0}, {600, 100});
        field = box->GetGameObject().AddComponent<engine::InputField>();
        engine::GameObject* text = h.Rt().CreateObject("Text", &box->GetGameObject());
        text->AddComponent<engine::RectTransform>()->Stretch();
        label = text->AddComponent<engine::TextLabel>();
        placeholder = uitest::MakePanel(h.Rt(), &box->GetGameObject(), "Hint", {0, 0}, {10, 10});
        // The hint lies over the middle of the box, where a tap on the field lands, so it is kept
        // out of touch handling.
        placeholder->raycastTarget = false;
        field->textComponent = engine::Ref<engine::TextLabel>(label);
        field->placeholder = engine::Ref<engine::Graphic>(placeholder);
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    }
};

}  // namespace

TEST(InputFieldTest, TypedCharactersAreCheckedAgainstTheContentType) {
    struct Case {
        engine::InputContentType type;
        int limit;
        const char* typed;
        const char* expected;
    };
    using T = engine::InputContentType;
    // Rejected characters are dropped one by one and typing goes on with the next. For "-12-3.4a5"
    // as an integer the second minus, the point and the letter go, leaving "-12345". A decimal
    // keeps its first point and drops the later one, and a comma is not taken as a point. With a
    // limit of 4, "123." is full, so the digits after it are lost.
    const Case cases[] = {
        {T::Standard, 0, "Hello, metro!", "Hello, metro!"},
        {T::Standard, 5, "Stations", "Stati"},
        {T::Standard, 3, "über", "übe"},  // the limit counts characters, not bytes
        {T::IntegerNumber, 0, "-12-3.4a5", "-12345"},
        {T::IntegerNumber, 0, "4-2", "42"},  // a minus only leads
        {T::DecimalNumber, 0, "-0.5.1e3", "-0.513"},
        {T::DecimalNumber, 0, "1,5", "15"},
        {T::DecimalNumber, 4, "123.45", "123."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FieldScene s;
        s.field->contentType = c.type;
        s.field->characterLimit = c.limit;
        // The last argument leaves the edit open, so the text is checked as it stands during
        // typing. The label must already show the same text.
        ASSERT_TRUE(s.h.TypeInto("Canvas/Field", c.typed, false));
        EXPECT_EQ(s.field->Text(), c.expected);
        EXPECT_EQ(s.label->text, c.expected);
    }
}

TEST(InputFieldTest, EditingRaisesChangesAndEndsOnEnterOrElsewhere) {
    FieldScene s;
    EXPECT_TRUE(s.placeholder->Enabled());
    ASSERT_TRUE(s.h.TapObject("Canvas/Field"));
    EXPECT_TRUE(s.field->IsFocused());
    s.h.Type("ab");
    EXPECT_FALSE(s.placeholder->Enabled());
    s.h.PressKey(engine::InputKey::Backspace);
    // Typing reports a change per character, and Backspace counts as a change too.
    EXPECT_EQ(s.changes, (std::vector<std::string>{"a", "ab", "a"}));
    s.h.PressKey(engine::InputKey::Enter);
    EXPECT_FALSE(s.field->IsFocused());
    EXPECT_EQ(s.ends, (std::vector<std::string>{"a"}));
    s.h.Type("zz");  // not focused: ignored
    EXPECT_EQ(s.field->Text(), "a");

    ASSERT_TRUE(s.h.TapObject("Canvas/Field"));  // still selected: pressing it focuses again
    EXPECT_TRUE(s.field->IsFocused());
    s.h.Type("q");
    // The field covers y 910 to 1010, so y = 100 is well away from it. Unlike Enter, which ends
    // the edit but leaves the field selected, this also clears the selection.
    s.h.Tap({540, 100});  // empty space ends the edit
    EXPECT_FALSE(s.field->IsFocused());
    EXPECT_EQ(s.ends, (std::vector<std::string>{"a", "aq"}));
    EXPECT_EQ(s.h.Events().Selected(), nullptr);
}

TEST(InputFieldTest, EscapeRestoresTheTextTheEditBeganWith) {
    FieldScene s;
    s.field->SetText("10");
    // Typing goes on after the existing text, which gives "1099". The field has to remember "10"
    // from the moment the edit began, not from the last change.
    ASSERT_TRUE(s.h.TypeInto("Canvas/Field", "99", false));
    EXPECT_EQ(s.field->Text(), "1099");
    s.h.PressKey(engine::InputKey::Escape);
    EXPECT_EQ(s.field->Text(), "10");
    // Escape still ends the edit with an event, and the listener gets the restored text, not the
    // discarded one.
    EXPECT_EQ(s.ends.back(), "10");
}

TEST(InputFieldTest, TextSetByCodeIsCutToTheLimitAndOneLineButNotFiltered) {
    FieldScene s;
    s.field->contentType = engine::InputContentType::DecimalNumber;
    s.field->SetText("1E+15");
    EXPECT_EQ(s.field->Text(), "1E+15");  // a value the game writes is shown as written
    s.field->characterLimit = 4;
    // The line break goes before the limit is counted: "ab\ncdef" becomes "abcdef" and is cut to
    // "abcd". Cutting first would leave "abc".
    s.field->SetText("ab\ncdef");
    EXPECT_EQ(s.field->Text(), "abcd");
    s.field->SetTextWithoutNotify("xy");
    EXPECT_EQ(s.label->text, "xy");
    // The silent setter updates the label but adds no entry, and lowering the limit raises no
    // event of its own.
    EXPECT_EQ(s.changes, (std::vector<std::string>{"1E+15", "abcd"}));
}

TEST(InputFieldTest, BrokenUtf8IsSkippedNotReadPastItsEnd) {
    FieldScene s;
    // The byte 0xC3 opens a two-byte sequence whose second byte is absent. The length is given
    // explicitly so that the string ends right there, where a decoder trusting the first byte
    // would read on.
    s.field->SetText(std::string("ok\xC3", 3));  // cut-off sequence
    EXPECT_EQ(s.field->Text(), "ok");
    // 0x80 is a continuation byte with nothing before it and 0xFF never occurs in UTF-8. Both are
    // skipped singly, so the valid "z" and the three-byte sign after them survive.
    s.field->SetText(std::string("\x80\xFFz\xE2\x82\xAC", 6));  // stray bytes, then a euro sign
    EXPECT_EQ(s.field->Text(), "z\xE2\x82\xAC");
    ASSERT_TRUE(s.h.TapObject("Canvas/Field"));
    s.h.PressKey(engine::InputKey::Backspace);  // removes the whole euro sign
    EXPECT_EQ(s.field->Text(), "z");
}
