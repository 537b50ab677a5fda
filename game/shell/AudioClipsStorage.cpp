#include "game/shell/AudioClipsStorage.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace game {
namespace {

/// The clip in the sound file `fileName`; empty (and logged) when it cannot be read or decoded.
AudioClipsStorage::Clip LoadClip(const std::string& fileName) {
    try {
        std::string error;
        auto clip = engine::AudioClip::Decode(engine::Assets::DisplayName(fileName),
                                              engine::Assets::LoadBytes(fileName), &error);
        if (clip == nullptr) {
            engine::Log::Error("audio clips: " + error + "; that sound stays silent");
        }
        return clip;
    } catch (const engine::AssetError& e) {
        engine::Log::Error(std::string("audio clips: ") + e.what() + "; that sound stays silent");
        return nullptr;
    }
}

}  // namespace

AudioClipsStorage AudioClipsStorage::Load(std::string_view assetName) {
    const engine::JsonReader asset = engine::Assets::ReadJson(assetName);
    // Every name is read before any file is decoded, so a malformed asset fails as a whole.
    const std::string ambient = asset.String("ambient");
    const std::string buttonClick = asset.String("buttonClick");
    const std::string win = asset.String("win");
    const std::string money = asset.String("money");
    const std::string openStation = asset.String("openStation");

    AudioClipsStorage storage;
    storage.m_Ambient = LoadClip(ambient);
    storage.m_ButtonClick = LoadClip(buttonClick);
    storage.m_Win = LoadClip(win);
    storage.m_Money = LoadClip(money);
    storage.m_OpenStation = LoadClip(openStation);
    return storage;
}

}  // namespace game
