/*
 * Checks that AudioClip turns WAV and Ogg Vorbis bytes into interleaved 16-bit samples, or refuses
 * them with a reason that starts with the clip's name. The WAV input is built in memory, so a test
 * can set a single header field wrong. The Ogg input comes from recorded tones, which are judged
 * by length and pitch because the codec is lossy. The last test goes through LoadFile with the
 * sounds of the game itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "WavBytes.h"
#include "engine/audio/AudioClip.h"

using engine::AudioClip;
using rushline_test::WavBytes;

namespace {

// A missing fixture gives an empty vector and no error here, so it shows up as a failed decode or
// size check in the test that uses it.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(RUSHLINE_SOURCE_DIR) + "/tests/engine/audio/data/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts sign changes of one channel: a clean tone of f Hz has about 2·f per second.
int ZeroCrossings(const AudioClip& clip, int channel) {
    int crossings = 0;
    // Begins at 1 because each step looks back one frame. Samples are interleaved, so a channel's
    // value in frame i is at i times the channel count plus the channel: the right side of stereo
    // frame 3 is at index 7.
    for (std::size_t i = 1; i < clip.FrameCount(); ++i) {
        const int a = clip.Samples()[(i - 1) * clip.Channels() + channel];
        const int b = clip.Samples()[i * clip.Channels() + channel];
        // Zero counts as positive, so a tone that touches zero without going below it adds
        // nothing.
        crossings += (a < 0) != (b < 0);
    }
    return crossings;
}

// One row of the format table: the tag and bit depth for the header, the bytes of one frame with
// the lowest byte first, and the 16-bit value they have to become.
struct SampleCase {
    const char* what;
    std::uint16_t tag;
    std::uint16_t bits;
    std::vector<std::uint8_t> frameBytes;  // one mono sample frame
    std::int16_t expected;
};

}  // namespace

TEST(AudioClipTest, DecodesEveryWavSampleFormatTo16Bit) {
    const float half = 0.5f;
    std::vector<std::uint8_t> halfFloat(4);
    // Copies the float as it lies in memory, which matches the byte order of a WAV file on a
    // little-endian machine.
    std::memcpy(halfFloat.data(), &half, 4);
    const float loud = 4.0f;  // out of range: clipped, not wrapped
    std::vector<std::uint8_t> loudFloat(4);
    std::memcpy(loudFloat.data(), &loud, 4);
    // 8-bit samples are unsigned around 0x80, so 0x00 becomes (0 - 128) * 256 = -32768. Wider
    // integers keep their top 16 bits: ff 34 12 is 0x1234ff, and its lowest byte is dropped. A
    // float is scaled by 32768, so 0.5 gives 16384, and 4.0 stops at 32767.
    const SampleCase cases[] = {
        {"8-bit unsigned, silence", 1, 8, {0x80}, 0},
        {"8-bit unsigned, lowest", 1, 8, {0x00}, -32768},
        {"16-bit", 1, 16, {0x34, 0x12}, 0x1234},
        {"16-bit negative", 1, 16, {0x00, 0x80}, -32768},
        {"24-bit keeps the top bits", 1, 24, {0xff, 0x34, 0x12}, 0x1234},
        {"32-bit keeps the top bits", 1, 32, {0xff, 0xff, 0x34, 0x12}, 0x1234},
        {"float half scale", 3, 32, halfFloat, 16384},
        {"float beyond full scale is clipped", 3, 32, loudFloat, 32767},
    };
    for (const SampleCase& c : cases) {
        std::vector<std::uint8_t> data;
        // Three equal frames, of which the last is compared below; a wrong step between frames
        // would read it from the wrong bytes.
        for (int frame = 0; frame < 3; ++frame) {
            data.insert(data.end(), c.frameBytes.begin(), c.frameBytes.end());
        }
        const auto bytes = WavBytes().Format(c.tag, 1, 8000, c.bits).Chunk("data", data).Bytes();
        std::string error;
        const auto clip = AudioClip::Decode("case", bytes, &error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->FrameCount(), 3u) << c.what;
        EXPECT_EQ(clip->Samples()[2], c.expected) << c.what;
    }
}

TEST(AudioClipTest, ReadsStereoExtensibleWavAndSkipsUnknownChunks) {
    std::vector<std::uint8_t> fmt;
    // This tag marks the extensible header, in which the real sample format is found in the first
    // two bytes of the sub-format at the end.
    WavBytes::Put16(fmt, 0xFFFE);
    WavBytes::Put16(fmt, 2);
    WavBytes::Put32(fmt, 44100);
    // Bytes per second: two channels of two bytes make 4 bytes per frame, which is also the block
    // size on the next line.
    WavBytes::Put32(fmt, 44100 * 4);
    WavBytes::Put16(fmt, 4);
    WavBytes::Put16(fmt, 16);
    WavBytes::Put16(fmt, 22);     // extension size
    WavBytes::Put16(fmt, 16);     // valid bits
    WavBytes::Put32(fmt, 3);      // channel mask
    WavBytes::Put16(fmt, 1);      // sub-format: PCM ...
    // The resize adds zeros, which completes the 16-byte GUID. With the valid bits and the channel
    // mask this makes the 22 bytes of extension announced above.
    fmt.resize(fmt.size() + 14);  // ... rest of the GUID
    const std::vector<std::uint8_t> data = {1, 0, 2, 0, 3, 0, 4, 0};
    // Unknown chunks stand before the format and after the data. The padding byte of an odd chunk
    // is not part of its stated size, so a reader that forgot it would look for the next header
    // one byte too early.
    const auto bytes = WavBytes()
                           .Chunk("LIST", {'o', 'd', 'd'})  // odd size: padded to even
                           .Chunk("fmt ", fmt)
                           .Chunk("data", data)
                           .Chunk("cue ", {0, 0, 0, 0})
                           .Bytes();
    std::string error;
    const auto clip = AudioClip::Decode("stereo", bytes, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_EQ(clip->FrameCount(), 2u);
    // The eight data bytes are four little-endian samples, which make two stereo frames.
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(clip->Length(), 2.0 / 44100.0);
}

TEST(AudioClipTest, RefusesMalformedWavWithAReasonNamingTheClip) {
    const std::vector<std::uint8_t> sixBytes = {0, 0, 0, 0, 0, 0};
    auto truncatedData = WavBytes().Format(1, 1, 8000, 16).Chunk("data", sixBytes).Bytes();
    // The chunk header still promises six bytes while only four are left.
    truncatedData.resize(truncatedData.size() - 2);
    auto truncatedHeader = WavBytes().Format(1, 1, 8000, 16).Bytes();
    // Keeps the 12 bytes of the RIFF header and the 8 bytes of the chunk header, so the format
    // chunk is announced but its content is gone.
    truncatedHeader.resize(20);
    // Each entry has one defect and a part of the reason expected for it. The stereo entry offers
    // 2 bytes where a frame needs 4, so it holds no whole frame. The block size entry states 3
    // where one 16-bit channel needs 2.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "neither a WAV nor an Ogg Vorbis file"},
        {"text",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
         "neither a WAV nor an Ogg Vorbis"},
        {"no fmt", WavBytes().Chunk("data", sixBytes).Bytes(), "no fmt chunk"},
        {"no data", WavBytes().Format(1, 1, 8000, 16).Bytes(), "no data chunk"},
        {"empty data", WavBytes().Format(1, 1, 8000, 16).Chunk("data", {}).Bytes(),
         "no audio data"},
        {"data shorter than a frame",
         WavBytes().Format(1, 2, 8000, 16).Chunk("data", {1, 2}).Bytes(), "no audio data"},
        {"chunk past the end", truncatedData, "chunk 'data' runs past the end"},
        {"fmt cut short", truncatedHeader, "runs past the end"},
        {"short fmt", WavBytes().Chunk("fmt ", {1, 0, 1, 0}).Chunk("data", sixBytes).Bytes(),
         "shorter than 16"},
        {"ADPCM", WavBytes().Format(2, 1, 8000, 4, 1).Chunk("data", sixBytes).Bytes(),
         "unsupported sample format 2"},
        {"12-bit", WavBytes().Format(1, 1, 8000, 12, 2).Chunk("data", sixBytes).Bytes(), "12 bits"},
        {"64-bit float", WavBytes().Format(3, 1, 8000, 64).Chunk("data", sixBytes).Bytes(),
         "64 bits"},
        {"three channels", WavBytes().Format(1, 3, 8000, 16).Chunk("data", sixBytes).Bytes(),
         "channel count 3"},
        {"no channels", WavBytes().Format(1, 0, 8000, 16, 2).Chunk("data", sixBytes).Bytes(),
         "channel count 0"},
        {"rate 0", WavBytes().Format(1, 1, 0, 16).Chunk("data", sixBytes).Bytes(),
         "0 Hz is out of range"},
        {"rate absurd", WavBytes().Format(1, 1, 4000000, 16).Chunk("data", sixBytes).Bytes(),
         "out of range"},
        {"block size lies", WavBytes().Format(1, 1, 8000, 16, 3).Chunk("data", sixBytes).Bytes(),
         "block size 3"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::Decode("sounds/bad.wav", c.bytes, &error)) << c.what;
        // A search backwards from position 0 can match only at the start, so the message has to
        // begin with the clip's name.
        EXPECT_EQ(error.rfind("sounds/bad.wav: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AudioClipTest, DecodesOggVorbisMonoAndStereo) {
    std::string error;
    const auto mono = AudioClip::Decode("tone-mono.ogg", ReadFixture("tone-mono.ogg"), &error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->Channels(), 1);
    EXPECT_EQ(mono->SampleRate(), 22050);
    EXPECT_NEAR(mono->Length(), 0.25, 0.01);
    // 440 Hz crosses zero twice per period, which makes 220 crossings in a quarter of a second.
    // The margin allows for the edges of the clip and the loss in encoding.
    EXPECT_NEAR(ZeroCrossings(*mono, 0), 2 * 440 * 0.25, 6);

    const auto stereo =
        AudioClip::Decode("tone-stereo.ogg", ReadFixture("tone-stereo.ogg"), &error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_EQ(stereo->Channels(), 2);
    EXPECT_NEAR(stereo->Length(), 0.5, 0.01);
    // Left is 440 Hz, right 660 Hz: the channels were not swapped or mixed.
    EXPECT_NEAR(ZeroCrossings(*stereo, 0), 2 * 440 * 0.5, 8);
    // The right channel should have about 660 crossings and the left about 440. The margin of 8 is
    // far smaller than the gap between them.
    EXPECT_NEAR(ZeroCrossings(*stereo, 1), 2 * 660 * 0.5, 8);
}

TEST(AudioClipTest, DamagedOggIsAnErrorOrAShorterClipNeverACrash) {
    const auto good = ReadFixture("tone-mono.ogg");
    // Makes sure that the fixture was found and is long enough for the cuts below to be real cuts;
    // resize would otherwise lengthen an empty vector.
    ASSERT_GT(good.size(), 1000u);
    std::string error;

    auto headerOnly = good;
    // Vorbis needs three header packets before any audio, and 60 bytes are too few for them, so
    // this cut has to be an error.
    headerOnly.resize(60);
    EXPECT_FALSE(AudioClip::Decode("cut.ogg", headerOnly, &error));
    EXPECT_NE(error.find("cut.ogg: "), std::string::npos);

    // Starts with the signature of an Ogg page, so the bytes reach the Ogg decoder and are not
    // turned away as an unknown file type.
    std::vector<std::uint8_t> garbage = {'O', 'g', 'g', 'S'};
    for (int i = 0; i < 4000; ++i) {
        // The multiplication is unsigned and wraps around, so the noise is well defined and the
        // same on every run.
        garbage.push_back(static_cast<std::uint8_t>((i * 2654435761u) >> 13));
    }
    EXPECT_FALSE(AudioClip::Decode("garbage.ogg", garbage, &error));

    // Damage inside the audio packets: whatever still decodes is fine, as long as the
    // decoder stays inside the buffer (the sanitizers watch) and the clip is consistent.
    for (std::size_t cut : {good.size() / 2, good.size() - 7}) {
        auto truncated = good;
        truncated.resize(cut);
        const auto clip = AudioClip::Decode("short.ogg", truncated, &error);
        // Both outcomes are accepted. A clip that does come back may not be longer than the
        // original quarter second plus a small margin.
        if (clip) {
            EXPECT_LE(clip->Length(), 0.26);
        }
    }
    auto scrambled = good;
    // Damage begins after the first third, which leaves the start of the file intact, and then
    // hits every 37th byte. The XOR with a nonzero value changes each byte it touches.
    for (std::size_t i = scrambled.size() / 3; i < scrambled.size(); i += 37) {
        scrambled[i] ^= 0x5a;
    }
    const auto clip = AudioClip::Decode("scrambled.ogg", scrambled, &error);
    if (clip) {
        // Even a damaged clip has to hold whole frames, or reading it channel by channel would run
        // past the end.
        EXPECT_EQ(clip->Samples().size() % clip->Channels(), 0u);
    }
}

TEST(AudioClipTest, LoadFileReportsAMissingFileAndDecodesTheGameSounds) {
    std::string error;
    EXPECT_FALSE(AudioClip::LoadFile("/nonexistent/click.wav", &error));
    EXPECT_EQ(error, "/nonexistent/click.wav: cannot open the file");

    // These are the shipped sounds, so a file replaced by one in a format the decoder refuses
    // fails here.
    for (const char* name :
         {"button_click.wav", "money.ogg", "open_station.ogg", "win.ogg", "ambient.ogg"}) {
        const std::string path = std::string(RUSHLINE_SOURCE_DIR) + "/assets/sounds/" + name;
        const auto clip = AudioClip::LoadFile(path, &error);
        ASSERT_TRUE(clip) << error;
        // A clip loaded from a file takes the path as its name, which is why the error above
        // begins with the path.
        EXPECT_EQ(clip->Name(), path);
        EXPECT_GT(clip->Length(), 0.02) << name;
    }
}
