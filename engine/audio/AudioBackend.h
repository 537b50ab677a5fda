// AudioBackend — the seam between the engine's audio and a sound device.
//
// The `Audio` service is the only caller: it uploads clips as buffers, starts voices on them,
// changes their gain, pitch and looping, and stops them. Backends: OpenAlAudioBackend (desktop
// and web) and SilentAudioBackend (headless runs and tests, and the fallback when no device
// opens). A backend never decodes, never allocates per frame for playing voices, and never
// calls back into game code.
#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

/// What a voice plays with. `gain` 0..1 (the source's volume times any one-shot scale),
/// `pitch` > 0 (1 = the clip's own rate), `loop` restarts at the end of the clip.
struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool operator==(const VoiceSettings&) const = default;
};

class AudioBackend {
public:
    using BufferId = std::uint32_t;  ///< 0 means "no buffer"
    using VoiceId = std::uint32_t;   ///< 0 means "no voice"

    virtual ~AudioBackend() = default;

    /// Short name for logs ("OpenAL", "silent").
    virtual const char* Name() const = 0;

    /// Uploads a clip's samples; 0 when the device refuses.
    virtual BufferId CreateBuffer(const AudioClip& clip) = 0;
    /// Frees a buffer no voice plays any more.
    virtual void DestroyBuffer(BufferId buffer) = 0;

    /// Starts `buffer` from its beginning on a new voice; 0 when the device has no voice free.
    virtual VoiceId StartVoice(BufferId buffer, const VoiceSettings& settings) = 0;
    virtual void UpdateVoice(VoiceId voice, const VoiceSettings& settings) = 0;
    /// Stops and frees a voice; its id is invalid afterwards.
    virtual void StopVoice(VoiceId voice) = 0;
    /// True until a voice that does not loop reaches the end of its clip. A voice held by
    /// `SetPaused(true)` counts as playing.
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;
    /// Seconds into the clip (at the clip's own rate).
    virtual double VoiceTime(VoiceId voice) const = 0;

    /// Holds every voice where it is (true) or lets them go on (false); voices started
    /// while held wait too.
    virtual void SetPaused(bool paused) = 0;
    /// Gain applied to everything, 0..1.
    virtual void SetMasterGain(float gain) = 0;

    /// Once per frame, with the unscaled seconds since the previous frame. Device backends
    /// play in real time and ignore it; the silent backend moves its voices on by it.
    virtual void Advance(double seconds) { (void)seconds; }
};

}  // namespace engine
