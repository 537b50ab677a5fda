// PreferencesJson — the text form of a whole preferences table: the browser's store, and what a
// save code or a backup carries.
//
//   {"format":1,"values":{"MusicActive":["i",1],"Speed":["f","1.5"],"Name":["s","text"]}}
//
// Floats are text with nine significant digits (every float reads back as itself, "nan" and
// "inf" included). Reading refuses anything else with a reason naming the field; it never
// throws, whatever the text. No browser code: the desktop uses it too.
#pragma once

#include <string>

#include "engine/prefs/PreferencesStore.h"

namespace engine {

class PreferencesJson {
public:
    static std::string Write(const PreferenceTable& entries);
    /// False with a reason when `text` is not a table in this form; `entries` is then unchanged.
    static bool Read(const std::string& text, PreferenceTable& entries, std::string& error);
};

}  // namespace engine
