// The vibrator: its persisted switch, the device-support check and the 0.2 s rate limit, on
// game time.
#include "game/shell/Vibrator.h"

#include <gtest/gtest.h>

#include "tests/game/shell/ShellFixture.h"

namespace {

using shelltest::ShellWorld;

// The component reads its saved switch when it is created, so a test that wants another starting
// value must write the preference before calling this.
game::Vibrator* MakeVibrator(engine::Runtime& rt) {
    return rt.CreateObject("Vibrator")->AddComponent<game::Vibrator>();
}

TEST(VibratorTest, TwoCallsWithinTheRateLimitVibrateOnce) {
    ShellWorld w;
    w.platform->SetSupportsVibration(true);
    game::Vibrator* v = MakeVibrator(w.Rt());
    // Takes game time well past 0.2 s, so the first call cannot be held back by the limit itself.
    w.h.RunSeconds(1.0);

    v->Vibrate();
    v->Vibrate();
    EXPECT_EQ(w.platform->VibrationCount(), 1);
    w.h.RunFrames(6);  // 0.1 s later: still too soon
    v->Vibrate();
    EXPECT_EQ(w.platform->VibrationCount(), 1);
    // Thirteen frames of 1/60 s have now passed since the first vibration. The refused call at 0.1
    // s must not restart the wait: counted from that call, only 0.1167 s would have gone by and
    // this one would be refused too.
    w.h.RunFrames(7);  // 0.2167 s after the first
    v->Vibrate();
    EXPECT_EQ(w.platform->VibrationCount(), 2);
}

TEST(VibratorTest, NothingWhereTheDeviceCannotVibrateOrTheSwitchIsOff) {
    {
        ShellWorld w;  // the headless phone cannot vibrate
        game::Vibrator* v = MakeVibrator(w.Rt());
        w.h.RunSeconds(1.0);
        v->Vibrate();
        EXPECT_FALSE(game::Vibrator::IsSupported(w.Rt()));
        EXPECT_EQ(w.platform->VibrationCount(), 0);
    }
    {
        // `platform` stays null in this world, so there is no vibration count to read; getting
        // through the calls is the check.
        ShellWorld w(engine::HarnessOptions{}, /*withPlatform=*/false);
        game::Vibrator* v = MakeVibrator(w.Rt());
        w.h.RunSeconds(1.0);
        v->Vibrate();  // no platform service: nothing, no crash
        v->VibrateHack();
        EXPECT_FALSE(game::Vibrator::IsSupported(w.Rt()));
    }
    {
        ShellWorld w;
        w.platform->SetSupportsVibration(true);
        w.h.Prefs().SetInt("VibratorActive", 0);
        game::Vibrator* v = MakeVibrator(w.Rt());
        EXPECT_FALSE(v->VibratorActive());
        // Rules out the rate limit, so the zero below can only come from the switch.
        w.h.RunSeconds(1.0);
        v->Vibrate();
        EXPECT_EQ(w.platform->VibrationCount(), 0);
        v->VibrateHack();  // unconditional
        EXPECT_EQ(w.platform->VibrationCount(), 1);
    }
}

TEST(VibratorTest, TheSwitchStartsOnPersistsAndVibratesOnceWhenSwitchedOn) {
    ShellWorld w;
    w.platform->SetSupportsVibration(true);
    game::Vibrator* v = MakeVibrator(w.Rt());
    EXPECT_TRUE(v->VibratorActive());
    // Falling back to the default must not write it: the key appears only once the switch is
    // changed.
    EXPECT_FALSE(w.h.Prefs().HasKey("VibratorActive"));
    w.h.RunSeconds(1.0);

    v->SetVibratorActive(false);
    EXPECT_EQ(w.h.SavedPreferences().at("VibratorActive"), engine::PreferenceValue(0));
    EXPECT_EQ(w.platform->VibrationCount(), 0);
    v->SetVibratorActive(false);  // unchanged: nothing
    // One save in total, made by the first switch-off; the repeated one returns without saving.
    EXPECT_EQ(w.h.Prefs().SaveCalls(), 1);

    w.h.RunSeconds(0.5);
    v->SetVibratorActive(true);  // a sample vibration
    EXPECT_EQ(w.platform->VibrationCount(), 1);
    EXPECT_EQ(w.h.SavedPreferences().at("VibratorActive"), engine::PreferenceValue(1));

    // A second world that starts from the first one's saved table stands for a restart of the
    // game.
    ShellWorld restarted({.savedPreferences = w.h.SavedPreferences()});
    EXPECT_TRUE(MakeVibrator(restarted.Rt())->VibratorActive());
}

}  // namespace
