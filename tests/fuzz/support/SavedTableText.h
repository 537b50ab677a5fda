// SavedTableText — a saved table as plain text, the input form of the saved-table fuzz target.
//
// One entry per line, "<kind> <key>=<value>": kind "i" an int entry, "f" a float entry (written
// as any decimal or "nan"/"inf"), "s" a string entry (the rest of the line, bytes as they are).
//
//   i MetroLevel=11
//   f speedTrainBase=0.5
//   s money=4314.8
//
// An int or float value that does not read as one becomes a string entry of that text, so the
// fuzzer reaches the entries of the wrong kind too; lines of another form are skipped.
// tests/fuzz/make-corpus writes stores of the headless player in this form.
#pragma once

#include <string_view>

#include "engine/prefs/BufferedPreferences.h"

namespace fuzz {

engine::PreferenceTable ReadSavedTable(std::string_view text);

}  // namespace fuzz
