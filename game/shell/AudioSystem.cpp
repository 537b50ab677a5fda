/*
 * Routes music through one source and effects through another. Waking reads the stored switches,
 * pushes only an "off" to the sources and then sets the ambient clip going; the setters store a
 * change first and apply it afterwards. Music is silenced by disabling its source and effects by
 * zeroing their source's volume, so the effect methods never look at their switch.
 */
#include "game/shell/AudioSystem.h"

#include "engine/core/CloneMap.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/ui/UiFeedback.h"

namespace game {

engine::PreferencesStore* AudioSystem::Store() const {
    return GetRuntime().GetService<engine::PreferencesStore>();
}

void AudioSystem::OnAwake() {
    // Taken before ApplySounds can set the volume to 0; read later, a stored "off" would make 0
    // the default and switching sounds on would stay silent.
    if (engine::AudioSource* sounds = m_SoundsSource.Get()) {
        m_DefaultSoundVolume = sounds->Volume();
    }
    // Both switches start on, so a stored "on" changes nothing; a stored "off" is applied
    // without writing it back.
    if (const engine::PreferencesStore* store = Store()) {
        m_MusicActive = store->GetInt(MusicActiveID, 1) != 0;
        m_SoundsActive = store->GetInt(SoundsActiveID, 1) != 0;
    }
    if (!m_MusicActive) {
        ApplyMusic();
    }
    if (!m_SoundsActive) {
        ApplySounds();
    }
    // Comes after the switches are applied: with music stored as off the source is already
    // disabled, and PlayMusic only prepares the clip.
    PlayAmbient();
}

void AudioSystem::RemapReferences(const engine::CloneMap& map) {
    map.Remap(m_MusicSource);
    map.Remap(m_SoundsSource);
}

// ---- switches -------------------------------------------------------------------------------

void AudioSystem::SetMusicActive(bool active) {
    // Without this return, setting "on" twice would start the music over and save the store for
    // nothing.
    if (active == m_MusicActive) {
        return;
    }
    m_MusicActive = active;
    Persist(MusicActiveID, active);
    ApplyMusic();
    engine::AudioSource* music = m_MusicSource.Get();
    // ApplyMusic has to enable the source first; the source can still be inactive through its
    // object, and is then not played.
    if (active && music != nullptr && music->IsActiveAndEnabled()) {
        music->Play();
    }
}

void AudioSystem::SetSoundsActive(bool active) {
    if (active == m_SoundsActive) {
        return;
    }
    m_SoundsActive = active;
    Persist(SoundsActiveID, active);
    ApplySounds();
}

void AudioSystem::ApplyMusic() {
    if (engine::AudioSource* music = m_MusicSource.Get()) {
        music->SetEnabled(m_MusicActive);
    }
}

void AudioSystem::ApplySounds() {
    if (engine::AudioSource* sounds = m_SoundsSource.Get()) {
        sounds->SetVolume(m_SoundsActive ? m_DefaultSoundVolume : 0.0f);
    }
}

// With no store the switch still works, but its value is not kept.
void AudioSystem::Persist(std::string_view key, bool value) {
    if (engine::PreferencesStore* store = Store()) {
        store->SetInt(key, value ? 1 : 0);
        store->Save();
    }
}

// ---- playing --------------------------------------------------------------------------------

void AudioSystem::PlayAmbient() {
    PlayMusic(m_Storage.Ambient(), true);
}

void AudioSystem::PlayMusic(const AudioClipsStorage::Clip& clip, bool loop) {
    engine::AudioSource* music = m_MusicSource.Get();
    if (music == nullptr) {
        return;
    }
    music->SetClip(clip);
    music->SetLoop(loop);
    // A disabled source would only warn; switching music on plays the clip set here.
    if (music->IsActiveAndEnabled()) {
        music->Play();
    }
}

void AudioSystem::PlaySound(const AudioClipsStorage::Clip& clip, float volumeScale, float pitch) {
    engine::AudioSource* sounds = m_SoundsSource.Get();
    if (sounds == nullptr) {
        return;
    }
    sounds->PlayOneShot(clip, volumeScale);
    // The pitch stays on the source until it is set again; a call that passes none puts it back to
    // 1.
    sounds->SetPitch(pitch);
}

void AudioSystem::PlayButtonClick() {
    PlaySound(m_Storage.ButtonClick(), kButtonClickScale);
}

HookConnection AudioSystem::PlayClicksOf(UiFeedback& feedback) {
    engine::Runtime* runtime = &feedback.GetRuntime();
    return feedback.click.Connect([runtime] {
        if (AudioSystem* audio = Instance(*runtime)) {
            audio->PlayButtonClick();
        }
    });
}

void AudioSystem::PlayWin() {
    PlaySound(m_Storage.Win(), kWinScale);
}

void AudioSystem::PlayMoney() {
    // With the source at volume 0.8, the scale 0.15 gives 0.8 * 0.15 = 0.12; with sounds off it
    // gives 0.
    PlaySound(m_Storage.Money(), kMoneyScale);
}

void AudioSystem::PlayOpenStation() {
    PlaySound(m_Storage.OpenStation(), kOpenStationScale);
}

}  // namespace game
