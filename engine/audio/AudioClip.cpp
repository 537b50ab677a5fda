/*
 * Turns encoded sound bytes into shared, read-only clips of 16-bit samples. LoadFile reads a whole
 * file and passes its bytes to Decode, which chooses a decoder and hands the resulting samples to
 * the constructor. Failures return null, with a reason when the caller supplies a string for it.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>

#include "engine/assets/FileBytes.h"
#include "engine/audio/OggVorbisDecoder.h"
#include "engine/audio/WavDecoder.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {
    // These checks vanish when NDEBUG is defined, so callers must already meet them. Six stereo
    // samples make three frames and pass; seven would fail.
    assert((channels_ == 1 || channels_ == 2) && "a clip is mono or stereo");
    assert(sampleRate_ > 0 && "a clip has a positive sample rate");
    assert(samples_.size() % static_cast<std::size_t>(channels_) == 0 &&
           "samples come in whole frames");
}

std::shared_ptr<const AudioClip> AudioClip::Decode(std::string name,
                                                   std::span<const std::uint8_t> bytes,
                                                   std::string* error) {
    PcmData pcm;
    std::string reason;
    bool ok = false;
    // The content picks the decoder, not the file extension.
    if (WavDecoder::Recognises(bytes)) {
        ok = WavDecoder::Decode(bytes, pcm, reason);
    } else if (OggVorbisDecoder::Recognises(bytes)) {
        ok = OggVorbisDecoder::Decode(bytes, pcm, reason);
    } else {
        reason = "neither a WAV nor an Ogg Vorbis file";
    }
    if (!ok) {
        if (error != nullptr) {
            *error = name + ": " + reason;
        }
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), pcm.channels, pcm.sampleRate,
                                             std::move(pcm.samples));
}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    // The prefix test below depends on FileBytes' wording: if "cannot be opened" changed there,
    // open failures would be reported as read errors.
    if (!FileBytes::Read(path, bytes, &why)) {
        if (error != nullptr) {
            *error = path + (why.starts_with("cannot be opened") ? ": cannot open the file"
                                                                 : ": read error");
        }
        return nullptr;
    }
    // The path becomes the clip's name, so decoding errors begin with it too.
    return Decode(path, bytes, error);
}

}  // namespace engine
