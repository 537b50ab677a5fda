/*
 * Runs the OpenAL backend against a driver that needs no sound card, first by calling it directly
 * with buffers and voices, then through the Audio service and an AudioSource. Buffers are created
 * before the voices that play them and destroyed after those voices have stopped. Where the driver
 * cannot be opened, the tests skip instead of failing. Playback is not stepped by the test here,
 * so the checks on time are loose bounds rather than exact positions.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// OpenAL Soft's "null" driver mixes without a sound card, so the real backend runs in CI.
std::unique_ptr<OpenAlAudioBackend> OpenNullDevice() {
    // Set only around Open and removed again below, so the forced driver does not stay in the
    // environment for whatever runs later in this process.
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string error;
    auto backend = OpenAlAudioBackend::Open(&error);
    unsetenv("ALSOFT_DRIVERS");
    return backend;
}

std::shared_ptr<const AudioClip> Tone(int channels, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * 22050);
    // Channels are interleaved, so the vector holds frames times channels values: one second of
    // stereo is 44100.
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A sawtooth that climbs from -10000 to 9600 over 50 values, well inside the 16-bit range.
        samples[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
    }
    return std::make_shared<const AudioClip>("tone", channels, 22050, std::move(samples));
}

}  // namespace

TEST(OpenAlAudioBackendTest, PlaysPausesAndStopsVoicesOnARealDevice) {
    auto backend = OpenNullDevice();
    if (!backend) {
        GTEST_SKIP() << "OpenAL Soft has no null driver here";
    }
    const auto mono = backend->CreateBuffer(*Tone(1, 5.0));
    const auto stereo = backend->CreateBuffer(*Tone(2, 5.0));
    ASSERT_NE(mono, 0u);
    ASSERT_NE(stereo, 0u);
    const auto a = backend->StartVoice(mono, {0.5f, 1.0f, true});
    const auto b = backend->StartVoice(stereo, {1.0f, 2.0f, false});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_TRUE(backend->IsVoicePlaying(a));
    EXPECT_TRUE(backend->IsVoicePlaying(b));
    EXPECT_GE(backend->VoiceTime(a), 0.0);

    backend->SetPaused(true);
    EXPECT_TRUE(backend->IsVoicePlaying(a)) << "a held voice still counts as playing";
    // Started while the device is paused: it must still get a valid voice, and that voice must be
    // playing after the resume. Its position, read during the pause, has to be near the start.
    const auto c = backend->StartVoice(mono, {1.0f, 1.0f, false});
    const double held = backend->VoiceTime(c);
    backend->SetPaused(false);
    EXPECT_TRUE(backend->IsVoicePlaying(c));
    EXPECT_LT(held, 0.5);

    backend->UpdateVoice(a, {0.0f, 0.5f, false});
    backend->StopVoice(b);
    EXPECT_FALSE(backend->IsVoicePlaying(b));
    // The id of a stopped voice may still be asked about; it answers "not playing" and 0.
    EXPECT_EQ(backend->VoiceTime(b), 0.0);
    EXPECT_EQ(backend->StartVoice(999, {}), 0u) << "an unknown buffer starts nothing";
    // Stopped voices free their buffer for deletion; the source goes back to the pool.
    backend->StopVoice(a);
    backend->StopVoice(c);
    // Voices a and c both played this buffer and b the stereo one, so all three are stopped before
    // either buffer is destroyed.
    backend->DestroyBuffer(mono);
    backend->DestroyBuffer(stereo);
    const auto again = backend->CreateBuffer(*Tone(1, 0.1));
    EXPECT_NE(backend->StartVoice(again, {}), 0u);
}

TEST(OpenAlAudioBackendTest, AnAudioSourcePlaysThroughIt) {
    auto backend = OpenNullDevice();
    if (!backend) {
        GTEST_SKIP() << "OpenAL Soft has no null driver here";
    }
    Runtime rt;
    Audio& audio = rt.EmplaceService<Audio>(rt, std::move(backend));
    EXPECT_STREQ(audio.Backend().Name(), "OpenAL");
    auto* source = rt.CreateObject("Music")->AddComponent<AudioSource>();
    // Thirty seconds is far more than three frames can take, so neither sound can run out before
    // the voices are counted.
    source->SetClip(Tone(1, 30.0));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Tone(2, 30.0), 0.25f);
    rt.RunFrames(3, 1.0 / 60.0);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(audio.VoiceCount(), 2u);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}
