// AudioClipsStorage — the game's five sounds: the ambient music and the four effects.
//
// A tuning asset ("tuning/audio_clips.json") names each clip's sound file below the asset root:
//   { "ambient": "sounds/ambient.ogg", "buttonClick": "sounds/button_click.wav",
//     "win": "sounds/win.ogg", "money": "sounds/money.ogg", "openStation":
//     "sounds/open_station.ogg" }
// `Load` reads the asset and decodes the files once, while the scene is built. A malformed asset
// throws AssetError naming the file and the field (the scene loader reports it); a sound file
// that is missing or does not decode is logged as an error naming it and leaves that clip
// empty, so the game runs without that sound instead of not starting. Playing an empty clip
// does nothing.
//
// Copyable: the clips are shared, immutable and live as long as anything can play them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/JsonReader.h"
#include "engine/audio/AudioClip.h"

namespace game {

class AudioClipsStorage {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr std::string_view kDefaultAsset = "tuning/audio_clips";

    /// Reads the tuning asset `assetName` and decodes the five clips it names.
    static AudioClipsStorage Load(std::string_view assetName = kDefaultAsset);

    struct ClipFile {
        const char* member;  ///< "ambient", "buttonClick", "win", "money", "openStation"
        std::string file;    ///< the sound file, below the asset root
    };
    /// The five sound files `asset` names, in the order above; throws AssetError when one is
    /// missing or not a string.
    static std::array<ClipFile, 5> ReadFileNames(const engine::JsonReader& asset);

    const Clip& Ambient() const { return m_Ambient; }
    const Clip& ButtonClick() const { return m_ButtonClick; }
    const Clip& Win() const { return m_Win; }
    const Clip& Money() const { return m_Money; }
    const Clip& OpenStation() const { return m_OpenStation; }

    Clip m_Ambient;
    Clip m_ButtonClick;
    Clip m_Win;
    Clip m_Money;
    Clip m_OpenStation;
};

}  // namespace game
