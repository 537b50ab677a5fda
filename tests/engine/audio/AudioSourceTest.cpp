/*
 * Plays clips through AudioSource components and the Audio service onto a silent device, so time
 * moves only when a test runs frames and positions can be checked exactly. The fixture builds one
 * runtime with one speaker object. A test acts on the source, steps the runtime, then compares
 * three views: what the source reports, how many voices the service counts, and which voices and
 * settings the device holds. Warnings are caught through the log sink, so refused or dropped
 * sounds can be checked as well. The last test does without the fixture, because it needs a
 * runtime that starts with no audio service.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// At the clips' 600 Hz, one such frame is exactly 10 samples.
constexpr double kFrame = 1.0 / 60.0;

// A clip of `seconds` at 600 Hz sample rate: lengths in whole frames of 1/60 s stay exact.
std::shared_ptr<const AudioClip> Clip(const std::string& name, double seconds) {
    // The cast truncates, so adding 0.5 rounds to the nearest sample: 0.1 s gives 60 samples even
    // if the product lands just below 60.
    const auto frames = static_cast<std::size_t>(seconds * 600.0 + 0.5);
    return std::make_shared<const AudioClip>(name, 1, 600, std::vector<std::int16_t>(frames, 100));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<SilentAudioBackend>();
        // Taken before the move below, which hands over ownership but leaves the backend at the
        // same address. The pointer is valid for as long as the service keeps its backend.
        device = backend.get();
        audio = &rt.EmplaceService<Audio>(rt, std::move(backend));
        object = rt.CreateObject("Speaker");
        source = object->AddComponent<AudioSource>();
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) {
                warnings.emplace_back(line);
            }
        });
    }
    // The sink captures this fixture, so it must be gone before the members are. `warnings` is
    // declared after `rt` and therefore destroyed first; a warning logged during the runtime's
    // teardown would otherwise be written into a dead vector.
    void TearDown() override { Log::SetSink({}); }

    // The gains of every voice the device holds, oldest first.
    std::vector<float> Gains() const {
        std::vector<float> gains;
        for (auto id : device->VoiceIds()) {
            gains.push_back(device->Voice(id)->settings.gain);
        }
        return gains;
    }

    Runtime rt;
    SilentAudioBackend* device = nullptr;
    Audio* audio = nullptr;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
    std::vector<std::string> warnings;
};

}  // namespace

TEST_F(AudioSourceTest, AClipPlaysForItsLengthInRealTimeWhateverTheTimeScale) {
    source->SetClip(Clip("one second", 1.0));
    rt.Clock().SetTimeScale(0.0f);  // a paused game still hears its sounds end
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // 59 frames use 590 of the clip's 600 samples, so the next frame is the one that ends it.
    rt.RunFrames(59, kFrame);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 59.0 / 60.0, 1e-4);
    rt.RunFrames(1, kFrame);
    EXPECT_FALSE(source->IsPlaying());
    // Time does not stay at the clip's end: once the main sound has no voice, it reads 0.
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(audio->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, LoopingMusicWrapsAndPlayRestartsFromTheBeginning) {
    source->SetClip(Clip("loop", 0.5));
    source->SetLoop(true);
    source->Play();
    rt.RunFrames(45, kFrame);  // 0.75 s: once round and half-way again
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.25, 1e-4);
    source->Play();
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(audio->VoiceCount(), 1u) << "a restart replaces the voice, it does not add one";
    source->SetLoop(false);  // applies to the playing voice: it ends at the end of the clip
    // The restart put the position back at 0, so 30 frames are the full 0.5 s of the clip.
    rt.RunFrames(30, kFrame);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheMainSoundAndFollowItsVolumeAndPitch) {
    source->SetClip(Clip("music", 10.0));
    source->SetLoop(true);
    source->SetVolume(0.8f);
    source->Play();
    source->PlayOneShot(Clip("click", 0.1), 0.5f);
    // A one-shot's gain is the source's volume times its own scale, 0.8 * 0.5. Halving a float is
    // exact, so comparing with == is sound here.
    EXPECT_EQ(Gains(), (std::vector<float>{0.8f, 0.4f}));
    EXPECT_FALSE(device->Voice(device->VoiceIds()[1])->settings.loop) << "a one-shot never loops";

    // Sounds switched off while an effect is still ringing: it goes silent at once.
    source->SetVolume(0.0f);
    EXPECT_EQ(Gains(), (std::vector<float>{0.0f, 0.0f}));
    source->SetVolume(0.8f);
    source->SetPitch(1.5f);  // set after the one-shot started: it applies to it too
    for (auto id : device->VoiceIds()) {
        EXPECT_FLOAT_EQ(device->Voice(id)->settings.pitch, 1.5f);
    }
    source->SetMute(true);
    EXPECT_EQ(Gains(), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(source->IsPlaying()) << "a muted source keeps playing";
    source->SetMute(false);
    // Both gains come back in full, so muting must leave the stored volume and the one-shot's own
    // 0.5 untouched.
    EXPECT_EQ(Gains(), (std::vector<float>{0.8f, 0.4f}));

    // Five frames are 0.083 s of real time but 0.125 s of clip at this pitch. At pitch 1 the click
    // would still be ringing.
    rt.RunFrames(5, kFrame);  // 0.1 s at pitch 1.5: the click is over, the music goes on
    EXPECT_EQ(Gains(), (std::vector<float>{0.8f}));
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, IsPlayingCoversOneShotsAndStopEndsThemToo) {
    source->PlayOneShot(Clip("coin", 0.2), 0.15f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f) << "no main sound";
    source->SetClip(Clip("music", 5.0));
    source->Play();
    // Two voices are held at this point, the coin and the music, and one call has to end both.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheMainSoundButNotTheOneShots) {
    source->SetClip(Clip("a", 5.0));
    source->Play();
    source->PlayOneShot(Clip("b", 5.0));
    source->SetClip(source->Clip());  // the same clip: nothing happens
    EXPECT_EQ(audio->VoiceCount(), 2u);
    source->SetClip(Clip("c", 5.0));
    EXPECT_EQ(audio->VoiceCount(), 1u);
    // The position belongs to the main sound, which is gone, while IsPlaying below is still true
    // because "b" rings on.
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ADisabledOrInactiveSourceIsSilentAndRefusesToPlay) {
    source->SetClip(Clip("music", 5.0));
    source->Play();
    source->PlayOneShot(Clip("click", 1.0));
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio->VoiceCount(), 0u);

    source->Play();
    source->PlayOneShot(Clip("click", 1.0));
    // StartCount keeps counting past the end of a voice: it is still 2, from the music and the
    // first click, although no voice is left.
    EXPECT_EQ(device->StartCount(), 2) << "nothing new started";
    // One warning for each refused call. This is an ASSERT because the next line indexes the
    // vector.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "AudioSource on 'Speaker': Play was called on a disabled audio source");

    source->SetEnabled(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Switching off the object silences the source just as disabling the component did, though the
    // component itself stays enabled.
    object->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipEachTimeTheSourceIsEnabled) {
    GameObject* other = rt.CreateObject("Jingle");
    // Made inactive first, so that adding the component does not enable it before its clip and
    // flag are set.
    other->SetActive(false);
    auto* jingle = other->AddComponent<AudioSource>();
    jingle->SetClip(Clip("jingle", 1.0));
    jingle->SetPlayOnAwake(true);
    EXPECT_FALSE(jingle->IsPlaying());
    other->SetActive(true);
    EXPECT_TRUE(jingle->IsPlaying());
    jingle->SetEnabled(false);
    jingle->SetEnabled(true);
    EXPECT_TRUE(jingle->IsPlaying());
    // One start from activating the object and one from enabling the component again; disabling it
    // in between ended the first voice.
    EXPECT_EQ(device->StartCount(), 2);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSoundsAndACopyStartsSilent) {
    source->SetClip(Clip("music", 5.0));
    source->SetLoop(true);
    source->SetVolume(0.3f);
    source->SetPitch(0.5f);
    source->Play();
    // Copied while the original is sounding: the settings carry over and both share the same clip,
    // but the voice does not, so the copy needs a Play of its own.
    GameObject* copy = rt.Instantiate(*object);
    auto* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->IsPlaying());
    EXPECT_EQ(copied->Clip(), source->Clip());
    EXPECT_TRUE(copied->Loop());
    EXPECT_FLOAT_EQ(copied->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(copied->Pitch(), 0.5f);
    copied->Play();
    EXPECT_EQ(audio->VoiceCount(), 2u);

    // No frame is running, so the object goes at once and the count can be checked without
    // stepping the runtime.
    rt.Destroy(object);
    EXPECT_EQ(audio->VoiceCount(), 1u);
    EXPECT_TRUE(copied->IsPlaying());
}

TEST_F(AudioSourceTest, ANewSoundTakesTheOldestOneShotsPlaceWhenEveryVoiceIsBusy) {
    source->SetClip(Clip("music", 60.0));
    source->SetLoop(true);
    source->Play();
    const auto coin = Clip("coin", 1.0);
    // With the music this makes 41 starts, numbered 1 to 41. Only 32 voices fit, so the nine
    // oldest coins, 2 to 10, have to go. The music is older than all of them but is passed over.
    for (int i = 0; i < 40; ++i) {
        source->SetVolume(0.5f + i / 100.0f);
        source->PlayOneShot(coin);
    }
    EXPECT_EQ(audio->VoiceCount(), Audio::kMaximumVoices);
    // The survivors are the music (voice 1) and the 31 newest coins (voices 11 to 41).
    std::vector<AudioBackend::VoiceId> expected = {1};
    for (AudioBackend::VoiceId id = 11; id <= 41; ++id) {
        expected.push_back(id);
    }
    EXPECT_EQ(device->VoiceIds(), expected);
    rt.RunFrames(1, kFrame);
    EXPECT_TRUE(source->Time() > 0.0f) << "the music kept its voice";
    // Replacing an old one-shot is normal operation and is not reported; only a dropped new sound
    // is, as checked below.
    EXPECT_TRUE(warnings.empty());

    // When every voice holds a loop, the new sound is the one that gives way.
    Audio& a = *audio;
    // Frees the voices of the first half, so that each of the loops started next finds a place.
    for (auto* s : rt.FindComponents<AudioSource>()) {
        s->Stop();
    }
    std::vector<AudioSource*> loops;
    for (std::size_t i = 0; i < Audio::kMaximumVoices; ++i) {
        auto* s = rt.CreateObject("Loop")->AddComponent<AudioSource>();
        s->SetClip(coin);
        s->SetLoop(true);
        s->Play();
        loops.push_back(s);
    }
    source->PlayOneShot(coin);
    EXPECT_EQ(a.VoiceCount(), Audio::kMaximumVoices);
    for (auto* s : loops) {
        EXPECT_TRUE(s->IsPlaying());
    }
    // The list was empty before the loops were started, so this single entry comes from the second
    // half: filling every voice is silent, and the one extra sound is what warns.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("a new sound was dropped"), std::string::npos);
}

TEST_F(AudioSourceTest, PausedAudioHoldsEveryVoiceAndResumesWhereItWas) {
    source->SetClip(Clip("music", 1.0));
    source->Play();
    rt.RunFrames(12, kFrame);
    audio->SetPaused(true);
    EXPECT_TRUE(device->Paused());
    // Two seconds of frames, twice the clip's length: if time still ran for the held voice, it
    // would be over. The position stays at the 12 frames, or 0.2 s, played before the pause.
    rt.RunFrames(120, kFrame);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.2, 1e-4);
    audio->SetPaused(false);
    rt.RunFrames(6, kFrame);
    EXPECT_NEAR(source->Time(), 0.3, 1e-4);
}

TEST_F(AudioSourceTest, AnUploadIsFreedOnceItsClipIsGoneAndNothingPlaysIt) {
    {
        // The inner block drops the test's own reference to the clip, leaving the voice as what
        // keeps it alive.
        auto clip = Clip("once", 0.05);
        source->PlayOneShot(clip);
        EXPECT_EQ(device->BufferCount(), 1u);
    }
    rt.RunFrames(1, kFrame);
    EXPECT_EQ(device->BufferCount(), 1u) << "still playing: the voice keeps the clip";
    // The clip is 30 samples, three frames long. With the frame above this makes four, so it has
    // ended and its buffer is released.
    rt.RunFrames(3, kFrame);
    EXPECT_EQ(device->BufferCount(), 0u);
}

TEST_F(AudioSourceTest, SettingsOutsideTheirRangeAreClamped) {
    source->SetVolume(2.0f);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_EQ(source->Volume(), 0.0f);
    source->SetPitch(0.0f);  // a device cannot play at rate 0 or backwards
    EXPECT_EQ(source->Pitch(), AudioSource::kMinimumPitch);
    source->SetPitch(10.0f);
    EXPECT_EQ(source->Pitch(), AudioSource::kMaximumPitch);
    source->SetVolume(1.0f);
    // The scale of a one-shot is limited too: at full volume a scale of 7 gives a gain of 1, not
    // 7.
    source->PlayOneShot(Clip("x", 1.0), 7.0f);
    EXPECT_EQ(Gains(), (std::vector<float>{1.0f}));
}

TEST(AudioServiceTest, ASourceInARuntimeWithoutAudioGetsTheSilentService) {
    Runtime rt;
    auto* source = rt.CreateObject("Speaker")->AddComponent<AudioSource>();
    // Adding the component does not create the service; the first sound played does.
    EXPECT_EQ(rt.GetService<Audio>(), nullptr);
    source->PlayOneShot(Clip("click", 0.1));
    ASSERT_NE(rt.GetService<Audio>(), nullptr);
    EXPECT_STREQ(rt.GetService<Audio>()->Backend().Name(), "silent");
    EXPECT_TRUE(source->IsPlaying());
}
