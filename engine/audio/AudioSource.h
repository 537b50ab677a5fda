// AudioSource — a component that plays clips: one main sound (looping or not) and any
// number of one-shots on top.
//
// Settings (clip, loop, volume, pitch, mute) can be changed at any time and apply to what
// is already playing: volume and mute to the main sound and to every one-shot in flight,
// pitch to all of them, looping to the main sound. A source plays only while it is enabled
// and its object is active: disabling it stops everything it plays, and asking a disabled
// source to play logs a warning and does nothing (players' engines behave the same).
// Playback follows real time, not the game's time scale.
//
// Frame phase: whichever phase calls it; voice bookkeeping is the Audio service's (Time).
// Never: decodes, blocks, or keeps playing after its object is destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class Audio;

class AudioSource : public Component {
public:
    AudioSource();
    /// A copy (from instantiation) has the same settings and plays nothing yet.
    AudioSource(const AudioSource& other);

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    /// A different clip stops the main sound; the next Play starts the new one.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    bool Loop() const { return loop_; }
    void SetLoop(bool loop);

    /// 0..1 (clamped).
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    /// Playback rate factor, kMinimumPitch..kMaximumPitch (clamped); 1 is the clip's own rate.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);

    /// A muted source keeps playing, silently.
    bool Mute() const { return mute_; }
    void SetMute(bool mute);

    /// Play the clip each time the source becomes enabled on an active object. Off by default.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    /// Starts the clip from its beginning (restarting it if it plays). No clip: nothing.
    void Play();
    /// Stops the main sound and every one-shot.
    void Stop();
    /// Plays `clip` once at `volumeScale` (0..1, clamped) times the source's volume, without
    /// interrupting the main sound. A null clip does nothing.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    /// True while the main sound or any one-shot plays.
    bool IsPlaying() const;
    /// Seconds into the main clip; 0 when it does not play.
    float Time() const;

    static constexpr float kMinimumPitch = 0.01f;
    static constexpr float kMaximumPitch = 3.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* what) const;
    VoiceSettings Settings() const;
    void PushSettings();
    Audio* AudioService() const;

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = false;
    std::uint64_t id_;
};

}  // namespace engine
