// The settings popup and its opener: the three switches persist and switch the sources and the
// vibrator, the indicators follow them, the version caption, the store page and the privacy page.
#include "game/shell/SettingsPopup.h"

#include <gtest/gtest.h>

#include "engine/ui/TextLabel.h"
#include "game/shell/Popup.h"
#include "game/shell/SettingsButton.h"
#include "game/shell/Vibrator.h"
#include "game/ui/ClickFeedback.h"
#include "game/ui/UiFeedback.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using shelltest::ShellWorld;

// Given to the popup as policyUrl, and expected back unchanged among the opened addresses when the
// policy button is tapped.
constexpr const char* kPolicy = "https://rushline.example/privacy";

// A complete game with the settings popup wired up by hand. It is a plain struct and not a gtest
// fixture, so one test can build a second game from the preferences the first one saved and so
// play through a restart.
struct SettingsGame {
    explicit SettingsGame(engine::HarnessOptions options = {}) : w(std::move(options)) {
        engine::Runtime& rt = w.Rt();
        // Set before the Vibrator component exists, so it meets a platform that can vibrate from
        // the start.
        w.platform->SetSupportsVibration(true);
        audio = shelltest::MakeAudio(rt);
        vibrator = rt.CreateObject("Vibrator")->AddComponent<game::Vibrator>();

        // The path of a click sound: a button's ClickFeedback reports to this one UiFeedback, and
        // the audio system plays the clicks it passes on.
        auto* feedback = rt.CreateObject("Feedback")->AddComponent<game::UiFeedback>();
        game::AudioSystem::PlayClicksOf(*feedback);
        shelltest::PopupRig rig(rt);
        popup = rig.Add<game::SettingsPopup>("Settings");
        engine::GameObject* o = &popup->GetGameObject();
        const auto button = [&](const char* name, float x, float y) {
            engine::Button* b = uitest::MakeButton(rt, o, name, {x, y});
            b->GetGameObject().AddComponent<game::ClickFeedback>()->feedback =
                engine::Ref<game::UiFeedback>(feedback);
            return engine::Ref<engine::Button>(b);
        };
        // Creates the indicator as a child of its button, which gives the path that On() looks up.
        // The button reference is dereferenced here, so the button has to be assigned first.
        const auto indicator = [&](engine::Ref<engine::Button>& b, const char* name) {
            return engine::Ref<engine::GameObject>(
                rt.CreateObject(name, &b.Get()->GetGameObject()));
        };
        popup->m_MusicButton = button("Music", 0, 400);
        popup->m_SoundsButton = button("Sounds", 0, 250);
        popup->m_VibrationButton = button("Vibration", 0, 100);
        popup->m_RateUs = button("RateUs", -250, -100);
        popup->m_Policy = button("Policy", 250, -100);
        popup->m_MusicOn = indicator(popup->m_MusicButton, "On");
        popup->m_MusicOff = indicator(popup->m_MusicButton, "Off");
        popup->m_SoundsOn = indicator(popup->m_SoundsButton, "On");
        popup->m_SoundsOff = indicator(popup->m_SoundsButton, "Off");
        popup->m_VibrationOn = indicator(popup->m_VibrationButton, "On");
        popup->m_VibrationOff = indicator(popup->m_VibrationButton, "Off");
        engine::RectTransform* version = uitest::MakeRect(rt, o, "Version", {0, -300}, {300, 60});
        popup->m_Version = engine::Ref<engine::TextLabel>(
            version->GetGameObject().AddComponent<engine::TextLabel>());
        popup->policyUrl = kPolicy;
        // Comes after the references and the address are set, so whatever runs on waking finds the
        // popup fully wired.
        rig.Wake();

        // Gets no ClickFeedback, unlike the buttons made by the lambda above, so opening the popup
        // adds nothing to the click count checked further down.
        engine::Button* opener =
            uitest::MakeButton(rt, &rig.canvas->GetGameObject(), "SettingsButton", {400, 800});
        opener->GetGameObject().SetAsFirstSibling();  // below the popups
        opener->GetGameObject().AddComponent<game::SettingsButton>();
    }
    // Both names must match objects built in the constructor, since the result of Find() is used
    // without a check.
    bool On(const char* button, const char* indicator) {
        return w.h.Find(std::string("Canvas/Popups/Settings/") + button + "/" + indicator)
            ->ActiveSelf();
    }
    // A failed ASSERT leaves just this helper, not the calling test, which then carries on and may
    // report follow-up failures.
    void Open() { ASSERT_TRUE(w.h.TapObject("Canvas/SettingsButton")); }
    void Tap(const char* button) {
        ASSERT_TRUE(w.h.TapObject(std::string("Canvas/Popups/Settings/") + button));
    }

    ShellWorld w;
    shelltest::AudioRig audio;
    game::Vibrator* vibrator = nullptr;
    game::SettingsPopup* popup = nullptr;
};

