// Audio — the runtime's sound service: the one owner of the audio backend and of every
// playing voice.
//
// Game code never talks to it directly: it plays sounds through AudioSource components,
// which ask this service for voices. The service uploads each clip to the backend once
// (and frees the upload when the clip is gone), keeps at most `kMaximumVoices` voices
// (a new sound takes the place of the oldest one-shot, then of the oldest sound that does
// not loop), and applies a source's volume, mute and pitch to all of its voices.
//
// Frame phase: Time. After the clocks advance it moves the backend on by the frame's
// unscaled time (so a headless run keeps exact time), then lets finished voices go.
// Playback runs in real time: the game's time scale does not change it.
//
// Application pause is the app's business: the platform glue calls `SetPaused` when the
// window or page is hidden, so nothing plays behind the player's back.
//
// Never: decodes files, runs game code, or touches the device from outside the frame loop.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioClip;

class Audio : public FrameSystem {
public:
    /// Identifies the AudioSource a voice belongs to.
    using OwnerId = std::uint64_t;

    /// Takes the backend; null means a SilentAudioBackend.
    Audio(Runtime& runtime, std::unique_ptr<AudioBackend> backend);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// The runtime's Audio service, installing a silent one when none was set, so headless
    /// runs and tests need no set-up.
    static Audio& Of(Runtime& runtime);

    AudioBackend& Backend() const { return *backend_; }

    /// Holds (true) or resumes (false) every voice, for a hidden window or page.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    /// Overall volume 0..1 over every source (values outside are clamped).
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }

    /// Voices currently held (playing, or finished within this frame).
    std::size_t VoiceCount() const { return voices_.size(); }
    static constexpr std::size_t kMaximumVoices = 32;

    // ---- used by AudioSource -----------------------------------------------------------
    /// Starts `clip` as the owner's main sound, replacing its previous main sound.
    void PlayMain(OwnerId owner, const std::shared_ptr<const AudioClip>& clip,
                  const VoiceSettings& settings);
    /// Starts `clip` once beside whatever the owner plays; `volumeScale` is kept so that later
    /// volume changes of the owner apply to it too.
    void PlayOneShot(OwnerId owner, const std::shared_ptr<const AudioClip>& clip, float volumeScale,
                     const VoiceSettings& settings);
    /// Applies the owner's current volume (gain for the main sound; gain × scale for
    /// one-shots), pitch (all) and looping (main sound only).
    void UpdateOwner(OwnerId owner, const VoiceSettings& settings);
    void StopMain(OwnerId owner);
    void StopAll(OwnerId owner);
    bool IsMainPlaying(OwnerId owner) const;
    bool IsAnyPlaying(OwnerId owner) const;
    /// Seconds into the owner's main clip; 0 when nothing plays.
    double MainTime(OwnerId owner) const;

    void OnPhase(FramePhase phase) override;
    std::uint32_t Phases() const override { return PhaseBit(FramePhase::Time); }

private:
    struct VoiceRecord {
        AudioBackend::VoiceId id;
        OwnerId owner;
        bool oneShot;
        bool loop;
        float volumeScale;
        std::uint64_t order;  // start order, for choosing which voice gives way
        std::shared_ptr<const AudioClip> clip;
    };
    struct BufferEntry {
        std::weak_ptr<const AudioClip> clip;
        AudioBackend::BufferId id;
    };

    AudioBackend::BufferId BufferFor(const std::shared_ptr<const AudioClip>& clip);
    bool Start(OwnerId owner, const std::shared_ptr<const AudioClip>& clip, bool oneShot,
               float volumeScale, const VoiceSettings& settings);
    bool MakeRoom();
    void StopWhere(OwnerId owner, bool mainOnly);
    const VoiceRecord* FindMain(OwnerId owner) const;
    void ReapFinishedVoices();
    void ReleaseUnusedBuffers();

    Runtime& runtime_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<VoiceRecord> voices_;
    std::unordered_map<const AudioClip*, BufferEntry> buffers_;
    std::uint64_t nextOrder_ = 0;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    bool warnedFull_ = false;
};

}  // namespace engine
