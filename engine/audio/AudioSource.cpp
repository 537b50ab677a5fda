/*
 * Holds one source's clip and settings and turns its calls into requests to the Audio service,
 * each tagged with the source's id. Setters store the new value first and then push it, so a value
 * set with no service around is kept and goes out with the next Play. Starting a sound needs an
 * enabled source, while stopping and querying do not.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Incrementing before returning makes the first id 1, so 0 is never given out.
std::uint64_t NextSourceId() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

AudioSource::AudioSource() : id_(NextSourceId()) {}

// The copy takes a fresh id; with a shared one, stopping or changing the copy would act on the
// original's sounds.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_),
      id_(NextSourceId()) {}

// The second branch can yield null, so callers test the pointer before using it.
Audio* AudioSource::AudioService() const {
    // Only a source that is part of a running object tree can play.
    return IsActiveAndEnabled() ? &Audio::Of(GetRuntime()) : GetRuntime().GetService<Audio>();
}

VoiceSettings AudioSource::Settings() const {
    // Muting sends gain 0 but leaves volume_ alone: a source at 0.5 sends 0 while muted and 0.5
    // again afterwards.
    return VoiceSettings{mute_ ? 0.0f : volume_, pitch_, loop_};
}

void AudioSource::PushSettings() {
    if (Audio* audio = AudioService()) {
        audio->UpdateOwner(id_, Settings());
    }
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again must not cut off the main sound.
    if (clip == clip_) {
        return;
    }
    clip_ = std::move(clip);
    if (Audio* audio = AudioService()) {
        audio->StopMain(id_);
    }
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    PushSettings();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushSettings();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, kMinimumPitch, kMaximumPitch);
    PushSettings();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushSettings();
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) {
        return true;
    }
    Log::Warning(std::string("AudioSource on '") + GetGameObject().Name() + "': " + what +
                 " was called on a disabled audio source");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play") || !clip_) {
        return;
    }
    Audio::Of(GetRuntime()).PlayMain(id_, clip_, Settings());
}

void AudioSource::Stop() {
    if (Audio* audio = AudioService()) {
        audio->StopAll(id_);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!CanPlay("PlayOneShot") || !clip) {
        return;
    }
    Audio::Of(GetRuntime()).PlayOneShot(id_, clip, std::clamp(volumeScale, 0.0f, 1.0f), Settings());
}

bool AudioSource::IsPlaying() const {
    const Audio* audio = AudioService();
    return audio != nullptr && audio->IsAnyPlaying(id_);
}

float AudioSource::Time() const {
    const Audio* audio = AudioService();
    return audio == nullptr ? 0.0f : static_cast<float>(audio->MainTime(id_));
}

// Play checks IsActiveAndEnabled, so that must already be true when this runs.
void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
