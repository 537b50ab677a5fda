// AFAttributionSetup — applies the campaign that brought an install: an interstitial policy
// and a list of ad networks read out of the campaign's name.
//
// Campaign grammar: two independent sections anywhere in the name, written with underscores:
//   interstitial policy  "ICD" and up to three integers, ICD_first_run_gap (ICD_60_120_90):
//                        first  1 means "after the tutorial" (and one play second); up to 3600
//                               play seconds of general cooldown; above, a calendar start that
//                               many seconds after the install;
//                        run    play seconds at the start of every run; gap  play seconds
//                        between two interstitials. A first number that is missing or not an
//                        integer gives no policy; a bad run delay leaves run and gap at 0.
//   revenue networks     "ROFS", the network names, "ROFE" (ROFS_net1_net2_ROFE).
// Spring_ICD_60_120_90_ROFS_net1_net2_ROFE carries both.
//
// What it is for: the attribution component creates it at its start and calls `SetCampaign`
// with the conversion data of the install's first launch (so once per install). The policy
// replaces the ad manager's and is saved ("afattrdataset"); the network list limits which
// impressions report revenue to the attribution service and is saved ("afrofdataset"); what
// was applied is reported as "af_campaign". Both records are kept as StoredRecord says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/ICDData.h"
#include "game/analytics/ROFData.h"

namespace engine {
class Runtime;
}

namespace Tarnwick {

class AFAttributionSetup {
public:
    static constexpr std::string_view AF_INTER_CD_PREFIX = "ICD";
    static constexpr const char* AF_ICD_DATA_SAVEKEY = "afattrdataset";
    static constexpr const char* AF_ROF_DATA_SAVEKEY = "afrofdataset";
    static constexpr const char* kCampaignEvent = "af_campaign";

    explicit AFAttributionSetup(engine::Runtime& runtime) : rt_(runtime) {}

    /// The current revenue-send limits; none means no limit.
    std::optional<ROFData> m_revenueSendLimits;

    // ---- stored records
    // --------------------------------------------------------------------------
    static std::optional<ICDData> ICD_SAVED(engine::Runtime& runtime);
    /// Nullopt is ignored.
    static void SetICD_SAVED(engine::Runtime& runtime, const std::optional<ICDData>& record);
    static std::optional<ROFData> ROF_SAVED(engine::Runtime& runtime);
    static void SetROF_SAVED(engine::Runtime& runtime, const std::optional<ROFData>& record);

    /// Restores the saved network list.
    void OnCreated();
    /// Applies a campaign (see above); `a_installTicks` is the install's calendar time (UTC).
    void SetCampaign(const std::string& a_campaign, const std::string& a_mediaSource,
                     std::int64_t a_installTicks);
    /// Whether an impression of `a_adNetwork` may report its revenue.
    bool CheckAFRevenueSendConditions(std::string_view a_adNetwork) const;
    /// A campaign's network list is in force.
    bool HasSomeROFData() const;

    // ---- the policy section
    // ------------------------------------------------------------------------
    static std::optional<ICDData> ParseICDData(std::string_view a_campName,
                                               std::int64_t a_installTicks);
    static bool TryParseFirstEverInterStartCondition(const std::vector<std::string>& a_parts,
                                                     int a_idx, std::int64_t a_installTicks,
                                                     ICDData& a_data);
    static bool TryParseSessionStartInterDelay(const std::vector<std::string>& a_parts, int a_idx,
                                               ICDData& a_data);
    static bool TryParseInterCooldown(const std::vector<std::string>& a_parts, int a_idx,
                                      ICDData& a_data);

private:
    engine::Runtime& rt_;
};

}  // namespace Tarnwick