TEST(SettingsPopupTest, TheSettingsButtonOpensThePopupShowingTheSwitchesAndTheVersion) {
    SettingsGame g;
    EXPECT_FALSE(g.popup->GetGameObject().ActiveSelf());
    g.Open();
    EXPECT_TRUE(g.popup->GetGameObject().ActiveSelf());
    // No preferences were saved, so the three switches start on. On and Off are separate objects,
    // hence both are checked for each switch.
    EXPECT_TRUE(g.On("Music", "On"));
    EXPECT_FALSE(g.On("Music", "Off"));
    EXPECT_TRUE(g.On("Sounds", "On"));
    EXPECT_FALSE(g.On("Sounds", "Off"));
    EXPECT_TRUE(g.On("Vibration", "On"));
    EXPECT_FALSE(g.On("Vibration", "Off"));
    EXPECT_EQ(g.w.h.TextOf("Canvas/Popups/Settings/Version"), "v0.14");
}

TEST(SettingsPopupTest, EachToggleFlipsItsSettingPersistsItAndUpdatesTheIndicators) {
    SettingsGame g;
    g.Open();
    g.w.h.RunSeconds(1.0);

    g.Tap("Music");
    EXPECT_FALSE(g.audio.system->MusicActive());
    // The two audio switches work differently: music off disables its source, while sounds off
    // turns the volume of theirs to zero.
    EXPECT_FALSE(g.audio.music->Enabled());
    EXPECT_FALSE(g.On("Music", "On"));
    EXPECT_TRUE(g.On("Music", "Off"));

    g.Tap("Sounds");
    EXPECT_FALSE(g.audio.system->SoundsActive());
    EXPECT_FLOAT_EQ(g.audio.sounds->Volume(), 0.0f);
    EXPECT_TRUE(g.On("Sounds", "Off"));

    g.Tap("Vibration");
    EXPECT_FALSE(g.vibrator->VibratorActive());
    EXPECT_TRUE(g.On("Vibration", "Off"));

    const auto& saved = g.w.h.SavedPreferences();
    // The switches are stored as integers, with 0 for off.
    EXPECT_EQ(saved.at("MusicActive"), engine::PreferenceValue(0));
    EXPECT_EQ(saved.at("SoundsActive"), engine::PreferenceValue(0));
    EXPECT_EQ(saved.at("VibratorActive"), engine::PreferenceValue(0));

    // A restart reads them back and shows them.
    SettingsGame next({.savedPreferences = saved});
    next.Open();
    EXPECT_TRUE(next.On("Music", "Off"));
    EXPECT_TRUE(next.On("Sounds", "Off"));
    EXPECT_TRUE(next.On("Vibration", "Off"));
    // The stored setting must hold back the music at startup, not just change the indicator.
    EXPECT_FALSE(next.audio.music->IsPlaying());

    next.w.h.RunSeconds(1.0);
    next.Tap("Music");
    EXPECT_TRUE(next.audio.music->IsPlaying());
    next.Tap("Vibration");  // switched on: a sample vibration
    // The count belongs to the second game's own platform, so the vibration tap in the first game
    // plays no part in it.
    EXPECT_EQ(next.w.platform->VibrationCount(), 1);
}

TEST(SettingsPopupTest, TheRateButtonOpensTheStorePageWithoutAnsweringThePolicyButtonItsPage) {
    SettingsGame g;
    g.Open();
    g.Tap("RateUs");
    g.Tap("Policy");
    EXPECT_EQ(g.w.platform->OpenedUrls(),
              (std::vector<std::string>{"market://details?id=com.rushline.metro", kPolicy}));
    // Unlike the positive answer in the rate-us popup, this button stores no status, so the
    // question can still be asked later.
    EXPECT_FALSE(g.w.h.Prefs().HasKey("RateUsStatus"));
    EXPECT_TRUE(g.popup->GetGameObject().ActiveSelf());  // the popup stays open
}

TEST(SettingsPopupTest, WithoutAStoreAppTheRateButtonOpensTheStoresWebPage) {
    SettingsGame g;
    g.w.platform->SetCanOpenScheme("market", false);
    // Assigned after the popup woke, so the address has to be read later than that to take effect.
    g.popup->storeWebPageUrl = "https://store.example/apps/details";
    g.Open();
    g.Tap("RateUs");
    EXPECT_EQ(g.w.platform->OpenedUrls(),
              std::vector<std::string>{"https://store.example/apps/details?id=com.rushline.metro"});
}

TEST(SettingsPopupTest, CloseReturnsToTheGameAndTheClickSoundPlaysForItsButtons) {
    SettingsGame g;
    // Taken after the game is built, so sounds started during setup are left out.
    const int before = g.w.backend->StartCount();
    g.Open();
    g.Tap("Sounds");  // a click, then the sounds go off
    g.Tap("Sounds");
    // One start for each tap on Sounds: the first while sounds are on, the second while they are
    // off. The Close tap comes after this check.
    EXPECT_EQ(g.w.backend->StartCount(), before + 2);
    ASSERT_TRUE(g.w.h.TapObject("Canvas/Popups/Settings/Close"));
    EXPECT_FALSE(g.popup->GetGameObject().ActiveSelf());
    EXPECT_FALSE(game::Popup::AnyActive(g.w.Rt()));
}

}  // namespace
