/*
 * Turns asset names into checked paths below a root folder and reads the files there as bytes or
 * JSON. Every load goes through one private reader, which resolves the name, tests the file and
 * collects its bytes; JSON loads first settle the extension and then parse those bytes. The only
 * state kept between calls is the optional root override, and the root is worked out afresh on
 * each load.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/FileBytes.h"

#ifndef RUSHLINE_DEFAULT_ASSETS_DIR
#define RUSHLINE_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path>& OverriddenRoot() {
    static std::optional<fs::path> root;
    return root;
}

// Why `name` is refused, or empty when it is a proper name below the root.
std::string Refusal(std::string_view name) {
    if (name.empty()) {
        return "an asset name cannot be empty";
    }
    // Joining a path with an absolute one discards the left side, so a leading slash would drop
    // the root altogether.
    if (name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find(':') != std::string_view::npos) {
        return "an asset name is a relative path with forward slashes";
    }
    std::size_t start = 0;
    // The bound includes name.size() so that a trailing slash yields one last empty part: "a/"
    // gives "a", then "" at start 2, and is refused. For "a/b" start goes 0, 2, 4 and the loop
    // ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return "an asset name cannot have empty, \".\" or \"..\" parts";
        }
        start = end + 1;
    }
    return {};
}

// Looks for a dot in the last part only: "v1.2/map" becomes "v1.2/map.json", while
// "levels/level1.json" stays as it is.
std::string WithJsonExtension(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    return last.find('.') == std::string_view::npos ? std::string(name) + ".json"
                                                    : std::string(name);
}

std::vector<std::uint8_t> ReadFile(std::string_view name) {
    const fs::path path = Assets::PathOf(name);
    const std::string shown = Assets::DisplayName(name);
    // With an error code, status does not throw filesystem_error, so a failed lookup still ends in
    // an AssetError below.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
        throw AssetError(shown, "", "file not found (looked for " + path.string() + ")");
    }
    if (!fs::is_regular_file(status)) {
        throw AssetError(shown, "", "not a regular file (" + path.string() + ")");
    }
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!FileBytes::Read(path, bytes, &reason)) {
        throw AssetError(shown, "", reason);
    }
    return bytes;
}

}  // namespace

fs::path Assets::Root() {
    if (OverriddenRoot()) {
        return *OverriddenRoot();
    }
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("RUSHLINE_ASSETS_DIR"); dir != nullptr && *dir != '\0') {
        return fs::path(dir);
    }
    return fs::path(RUSHLINE_DEFAULT_ASSETS_DIR);
}

void Assets::SetRoot(std::optional<fs::path> root) {
    OverriddenRoot() = std::move(root);
}

std::string Assets::DisplayName(std::string_view name) {
    return "assets/" + std::string(name);
}

fs::path Assets::PathOf(std::string_view name) {
    return PathOf(name, Root());
}

fs::path Assets::PathOf(std::string_view name, const fs::path& root) {
    if (std::string refusal = Refusal(name); !refusal.empty()) {
        throw AssetError(DisplayName(name), "", refusal);
    }
    return root / fs::path(std::string(name));
}

std::vector<std::uint8_t> Assets::LoadBytes(std::string_view name) {
    return ReadFile(name);
}

nlohmann::json Assets::LoadJson(std::string_view name) {
    return ReadJson(name).Json();
}

JsonReader Assets::ReadJson(std::string_view name) {
    const std::string file = WithJsonExtension(name);
    const std::vector<std::uint8_t> bytes = ReadFile(file);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Errors carry the name with its extension, the file really read.
    return JsonReader::Parse(text, DisplayName(file));
}

}  // namespace engine
