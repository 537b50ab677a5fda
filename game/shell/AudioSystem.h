// AudioSystem — the game's one music and sound player, with the two switches the player sets
// in the settings popup.
//
// Two engine AudioSources, set in the scene: the music source plays the ambient loop, the sounds
// source plays every effect once at its volume scale (see the table below). Place the player at
// the root of the scene with its sources on the same object or below it: as a Singleton it then
// survives the reload after each level, the copy in the reloaded scene removes itself, and the
// music plays on across levels.
//
// Switches: "MusicActive" and "SoundsActive" in the preferences store, ints (1 on, 0 off; a
// missing key reads as on). They are read once at creation without writing anything; setting one
// to a new value stores it and saves the store at once. Music off disables the music source
// (silent); music on enables it and starts the music from the top. Sounds off sets the sounds
// source's volume to 0; on restores the volume the scene gave it.
//
// Frame phase: whichever phase calls it (clicks in Input, payments in Update, ...).
// Never: plays through a source that is missing, or writes the store without a change.
#pragma once

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/common/Hook.h"
#include "game/common/Singleton.h"
#include "game/shell/AudioClipsStorage.h"

namespace engine {
class PreferencesStore;
}

namespace game {

class UiFeedback;

class AudioSystem : public Singleton<AudioSystem> {
public:
    static constexpr std::string_view MusicActiveID = "MusicActive";
    static constexpr std::string_view SoundsActiveID = "SoundsActive";

    /// Volume scales of the effects, 0..1 of the sounds source's volume.
    static constexpr float kButtonClickScale = 0.5f;
    static constexpr float kWinScale = 0.5f;
    static constexpr float kMoneyScale = 0.15f;
    static constexpr float kOpenStationScale = 0.25f;

    // ---- set in the scene ----------------------------------------------------------------------
    engine::Ref<engine::AudioSource> m_MusicSource;
    engine::Ref<engine::AudioSource> m_SoundsSource;
    AudioClipsStorage m_Storage;

    // ---- switches ------------------------------------------------------------------------------
    bool MusicActive() const { return m_MusicActive; }
    void SetMusicActive(bool active);
    bool SoundsActive() const { return m_SoundsActive; }
    void SetSoundsActive(bool active);
    /// The sounds source's volume as the scene set it, taken at creation (0..1).
    float DefaultSoundVolume() const { return m_DefaultSoundVolume; }

    // ---- playing -------------------------------------------------------------------------------
    /// The ambient clip on the music source, looping.
    void PlayAmbient();
    /// Sets the music source's clip and loop flag and plays it (while music is on).
    void PlayMusic(const AudioClipsStorage::Clip& clip, bool loop);
    /// Plays `clip` once on the sounds source at `volumeScale` of its volume, then sets the
    /// source's pitch to `pitch`.
    void PlaySound(const AudioClipsStorage::Clip& clip, float volumeScale, float pitch = 1.0f);

    void PlayButtonClick();
    /// Every click of the kit's buttons through `feedback` plays the click sound of the
    /// runtime's audio player, looked up at each click (no player, no sound).
    static HookConnection PlayClicksOf(UiFeedback& feedback);
    void PlayWin();
    void PlayMoney();
    void PlayOpenStation();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnAwake() override;

private:
    engine::PreferencesStore* Store() const;
    void ApplyMusic();
    void ApplySounds();
    void Persist(std::string_view key, bool value);

    bool m_MusicActive = true;
    bool m_SoundsActive = true;
    float m_DefaultSoundVolume = 1.0f;
};

}  // namespace game
