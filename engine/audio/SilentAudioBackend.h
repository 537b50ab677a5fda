// SilentAudioBackend — an audio backend that plays nothing but keeps exact time.
//
// Voices move on by the seconds `Advance` is given (unscaled frame time), so a headless run
// sees a one-second clip stop after one second of frames, deterministically. Tests read the
// voices back to check gains, pitches and loops.
#pragma once

#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    struct VoiceState {
        BufferId buffer = 0;
        VoiceSettings settings;
        double position = 0.0;  ///< seconds into the clip
        bool playing = true;
    };

    const char* Name() const override { return "silent"; }
    BufferId CreateBuffer(const AudioClip& clip) override;
    void DestroyBuffer(BufferId buffer) override;
    VoiceId StartVoice(BufferId buffer, const VoiceSettings& settings) override;
    void UpdateVoice(VoiceId voice, const VoiceSettings& settings) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    double VoiceTime(VoiceId voice) const override;
    void SetPaused(bool paused) override { paused_ = paused; }
    void SetMasterGain(float gain) override { masterGain_ = gain; }
    void Advance(double seconds) override;

    // ---- inspection for tests ----------------------------------------------------------
    /// The voice, or null once stopped.
    const VoiceState* Voice(VoiceId voice) const;
    /// Ids of the voices that exist (playing or finished but not yet stopped), oldest first.
    std::vector<VoiceId> VoiceIds() const;
    std::size_t BufferCount() const { return buffers_.size(); }
    bool Paused() const { return paused_; }
    float MasterGain() const { return masterGain_; }
    /// Voices started since construction.
    int StartCount() const { return startCount_; }

private:
    std::map<BufferId, double> buffers_;  // id → clip length in seconds
    std::map<VoiceId, VoiceState> voices_;
    BufferId nextBuffer_ = 1;
    VoiceId nextVoice_ = 1;
    bool paused_ = false;
    float masterGain_ = 1.0f;
    int startCount_ = 0;
};

}  // namespace engine
