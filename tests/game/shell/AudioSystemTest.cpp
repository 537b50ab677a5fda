// The audio player: the two persisted switches, what they do to the sources, the sound table,
// and the music that keeps playing across the scene reload after a level.
#include "game/shell/AudioSystem.h"

#include <gtest/gtest.h>

#include "game/ui/ClickFeedback.h"
#include "game/ui/UiFeedback.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using shelltest::AudioRig;
using shelltest::MakeAudio;
using shelltest::ShellWorld;
using shelltest::Voices;

// Built without a volume argument, the rig gets the fixture's own 0.8. The defaults must live in
// memory alone: reading a switch that was never stored may not create its key.
TEST(AudioSystemTest, FirstStartPlaysTheAmbientLoopWithBothSwitchesOnAndWritesNothing) {
    ShellWorld w;
    AudioRig a = MakeAudio(w.Rt());
    EXPECT_TRUE(a.system->MusicActive());
    EXPECT_TRUE(a.system->SoundsActive());
    EXPECT_FLOAT_EQ(a.system->DefaultSoundVolume(), 0.8f);
    EXPECT_TRUE(a.music->IsPlaying());
    EXPECT_TRUE(a.music->Loop());
    EXPECT_EQ(a.music->Clip(), a.system->m_Storage.Ambient());
    // Two frames pass before the preferences are looked at, so that a write put off to a later
    // frame would show as well.
    w.h.RunFrames(2);
    EXPECT_FALSE(w.h.Prefs().HasKey("MusicActive"));
    EXPECT_FALSE(w.h.Prefs().HasKey("SoundsActive"));
    EXPECT_EQ(w.h.Prefs().SaveCalls(), 0);
}

// The stored value is compared with no frame run after the call, so the save has to happen inside
// SetMusicActive itself.
TEST(AudioSystemTest, MusicOffSilencesAndPersistsOnRestartsTheAmbientFromItsStart) {
    ShellWorld w;
    AudioRig a = MakeAudio(w.Rt());
    w.h.RunSeconds(2.0);
    // The loop must be well past its start here, or the position of 0 expected after switching on
    // would not prove a restart.
    ASSERT_GT(a.music->Time(), 1.5f);

    a.system->SetMusicActive(false);
    EXPECT_FALSE(a.music->Enabled());
    EXPECT_FALSE(a.music->IsPlaying());
    EXPECT_EQ(w.h.SavedPreferences().at("MusicActive"), engine::PreferenceValue(0));
    EXPECT_EQ(w.h.Prefs().SuccessfulSaves(), 1);  // saved at once

    a.system->SetMusicActive(false);  // unchanged: no write
    EXPECT_EQ(w.h.Prefs().SaveCalls(), 1);

    a.system->SetMusicActive(true);
    EXPECT_TRUE(a.music->Enabled());
    EXPECT_TRUE(a.music->IsPlaying());
    EXPECT_FLOAT_EQ(a.music->Time(), 0.0f);
    EXPECT_EQ(a.music->Clip(), a.system->m_Storage.Ambient());
    EXPECT_EQ(w.h.SavedPreferences().at("MusicActive"), engine::PreferenceValue(1));
}

TEST(AudioSystemTest, SoundsOffMakesEffectsInaudibleAndOnRestoresTheSceneVolume) {
    ShellWorld w;
    AudioRig a = MakeAudio(w.Rt(), "Audio", 0.6f);
    a.system->SetSoundsActive(false);
    EXPECT_FLOAT_EQ(a.sounds->Volume(), 0.0f);
    EXPECT_EQ(w.h.Prefs().GetInt("SoundsActive", -1), 0);

    // An effect asked for while sounds are off still starts a voice, with gain 0. Voice 0 is the
    // ambient and voice 1 the blip.
    a.system->PlayMoney();
    const auto voices = Voices(*w.backend);
    ASSERT_EQ(voices.size(), 2u);  // the ambient and the money blip
    EXPECT_FLOAT_EQ(voices[1]->settings.gain, 0.0f);

    a.system->SetSoundsActive(true);
    EXPECT_FLOAT_EQ(a.sounds->Volume(), 0.6f);
    // The blip that began silent follows the source's volume: 0.6 for the source times 0.15 for
    // the money effect gives 0.09.
    EXPECT_FLOAT_EQ(Voices(*w.backend)[1]->settings.gain, 0.6f * 0.15f);
}

// With the source at volume 1 the gain of the voice equals the effect's scale, so the table holds
// the scales themselves.
TEST(AudioSystemTest, EachEffectPlaysOnceOnTheSoundsSourceAtItsVolumeScale) {
    struct Case {
        const char* what;
        // A pointer to a member function lets one loop body drive the four play methods.
        void (game::AudioSystem::*play)();
        float scale;
    };
    const Case cases[] = {
        {"button click", &game::AudioSystem::PlayButtonClick, 0.5f},
        {"win", &game::AudioSystem::PlayWin, 0.5f},
        {"money", &game::AudioSystem::PlayMoney, 0.15f},
        {"open station", &game::AudioSystem::PlayOpenStation, 0.25f},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the voice count at two and the effect at index 1.
        ShellWorld w;
        AudioRig a = MakeAudio(w.Rt(), "Audio", 1.0f);
        (a.system->*c.play)();
        const auto voices = Voices(*w.backend);
        ASSERT_EQ(voices.size(), 2u) << c.what;
        EXPECT_FLOAT_EQ(voices[1]->settings.gain, c.scale) << c.what;
        EXPECT_FLOAT_EQ(voices[1]->settings.pitch, 1.0f) << c.what;
        EXPECT_FALSE(voices[1]->settings.loop) << c.what;
        EXPECT_TRUE(a.music->IsPlaying()) << c.what;  // the music goes on under it
    }
}

