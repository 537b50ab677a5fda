// Assets — loads the game's content files by name from the asset folder.
//
// What it is for: tuning tables and level maps (JSON) and binary files (fonts, sounds) under
// the asset root: `SetRoot`'s value when set, else the environment variable RUSHLINE_ASSETS_DIR,
// else the folder chosen at build time (`assets/` of the source tree on desktop; the packed
// folder of the virtual file system on the web, where plain file reads work too).
//
// Names are paths below the root with forward slashes: "tuning/game", "levels/level1.json".
// `LoadJson` and `ReadJson` add ".json" when the last part of the name has no extension;
// `LoadBytes` takes the name as it is. Names that climb out of the root ("..", absolute paths)
// are refused.
//
// Frame phase: none; loading happens while a scene is built or a tool starts, never per frame.
// Errors: a missing, unreadable or malformed file throws AssetError, whose text names the file
// as "assets/<name>" and, for bad content, the field. Nothing here logs or caches.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonReader.h"

namespace engine {

class Assets {
public:
    /// The folder names are resolved against (see the order above).
    static std::filesystem::path Root();
    /// Overrides the root for this process; nullopt goes back to the environment and default.
    static void SetRoot(std::optional<std::filesystem::path> root);

    /// The parsed JSON document `name`.
    static nlohmann::json LoadJson(std::string_view name);
    /// The JSON document `name`, ready for checked reads that name the field in errors.
    static JsonReader ReadJson(std::string_view name);
    /// The bytes of the file `name`.
    static std::vector<std::uint8_t> LoadBytes(std::string_view name);

    /// The file `name` stands for, below the root; throws AssetError for a refused name.
    static std::filesystem::path PathOf(std::string_view name);
    /// The same below another folder laid out like the root (the content validator's input).
    static std::filesystem::path PathOf(std::string_view name, const std::filesystem::path& root);
    /// How errors name the file `name`: "assets/" + name.
    static std::string DisplayName(std::string_view name);
};

}  // namespace engine
