// AudioClip — a sound decoded once into 16-bit PCM, ready for any audio backend.
//
// Clips are decoded from WAV (PCM 8/16/24/32-bit or 32-bit float, mono or stereo) or
// Ogg Vorbis bytes when a scene or asset is loaded, never during a frame's audio work.
// A clip is immutable once decoded and shared: sources and voices hold
// `std::shared_ptr<const AudioClip>`, so a clip lives while anything can still play it.
// Decoding never throws: bad bytes give a null clip and an error naming the clip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// A clip from PCM frames already in memory. `samples` is interleaved by channel.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    /// Decodes WAV or Ogg Vorbis bytes (told apart by their header). On failure returns
    /// null and, when `error` is given, sets it to "<name>: <reason>".
    static std::shared_ptr<const AudioClip> Decode(std::string name,
                                                   std::span<const std::uint8_t> bytes,
                                                   std::string* error = nullptr);
    /// Reads and decodes a file; the clip is named after the path.
    static std::shared_ptr<const AudioClip> LoadFile(const std::string& path,
                                                     std::string* error = nullptr);

    const std::string& Name() const { return name_; }
    /// 1 (mono) or 2 (stereo).
    int Channels() const { return channels_; }
    /// Sample frames per second (Hz).
    int SampleRate() const { return sampleRate_; }
    /// Interleaved 16-bit samples, `FrameCount() * Channels()` of them.
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    /// Number of sample frames (one sample per channel each).
    std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    /// Playback length at pitch 1, in seconds.
    double Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }

    /// Largest sample rate accepted from a file (Hz).
    static constexpr int kMaximumSampleRate = 384000;

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
