/*
 * Turns a campaign file or text into either data or a problem text, never both. FromFile reads the
 * bytes and hands them to FromText; on each failure data_ stays unset, so the install counts as
 * organic.
 */
#include "sdk/attribution/InstallAttribution.h"

#include <cstdint>
#include <vector>

#include "engine/assets/FileBytes.h"

namespace sdk::attribution {

InstallAttribution InstallAttribution::FromFile(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes;
    if (!engine::FileBytes::Read(file, bytes, nullptr)) {
        InstallAttribution none;
        none.problem_ = file.string() + ": cannot be read";
        return none;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return FromText(text, file.string());
}

InstallAttribution InstallAttribution::FromText(std::string_view text, std::string origin) {
    InstallAttribution result;
    // The ordered type keeps the campaign's members in their written order for the conversion
    // data; the false argument makes bad JSON a discarded value, not an exception.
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