TEST(AudioSystemTest, StoredSwitchesAreAppliedAtCreationWithoutWritingThemAgain) {
    ShellWorld w;
    // The switches are stored before the player exists because it reads them at its creation.
    // SetInt alone does not count as a save, which is why SaveCalls can still be 0 below.
    w.h.Prefs().SetInt("MusicActive", 0);
    w.h.Prefs().SetInt("SoundsActive", 0);
    AudioRig a = MakeAudio(w.Rt(), "Audio", 0.7f);
    EXPECT_FALSE(a.system->MusicActive());
    EXPECT_FALSE(a.system->SoundsActive());
    EXPECT_FALSE(a.music->Enabled());
    EXPECT_FALSE(a.music->IsPlaying());
    EXPECT_FLOAT_EQ(a.sounds->Volume(), 0.0f);
    // The source is already muted, yet the default is 0.7: it has to be taken before the stored
    // switch sets the volume to 0, or switching on later would restore silence.
    EXPECT_FLOAT_EQ(a.system->DefaultSoundVolume(), 0.7f);
    EXPECT_EQ(w.h.Prefs().SaveCalls(), 0);

    // Switched on later, the music is the ambient loop set at creation.
    a.system->SetMusicActive(true);
    EXPECT_TRUE(a.music->IsPlaying());
    EXPECT_EQ(a.music->Clip(), a.system->m_Storage.Ambient());
}

TEST(AudioSystemTest, MissingSourcesOrClipsPlayNothing) {
    ShellWorld w;
    engine::GameObject* o = w.Rt().CreateObject("Audio");
    auto* system = o->AddComponent<game::AudioSystem>();  // no sources, no clips
    // With neither sources nor clips assigned, the play calls and both switches must return
    // without touching a null reference, and no voice may start.
    system->PlayAmbient();
    system->PlayWin();
    system->SetMusicActive(false);
    system->SetSoundsActive(false);
    EXPECT_TRUE(Voices(*w.backend).empty());
}

TEST(AudioSystemTest, ASecondPlayerInAReloadedSceneRemovesItselfAndTheMusicGoesOn) {
    ShellWorld w;
    // The scene builds a whole audio rig on each load, so the reload brings a second player beside
    // the one that outlived it.
    w.Rt().RegisterScene("SampleScene", [](engine::Runtime& rt, engine::Scene&) {
        AudioRig a = MakeAudio(rt);
        a.music->SetVolume(0.5f);
    });
    w.Rt().LoadScene("SampleScene");
    game::AudioSystem* first = game::AudioSystem::Instance();
    ASSERT_NE(first, nullptr);
    w.h.RunSeconds(3.0);
    // This plain pointer is used again after the reload, which works because the first player and
    // its source survive the load.
    engine::AudioSource* music = first->m_MusicSource.Get();
    const float before = music->Time();

    // The load is requested from inside an Update, in the middle of a frame. The object then
    // destroys itself so that it does not ask for another load later.
    struct Reloader : engine::Component {
        void Update() override {
            GetRuntime().LoadScene("SampleScene");
            GetRuntime().Destroy(&GetGameObject());
        }
    };
    w.Rt().CreateObject("Reloader")->AddComponent<Reloader>();
    w.h.RunFrames(3);
    EXPECT_EQ(game::AudioSystem::Instance(), first);
    EXPECT_EQ(w.Rt().FindComponents<game::AudioSystem>().size(), 1u);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_GT(music->Time(), before);  // not restarted
    // The backend counts started voices, so 1 also rules out a second ambient that began and was
    // stopped at once.
    EXPECT_EQ(w.backend->StartCount(), 1);
}

TEST(AudioSystemTest, TheKitsClickFeedbackPlaysTheClickOnEachClick) {
    ShellWorld w;
    MakeAudio(w.Rt(), "Audio", 1.0f);
    engine::Canvas* canvas = uitest::MakeCanvas(w.Rt());
    engine::Button* button = uitest::MakeButton(w.Rt(), &canvas->GetGameObject(), "Play", {0, 0});
    auto* feedback = w.Rt().CreateObject("Feedback")->AddComponent<game::UiFeedback>();
    // A click travels from the button's ClickFeedback to the UiFeedback, and from there to the
    // audio player through the connection made here.
    game::AudioSystem::PlayClicksOf(*feedback);
    button->GetGameObject().AddComponent<game::ClickFeedback>()->feedback =
        engine::Ref<game::UiFeedback>(feedback);

    ASSERT_TRUE(w.h.TapObject("Canvas/Play"));
    ASSERT_TRUE(w.h.TapObject("Canvas/Play"));
    const auto voices = Voices(*w.backend);
    // One voice is the ambient and two are clicks: a second click adds a voice of its own. Each
    // has the click's scale of 0.5, as the source's volume is 1.
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_FLOAT_EQ(voices[1]->settings.gain, 0.5f);
    EXPECT_FLOAT_EQ(voices[2]->settings.gain, 0.5f);

    // Without the component the button clicks silently.
    w.Rt().Destroy(button->GetGameObject().GetComponent<game::ClickFeedback>());
    ASSERT_TRUE(w.h.TapObject("Canvas/Play"));
    // The count stays at the ambient plus the two earlier clicks, so the third tap started
    // nothing.
    EXPECT_EQ(w.backend->StartCount(), 3);
}

}  // namespace
