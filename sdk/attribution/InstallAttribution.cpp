#include "sdk/attribution/InstallAttribution.h"

#include <fstream>
#include <iterator>

namespace sdk::attribution {

InstallAttribution InstallAttribution::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        InstallAttribution none;
        none.problem_ = file.string() + ": cannot be read";
        return none;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return FromText(text, file.string());
}

InstallAttribution InstallAttribution::FromText(std::string_view text, std::string origin) {
    InstallAttribution result;
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        result.problem_ = origin + ": not JSON";
    } else if (!parsed.is_object()) {
        result.problem_ = origin + ": not a JSON object of conversion data";
    } else {
        result.data_ = std::move(parsed);
    }
    return result;
}

}  // namespace sdk::attribution
