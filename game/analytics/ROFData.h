// ROFData — the ad networks whose impressions may report revenue to the attribution service,
// as a campaign name lists them between "ROFS" and "ROFE" (ROFS_net1_net2_ROFE). No list, or an
// empty one, means no limit.
//
// Stored form (StoredRecord): {"monetizationNetworks": ["net1", "net2"]} or null for no list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tarnwick {

class ROFData {
public:
    static constexpr std::string_view START_TAG = "ROFS";
    static constexpr std::string_view END_TAG = "ROFE";

    std::optional<std::vector<std::string>> monetizationNetworks;

    /// The section of `a_campName`; an empty record when it has none. Never fails.
    static ROFData ParseDataFromCampaignName(std::string_view a_campName);
    /// "ROFS_net1_net2_ROFE", or "null" for no or an empty list.
    std::string GetCampaignString() const;
    /// Whether impressions of `a_network` may report (exact, case-sensitive).
    bool CheckAFRevenueSendConditions(std::string_view a_network) const;
    /// "net1,net2", or "ROFData is empty".
    std::string ToString() const;
    bool HasNetworks() const { return monetizationNetworks && !monetizationNetworks->empty(); }

    nlohmann::ordered_json ToJson() const;
    /// Nullopt when the object's list is neither null nor an array of texts.
    static std::optional<ROFData> FromJson(const nlohmann::json& json);

    bool operator==(const ROFData&) const = default;
};

}  // namespace Tarnwick
