// The synthesised sounds: lengths, levels without clipping, silent starts and ends (no clicks),
// a seamless music loop, the same output on every run, and files the engine decodes back. The
// committed files in assets/sounds are checked the same way, so a recipe change that was not
// regenerated shows up here.
#include "tools/soundgen/lib/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "tools/soundgen/lib/Note.h"
#include "tools/soundgen/lib/OggWriter.h"
#include "tools/soundgen/lib/WavWriter.h"

namespace {

using soundgen::GameSounds;
using soundgen::Signal;

// One row of limits for one sound, matched to a recipe by its position in the table. The tests
// treat the minimum and maximum of each pair as allowed values. The flag decides which edge checks
// apply, since a loop and a one-shot effect have opposite needs at their ends.
struct Expectation {
    const char* file;
    double minSeconds, maxSeconds;
    double minPeakDb, maxPeakDb;
    double minRmsDb, maxRmsDb;
    bool loops;  ///< joins its own start instead of starting and ending in silence
};

// The rows must stand in the order of GameSounds::All(), because the tests pair the two lists by
// index. Two tests also use fixed positions: Generated(0) is taken as the music and Generated(3)
// as the money sound.
const Expectation kExpected[] = {
    {"sounds/ambient.ogg", 31.9, 32.1, -6.5, -5.5, -30.0, -14.0, true},
    {"sounds/button_click.wav", 0.05, 0.12, -5.0, -4.0, -30.0, -10.0, false},
    {"sounds/win.ogg", 2.0, 3.5, -3.5, -2.5, -26.0, -9.0, false},
    {"sounds/money.ogg", 0.3, 0.8, -3.5, -2.5, -28.0, -10.0, false},
    {"sounds/open_station.ogg", 1.0, 2.0, -3.5, -2.5, -28.0, -10.0, false},
};

/// Each recipe runs once per test program (the music takes a moment).
const Signal& Generated(std::size_t index) {
    // Filled on the first call, so a test that runs alone still gets every sound. The vector does
    // not change afterwards, which keeps the returned references valid for the whole program.
    static const std::vector<Signal> sounds = [] {
        std::vector<Signal> out;
        for (const GameSounds::Entry& e : GameSounds::All()) {
            out.push_back(e.make());
        }
        return out;
    }();
    // An index past the recipe list throws here instead of reading outside the vector, for example
    // when the table has more rows than there are recipes.
    return sounds.at(index);
}

/// The largest magnitude over `seconds` at the start (or the end).
float EdgePeak(const std::vector<float>& s, int rate, double seconds, bool atEnd) {
    // The count is cut to whole samples and to the signal's size: 0.005 s at 22050 Hz is 110.25,
    // so 110 samples are read. An empty signal gives a peak of 0.
    const auto n = std::min(s.size(), static_cast<std::size_t>(seconds * rate));
    float top = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        top = std::max(top, std::fabs(atEnd ? s[s.size() - 1 - i] : s[i]));
    }
    return top;
}

/// The largest step between neighbouring samples.
float LargestStep(const std::vector<float>& s) {
    float top = 0.0f;
    // Starts at the second sample because each step looks back by one. A signal of one sample or
    // none gives 0.
    for (std::size_t i = 1; i < s.size(); ++i) {
        top = std::max(top, std::fabs(s[i] - s[i - 1]));
    }
    return top;
}

TEST(GameSoundsTest, TheRecipesListTheFilesTheGameLoads) {
    const auto all = GameSounds::All();
    // Stops the test on a mismatch, because the loop below indexes kExpected with positions from
    // the recipe list.
    ASSERT_EQ(all.size(), std::size(kExpected));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].file, kExpected[i].file);
    }
}

TEST(GameSoundsTest, EachSoundHasItsLengthAndLevelsWithoutClipping) {
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const Expectation& x = kExpected[i];
        const Signal& s = Generated(i);
        EXPECT_GE(s.Seconds(), x.minSeconds) << x.file;
        EXPECT_LE(s.Seconds(), x.maxSeconds) << x.file;
        EXPECT_GE(s.PeakDb(), x.minPeakDb) << x.file;
        EXPECT_LE(s.PeakDb(), x.maxPeakDb) << x.file;
        EXPECT_GE(s.RmsDb(), x.minRmsDb) << x.file;
        EXPECT_LE(s.RmsDb(), x.maxRmsDb) << x.file;
        EXPECT_EQ(s.SampleRate(), 22050) << x.file;
    }
}

TEST(GameSoundsTest, EffectsStartAndEndInSilenceAndTheMusicLoopsWithoutASeam) {
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const Expectation& x = kExpected[i];
        const Signal& s = Generated(i);
        const auto& v = s.Samples();
        const float step = LargestStep(v);
        if (x.loops) {
            // Across the seam the wave moves no more than it does anywhere inside the loop.
            EXPECT_LE(std::fabs(v.front() - v.back()), step) << x.file;
            // Two silent ends would also pass the seam check above, so the first half second
            // (11025 samples) must hold something audible.
            EXPECT_GT(EdgePeak(v, s.SampleRate(), 0.5, false), 0.01f)
                << x.file << ": no gap at the seam";
        } else {
            // At the start only the very first sample has to be near zero, which leaves room for a
            // sharp attack. At the end the last 5 ms must all be quiet.
            EXPECT_LT(std::fabs(v.front()), 0.01f) << x.file;
            EXPECT_LT(EdgePeak(v, s.SampleRate(), 0.005, true), 0.01f) << x.file;
        }
    }
}

