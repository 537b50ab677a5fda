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

std::array<AudioClipsStorage::ClipFile, 5> AudioClipsStorage::ReadFileNames(
    const engine::JsonReader& asset) {
    std::array<ClipFile, 5> files{
        {{"ambient", {}}, {"buttonClick", {}}, {"win", {}}, {"money", {}}, {"openStation", {}}}};
    for (ClipFile& clip : files) {
        clip.file = asset.String(clip.member);
    }
    return files;
}

AudioClipsStorage AudioClipsStorage::Load(std::string_view assetName) {
    // Every name is read before any file is decoded, so a malformed asset fails as a whole.
    const auto files = ReadFileNames(engine::Assets::ReadJson(assetName));
    AudioClipsStorage storage;
    Clip* const clips[] = {&storage.m_Ambient, &storage.m_ButtonClick, &storage.m_Win,
                           &storage.m_Money, &storage.m_OpenStation};
    for (std::size_t i = 0; i < files.size(); ++i) {
        *clips[i] = LoadClip(files[i].file);
    }
    return storage;
}

}  // namespace game
