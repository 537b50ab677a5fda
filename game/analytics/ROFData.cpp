/*
 * Extracts a list of ad networks from a campaign name, decides by it whether a network may report
 * revenue, and converts it to text and JSON. A missing list and an empty one are distinct values,
 * but HasNetworks treats them alike, and the text forms and the revenue check rely on it. A
 * campaign name without a usable section therefore permits every network.
 */
#include "game/analytics/ROFData.h"

#include <algorithm>

namespace Tarnwick {

ROFData ROFData::ParseDataFromCampaignName(std::string_view a_campName) {
    ROFData record;
    const std::size_t start = a_campName.find(START_TAG);
    const std::size_t end = a_campName.find(END_TAG);
    // An end tag found before the start tag or directly after it leaves no section. The test also
    // keeps the length computed below from wrapping around.
    if (start == std::string_view::npos || end == std::string_view::npos || end < 1 ||
        end <= start + START_TAG.size()) {
        return record;
    }
    const std::string_view section =
        a_campName.substr(start + START_TAG.size(), end - start - START_TAG.size());
    std::vector<std::string> names;
    std::size_t from = 0;
    while (from <= section.size()) {
        // After the last underscore find returns npos, which min turns into the section's end. For
        // _net1_net2_ the cuts fall at 0, 5, 10 and 11, and the empty pieces are skipped.
        const std::size_t cut = std::min(section.find('_', from), section.size());
        if (cut > from) {
            names.emplace_back(section.substr(from, cut - from));
        }
        from = cut + 1;
    }
    if (!names.empty()) {
        record.monetizationNetworks = std::move(names);
    }
    return record;
}

// Parsing this text restores the list as long as its names are not empty and contain no underscore
// or tag.
std::string ROFData::GetCampaignString() const {
    if (!HasNetworks()) {
        return "null";
    }
    std::string text(START_TAG);
    for (const std::string& name : *monetizationNetworks) {
        text += "_" + name;
    }
    return text + "_" + std::string(END_TAG);
}

bool ROFData::CheckAFRevenueSendConditions(std::string_view a_network) const {
    if (!HasNetworks()) {
        return true;
    }
    return std::find(monetizationNetworks->begin(), monetizationNetworks->end(), a_network) !=
           monetizationNetworks->end();
}

std::string ROFData::ToString() const {
    if (!HasNetworks()) {
        return "ROFData is empty";
    }
    std::string text;
    for (const std::string& name : *monetizationNetworks) {
        text += (text.empty() ? "" : ",") + name;
    }
    return text;
}

nlohmann::ordered_json ROFData::ToJson() const {
    nlohmann::ordered_json json;
    // An empty list is written as [] and a missing one as null, so FromJson restores the same
    // state.
    json["monetizationNetworks"] =
        monetizationNetworks ? nlohmann::ordered_json(*monetizationNetworks) : nullptr;
    return json;
}

std::optional<ROFData> ROFData::FromJson(const nlohmann::json& json) {
    ROFData record;
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto list = json.find("monetizationNetworks");
    if (list == json.end() || list->is_null()) {
        return record;
    }
    if (!list->is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const auto& name : *list) {
        // One entry that is not text refuses the whole record instead of shortening the list.
        if (!name.is_string()) {
            return std::nullopt;
        }
        names.push_back(name.get<std::string>());
    }
    record.monetizationNetworks = std::move(names);
    return record;
}

}  // namespace Tarnwick