TEST(GameSoundsTest, TheMusicIsCalmNoLoudMomentsStandOut) {
    const Signal& music = Generated(0);
    const int window = music.SampleRate() / 2;  // half-second loudness
    double quietest = 1.0, loudest = 0.0;
    // The windows are 11025 samples long and do not overlap. A remainder shorter than one window
    // at the end is not measured.
    for (std::size_t at = 0; at + window <= music.Size(); at += window) {
        double sum = 0.0;
        for (int i = 0; i < window; ++i) {
            sum += static_cast<double>(music[at + i]) * music[at + i];
        }
        const double rms = std::sqrt(sum / window);
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
    }
    // A silent window would make the ratio below infinite. The 12 dB limit lets the loudest half
    // second have about four times the RMS amplitude of the quietest.
    EXPECT_GT(quietest, 0.0);
    EXPECT_LT(20.0 * std::log10(loudest / quietest), 12.0);  // within 12 dB throughout
}

TEST(GameSoundsTest, TheSameSoundsComeOutOnEveryRun) {
    const auto all = GameSounds::All();
    for (std::size_t i = 1; i < all.size(); ++i) {  // the music is checked through its file
        // Runs the recipe again and compares it with the cached result sample by sample, without
        // tolerance. State carried over from an earlier run or an unseeded random source would
        // show here.
        EXPECT_EQ(all[i].make().Samples(), Generated(i).Samples()) << all[i].file;
    }
    const Signal& money = Generated(3);
    // Each encoder runs twice on the same signal, so a changing value in its output, such as a
    // random Ogg stream serial number, would make the bytes differ.
    EXPECT_EQ(soundgen::WavWriter::Encode(money), soundgen::WavWriter::Encode(money));
    EXPECT_EQ(soundgen::OggWriter::Encode(money, 0.4f), soundgen::OggWriter::Encode(money, 0.4f));
}

TEST(GameSoundsTest, TheFilesDecodeBackToTheSounds) {
    const auto all = GameSounds::All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Signal& s = Generated(i);
        std::string error;
        const auto bytes = all[i].ogg ? soundgen::OggWriter::Encode(s, all[i].quality, &error)
                                      : soundgen::WavWriter::Encode(s);
        ASSERT_FALSE(bytes.empty()) << all[i].file << ": " << error;
        const auto clip = engine::AudioClip::Decode(all[i].file, bytes, &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), s.SampleRate());
        EXPECT_NEAR(clip->Length(), s.Seconds(), 0.001) << all[i].file;
        if (!all[i].ogg) {  // WAV is exact to the 16-bit step
            // Looks at one sample in 97, so 0.1 s of sound (2205 samples) gets 23 comparisons. The
            // same index fits both sides because the clip has one channel.
            for (std::size_t k = 0; k < s.Size(); k += 97) {
                EXPECT_NEAR(clip->Samples()[k] / 32767.0, s[k], 1.0 / 32767.0) << all[i].file;
            }
        }
    }
}

TEST(GameSoundsTest, TheCommittedFilesAreTheseSounds) {
    const auto all = GameSounds::All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The source folder comes from the build as a macro, so the path does not depend on the
        // folder the test is started from.
        const std::string path = std::string(RUSHLINE_SOURCE_DIR) + "/assets/" + all[i].file;
        std::string error;
        const auto clip = engine::AudioClip::LoadFile(path, &error);
        ASSERT_NE(clip, nullptr) << error;
        const Signal& s = Generated(i);
        EXPECT_NEAR(clip->Length(), s.Seconds(), 0.001)
            << all[i].file << " is stale: cmake --build <build> --target sounds";
        const auto& pcm = clip->Samples();
        // Compares by magnitude, so a deep negative peak counts as much as a positive one.
        const auto peak = *std::max_element(
            pcm.begin(), pcm.end(), [](auto a, auto b) { return std::abs(a) < std::abs(b); });
        // 32000 lies about 0.2 dB below the 16-bit maximum of 32767.
        EXPECT_LT(std::abs(peak), 32000) << all[i].file << ": clipped";
        // Vorbis is lossy, so only the WAV files are compared sample by sample. The equal frame
        // count keeps the loop inside both buffers; with a different count only the length and
        // peak checks apply.
        if (!all[i].ogg && clip->FrameCount() == s.Size()) {
            double diff = 0.0;  // generated here and there: equal but for rounding
            for (std::size_t k = 0; k < s.Size(); ++k) {
                diff = std::max(diff, std::fabs(pcm[k] / 32767.0 - s[k]));
            }
            EXPECT_LT(diff, 0.001)
                << all[i].file << " is stale: cmake --build <build> --target sounds";
        }
    }
}

// Each semitone is a factor of 2^(1/12) from A4 = 440 Hz. C4 lies nine semitones below it: 440 *
// 2^(-9/12) = 261.6256. The octave number changes at C, so B4 is two semitones above A4 and C5 is
// three above.
TEST(NoteTest, NamesGiveEqualTemperedFrequencies) {
    EXPECT_NEAR(soundgen::Note::Frequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(soundgen::Note::Frequency("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(soundgen::Note::Frequency("B4"), 493.8833, 1e-3);
    EXPECT_NEAR(soundgen::Note::Frequency("C5"), 523.2511, 1e-3);
    EXPECT_NEAR(soundgen::Note::Frequency("F#4"), 369.9944, 1e-3);
    EXPECT_NEAR(soundgen::Note::Frequency("Bb3"), 233.0819, 1e-3);
    EXPECT_NEAR(soundgen::Note::Frequency("A2"), 110.0, 1e-9);
    // In turn: nothing at all, a letter outside A to G, no octave, a sharp without an octave, an
    // octave of two digits, and an unknown accidental.
    for (const char* bad : {"", "H4", "C", "C#", "C10", "Cx4"}) {
        EXPECT_THROW(soundgen::Note::Frequency(bad), std::invalid_argument) << bad;
    }
}

}  // namespace
