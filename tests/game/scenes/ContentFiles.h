// Content files written to a fresh temporary folder for one test, laid out like assets/.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace game::test {

// The object owns its folder: the constructor creates it and the destructor deletes it with its
// contents. Copying is forbidden because two owners would delete the same folder.
class ContentFiles {
public:
    ContentFiles() {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter does so
        // for several objects in one process. Anything an earlier process with the same id left
        // behind is removed first.
        root_ =
            std::filesystem::temp_directory_path() /
            ("rushline-content-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "levels");
        std::filesystem::create_directories(root_ / "tuning");
    }
    ~ContentFiles() { std::filesystem::remove_all(root_); }
    ContentFiles(const ContentFiles&) = delete;
    ContentFiles& operator=(const ContentFiles&) = delete;

    // Binary mode keeps line endings as given. The stream is a temporary, so the file is closed
    // before the path is returned. Only "levels" and "tuning" exist from the start; a name in
    // another folder needs that folder made first.
    std::filesystem::path WriteText(const std::string& name, const std::string& text) {
        const std::filesystem::path path = root_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path Write(const std::string& name, const nlohmann::json& json) {
        return WriteText(name, json.dump(2));
    }
    /// Copies the shipped file assets/<name> into this folder.
    void CopyShipped(const std::string& name) {
        std::filesystem::copy_file(std::filesystem::path(RUSHLINE_SOURCE_DIR) / "assets" / name,
                                   root_ / name, std::filesystem::copy_options::overwrite_existing);
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

/// A small valid level: two open stations on line "<prefix> A", a closed one on "<prefix> B".
inline nlohmann::json ValidLevel(const std::string& prefix = "T") {
    // The patch replaces both line names, so the prefix "T" gives "T A" and "T B". The prefix is
    // pasted into JSON text as it is, so it must not contain quotes or backslashes.
    return nlohmann::json::parse(R"({
      "name": "Test",
      "camera": { "bounds": { "x": -5, "y": -5, "width": 10, "height": 10 }, "start": { "x": 0, "y": 0 } },
      "stations": [
        { "id": "One", "x": 0, "y": 0, "open": true, "big": true },
        { "id": "Two", "x": 2, "y": 0, "open": true },
        { "id": "Three", "x": 2, "y": 3, "multiStationIndex": 0.8, "color": "#102030" }
      ],
      "lines": [
        { "name": "A", "color": "#FF0000",
          "points": [ { "station": "One" }, { "x": 1, "y": 0, "open": true }, { "station": "Two" } ] },
        { "name": "B", "color": "#00FF00",
          "points": [ { "station": "Two" }, { "x": 2, "y": 1.5 }, { "station": "Three" } ] }
      ]
    })")
        .patch(nlohmann::json::parse(R"([
          { "op": "replace", "path": "/lines/0/name", "value": ")" +
                                     prefix + R"( A" },
          { "op": "replace", "path": "/lines/1/name", "value": ")" +
                                     prefix + R"( B" } ])"));
}

}  // namespace game::test
