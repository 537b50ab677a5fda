// A headless run for the shell's tests: the harness (memory store, movable calendar, fixed
// frames, scripted touches) plus a scripted platform and a silent audio device whose voices the
// tests read back. Builders for the shell's pieces: an audio player with its two sources, a
// popup root with popups that have close buttons, and clips of known length.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/headless/Harness.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/shell/AudioSystem.h"
#include "game/shell/BasePopup.h"
#include "game/shell/Popup.h"
#include "tests/engine/ui/UiFixture.h"

namespace shelltest {

inline constexpr const char* kAppId = "com.rushline.metro";
inline constexpr const char* kAppVersion = "14";

/// Counts the log lines of a test (and keeps them out of its output). The log is switched on
/// meanwhile: a game manager's start-up switches it off for the whole process.
class LogCapture {
public:
    LogCapture() : wasEnabled_(engine::Log::Enabled()) {
        engine::Log::SetEnabled(true);
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            (level == engine::LogLevel::Error ? errors : warnings).emplace_back(line);
        });
    }
    ~LogCapture() {
        engine::Log::SetSink({});
        engine::Log::SetEnabled(wasEnabled_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    bool wasEnabled_;
};

class ShellWorld {
public:
    explicit ShellWorld(engine::HarnessOptions options = {}, bool withPlatform = true)
        : h(std::move(options)) {
        auto device = std::make_unique<engine::SilentAudioBackend>();
        backend = device.get();
        h.Rt().EmplaceService<engine::Audio>(h.Rt(), std::move(device));
        if (withPlatform) {
            platform = static_cast<engine::HeadlessPlatform*>(
                &h.Rt().SetService<engine::Platform>(std::make_unique<engine::HeadlessPlatform>(
                    h.Rt(), engine::AppInfo{kAppId, kAppVersion})));
        }
    }

    engine::Runtime& Rt() { return h.Rt(); }

    engine::Harness h;
    engine::SilentAudioBackend* backend = nullptr;
    engine::HeadlessPlatform* platform = nullptr;
};

/// A mono clip of `seconds` of a quiet tone (never empty).
inline std::shared_ptr<const engine::AudioClip> MakeClip(const std::string& name, double seconds) {
    constexpr int kRate = 8000;
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::int16_t> samples(frames > 0 ? frames : 1, std::int16_t{1000});
    return std::make_shared<engine::AudioClip>(name, 1, kRate, std::move(samples));
}

/// Five clips of different lengths, so the tests can tell them apart.
inline game::AudioClipsStorage MakeStorage() {
    game::AudioClipsStorage s;
    s.m_Ambient = MakeClip("ambient", 30.0);
    s.m_ButtonClick = MakeClip("click", 0.1);
    s.m_Win = MakeClip("win", 2.0);
    s.m_Money = MakeClip("money", 0.3);
    s.m_OpenStation = MakeClip("open", 1.0);
    return s;
}

struct AudioRig {
    game::AudioSystem* system = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* sounds = nullptr;
};

/// An audio player at the root named `name`, its sources on two children; the sounds source
/// starts at `soundsVolume`. Added in one go, as a scene would build it.
inline AudioRig MakeAudio(engine::Runtime& rt, const std::string& name = "Audio",
                          float soundsVolume = 0.8f) {
    AudioRig rig;
    engine::GameObject* root = rt.CreateObject(name);
    root->SetActive(false);  // wire everything before the player wakes up
    rig.music = rt.CreateObject("Music", root)->AddComponent<engine::AudioSource>();
    rig.sounds = rt.CreateObject("Sounds", root)->AddComponent<engine::AudioSource>();
    rig.sounds->SetVolume(soundsVolume);
    rig.system = root->AddComponent<game::AudioSystem>();
    rig.system->m_MusicSource = engine::Ref<engine::AudioSource>(rig.music);
    rig.system->m_SoundsSource = engine::Ref<engine::AudioSource>(rig.sounds);
    rig.system->m_Storage = MakeStorage();
    root->SetActive(true);
    return rig;
}

/// The silent device's voices, oldest first.
inline std::vector<const engine::SilentAudioBackend::VoiceState*> Voices(
    const engine::SilentAudioBackend& backend) {
    std::vector<const engine::SilentAudioBackend::VoiceState*> out;
    for (auto id : backend.VoiceIds()) {
        out.push_back(backend.Voice(id));
    }
    return out;
}

/// A hidden popup of type P under `parent`: a full-screen backdrop that blocks touches and a
/// close button "<name>/Close".
template <class P>
P* MakePopup(engine::Runtime& rt, engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = rt.CreateObject(name, parent);
    o->SetActive(false);
    o->AddComponent<engine::RectTransform>()->Stretch();
    o->AddComponent<engine::Image>();
    engine::Button* close = uitest::MakeButton(rt, o, "Close", {0.0f, -600.0f});
    P* popup = o->AddComponent<P>();
    popup->m_Close = engine::Ref<engine::Button>(close);
    return popup;
}

/// A canvas "Canvas" with a popup root "Canvas/Popups" under it; add popups, then call
/// `Wake()` to create the root's component (it collects what is below it at creation).
class PopupRig {
public:
    explicit PopupRig(engine::Runtime& rt) : rt_(rt) {
        canvas = uitest::MakeCanvas(rt);
        rootObject = rt.CreateObject("Popups", &canvas->GetGameObject());
        rootObject->AddComponent<engine::RectTransform>()->Stretch();
    }
    template <class P>
    P* Add(const std::string& name) {
        return MakePopup<P>(rt_, rootObject, name);
    }
    game::Popup* Wake() {
        root = rootObject->AddComponent<game::Popup>();
        return root;
    }

    engine::Canvas* canvas = nullptr;
    engine::GameObject* rootObject = nullptr;
    game::Popup* root = nullptr;

private:
    engine::Runtime& rt_;
};

}  // namespace shelltest
