// The text the web build keeps the whole preferences table in (browser storage), as a damaged or
// foreign value of that storage would reach it. Rules:
//  - text that is refused leaves the table as it was (the game keeps its other values);
//  - a table read from text is written as text that reads to the same table (a float NaN as a
//    NaN), and that text is written again unchanged.
#include <cstdint>
#include <string>

#include "engine/prefs/PreferencesJson.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/support/TableComparison.h"

namespace {

using engine::PreferencesJson;
using engine::PreferenceTable;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PreferenceTable kept = {{"kept", 1}};
    PreferenceTable table = kept;
    std::string error;
    if (!PreferencesJson::Read(text, table, error)) {
        FUZZ_EXPECT(table == kept, "refused text changed the table: " + error);
        FUZZ_EXPECT(!error.empty(), "refused text without a reason");
        return 0;
    }
    const std::string written = PreferencesJson::Write(table);
    PreferenceTable again;
    FUZZ_EXPECT(PreferencesJson::Read(written, again, error), "written text is refused: " + error);
    FUZZ_EXPECT(fuzz::SameTable(again, table), "written text reads as another table");
    FUZZ_EXPECT(PreferencesJson::Write(again) == written,
                "written text is written differently again");
    return 0;
}
