/*
 * Reads the ordered level names from the index document and fails at the first entry that cannot
 * serve as a name.
 */
#include "game/scenes/LevelIndex.h"

#include <algorithm>

namespace game {

std::vector<std::string> LevelIndex::Read(const engine::JsonReader& root) {
    std::vector<std::string> names;
    const engine::JsonReader list = root["levels"];
    for (const engine::JsonReader& entry : list.Elements()) {
        std::string name = entry.String();
        // The name is joined to the levels folder, so "harbour" passes, while "a/b" or "../a"
        // would point outside that folder.
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find("..") != std::string::npos) {
            entry.Fail("a level name is a file name in the same folder, without \".json\"");
        }
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            entry.Fail("\"" + name + "\" is listed twice");
        }
        names.push_back(std::move(name));
    }
    if (names.empty()) {
        list.Fail("the game needs at least one level");
    }
    return names;
}

}  // namespace game
