// The station-price list of a saved line ("150/0/1045/"), split as the load splits it.
//
// Rules: the pieces joined with "/" give the text back, one piece more than there are slashes
// (so a list of P prices has P + 1 pieces, the last one empty); every piece that reads as a price
// is written back as a piece that reads to the same price, and a list rebuilt from those pieces
// splits into them again.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/SaveAndLoad.h"
#include "game/progress/SaveFormat.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using game::SaveAndLoad;
using game::SaveFormat;

std::string Joined(const std::vector<std::string>& pieces) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        text += (i == 0 ? "" : "/") + pieces[i];
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto shown = [&] { return "\"" + fuzz::Printable(text) + "\""; };
    const std::vector<std::string> pieces = SaveAndLoad::ParseStationsPrice(text);
    FUZZ_EXPECT(Joined(pieces) == text, "the pieces do not make the list again: " + shown());
    const auto slashes = static_cast<std::size_t>(std::count(text.begin(), text.end(), '/'));
    FUZZ_EXPECT(pieces.size() == slashes + 1, "not one piece more than slashes: " + shown());

    std::vector<std::string> rebuilt;
    for (const std::string& piece : pieces) {
        const std::optional<double> price = SaveFormat::ReadDouble(piece);
        if (!price) {
            continue;
        }
        rebuilt.push_back(SaveFormat::WriteDouble(*price));
        FUZZ_EXPECT(SaveFormat::ReadDouble(rebuilt.back()) == price,
                    "a price is written as text that reads as another: " + shown());
    }
    rebuilt.emplace_back();  // a saved list ends with "/"
    const std::vector<std::string> again = SaveAndLoad::ParseStationsPrice(Joined(rebuilt));
    FUZZ_EXPECT(again == rebuilt, "a rebuilt list splits differently: " + shown());
    return 0;
}
