// SavedValueWriter — sets the values of a save, leaving alone those the store already holds.
//
// Every save writes the whole game, but between two autosaves only a few values change (money,
// the save time). A set of the value the store already holds changes nothing the next commit
// must make durable: either it was committed, or it is still pending from a save that failed and
// goes with the next one. Skipping it keeps the commit, and so the frame it happens in, small.
//
// Frame phase: whenever the game saves. It never commits.
#pragma once

#include <string_view>

namespace engine {
class PreferencesStore;
}

namespace game {

class SavedValueWriter {
public:
    explicit SavedValueWriter(engine::PreferencesStore& store) : store_(store) {}

    void Int(std::string_view key, int value);
    /// Compared bit for bit, so -0 and a NaN are written as they are.
    void Float(std::string_view key, float value);
    void String(std::string_view key, std::string_view value);

private:
    engine::PreferencesStore& store_;
};

}  // namespace game
