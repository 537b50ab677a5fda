/*
 * Turns a campaign name into two sets of rules, the interstitial policy and the revenue sending
 * limits, and keeps both across runs. SetCampaign parses the name, stores the results, hands the
 * policy to the ads manager and reports both in an analytics event. OnCreated brings the stored
 * limits back, and CheckAFRevenueSendConditions then answers from them. The policy is read by
 * position: the numbers after the prefix are start condition, session delay and cooldown between
 * ads.
 */
#include "game/analytics/AFAttributionSetup.h"

#include <charconv>

#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/StoredRecord.h"

namespace Tarnwick {
namespace {

/// A decimal integer with an optional sign, within int; nullopt for anything else.
std::optional<int> ParseInt(std::string_view text) {
    // from_chars accepts a minus but no plus, so a leading plus is removed by hand. "+5" gives 5,
    // while "+-5" is refused here because the rest would otherwise parse as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12a" stops early and is refused, as are an empty text and a
    // number too large for int.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// An index past the end gives the same answer as a part that is not a number, so callers need no
// length check.
std::optional<int> PartAt(const std::vector<std::string>& parts, int index) {
    if (index < 0 || index >= static_cast<int>(parts.size())) {
        return std::nullopt;
    }
    return ParseInt(parts[static_cast<std::size_t>(index)]);
}

// Empty parts are kept so that positions stay meaningful: "a__b" gives "a", "" and "b", and an
// empty text gives one empty part.
std::vector<std::string> SplitKeepingEmpty(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t cut = text.find('_', from);
        parts.emplace_back(text.substr(from, cut == std::string_view::npos ? cut : cut - from));
        if (cut == std::string_view::npos) {
            return parts;
        }
        from = cut + 1;
    }
}

template <class Record>
std::optional<Record> ReadRecord(engine::Runtime& runtime, const char* key) {
    const std::optional<nlohmann::json> stored = StoredRecord::Read(runtime, key);
    if (!stored) {
        return std::nullopt;
    }
    std::optional<Record> record = Record::FromJson(*stored);
    // Data that was read but does not fit the record is reported, then treated like a missing
    // record.
    if (!record) {
        StoredRecord::ReportUnreadable(key, "its fields do not fit");
    }
    return record;
}

template <class Record>
void WriteRecord(engine::Runtime& runtime, const char* key, const std::optional<Record>& record) {
    // An empty optional writes nothing, so a record stored earlier stays as it is.
    if (record) {
        StoredRecord::Write(runtime, key, record->ToJson());
    }
}

}  // namespace

// ---- stored records ----------------------------------------------------------------------------

std::optional<ICDData> AFAttributionSetup::ICD_SAVED(engine::Runtime& runtime) {
    return ReadRecord<ICDData>(runtime, AF_ICD_DATA_SAVEKEY);
}

void AFAttributionSetup::SetICD_SAVED(engine::Runtime& runtime,
                                      const std::optional<ICDData>& record) {
    WriteRecord(runtime, AF_ICD_DATA_SAVEKEY, record);
}

std::optional<ROFData> AFAttributionSetup::ROF_SAVED(engine::Runtime& runtime) {
    return ReadRecord<ROFData>(runtime, AF_ROF_DATA_SAVEKEY);
}

void AFAttributionSetup::SetROF_SAVED(engine::Runtime& runtime,
                                      const std::optional<ROFData>& record) {
    WriteRecord(runtime, AF_ROF_DATA_SAVEKEY, record);
}

// ---- campaign ----------------------------------------------------------------------------------

void AFAttributionSetup::OnCreated() {
    // Limits are replaced only if a stored record was found.
    if (std::optional<ROFData> saved = ROF_SAVED(rt_)) {
        m_revenueSendLimits = std::move(saved);
    }
}

void AFAttributionSetup::SetCampaign(const std::string& a_campaign,
                                     const std::string& a_mediaSource,
                                     std::int64_t a_installTicks) {
    AdsManager* ads = AdsManager::Registered();
    // A manager that belongs to another runtime counts as missing. The check comes first, so in
    // that case nothing is parsed, stored or reported.
    if (ads == nullptr || &ads->GetRuntime() != &rt_) {
        engine::Log::Error("[Tarnwick] Error! Ads Manager doesn't exist!");
        return;
    }
    const std::optional<ICDData> icd = ParseICDData(a_campaign, a_installTicks);
    SetICD_SAVED(rt_, icd);
    ads->UpdateICDData(icd);
    ROFData rof = ROFData::ParseDataFromCampaignName(a_campaign);
    // Kept in memory for this run and stored for OnCreated in the next.
    m_revenueSendLimits = rof;
    SetROF_SAVED(rt_, rof);

    TarnwickAnalytics::EventParameters parameters;
    parameters["icd_data"] =
        icd ? icd->GetCampaignString(AF_INTER_CD_PREFIX, a_installTicks) : "not_set";
    parameters["media_source"] = a_mediaSource;
    parameters["rof_data"] = rof.GetCampaignString();
    TarnwickAnalytics::AnalyticsManager::CustomEvent(kCampaignEvent, parameters, false);
}

bool AFAttributionSetup::CheckAFRevenueSendConditions(std::string_view a_adNetwork) const {
    // With no limits known, revenue may be sent for every network.
    return !m_revenueSendLimits || m_revenueSendLimits->CheckAFRevenueSendConditions(a_adNetwork);
}

bool AFAttributionSetup::HasSomeROFData() const {
    // SetCampaign always sets the limits, even for a name that lists no networks, so their
    // presence alone is not enough.
    return m_revenueSendLimits && m_revenueSendLimits->HasNetworks();
}

// ---- the policy section ------------------------------------------------------------------------

std::optional<ICDData> AFAttributionSetup::ParseICDData(std::string_view a_campName,
                                                        std::int64_t a_installTicks) {
    // With P for the prefix, "x_P_90_30_45" is cut to "P_90_30_45", k becomes 0, and the parts 90,
    // 30 and 45 are read at k + 1 to k + 3.
    const std::size_t at = a_campName.find(AF_INTER_CD_PREFIX);
    if (a_campName.empty() || at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::vector<std::string> parts = SplitKeepingEmpty(a_campName.substr(at));
    int k = -1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == AF_INTER_CD_PREFIX) {
            k = static_cast<int>(i);
            break;
        }
    }
    ICDData record;
    // The first number is required; without it there is no policy at all.
    if (!TryParseFirstEverInterStartCondition(parts, k + 1, a_installTicks, record)) {
        return std::nullopt;
    }
    // The later numbers are optional but depend on each other: in "P_90_x_45" the session part is
    // not a number, so 45 is never read and both fields keep the values ICDData starts with.
    if (TryParseSessionStartInterDelay(parts, k + 2, record)) {
        TryParseInterCooldown(parts, k + 3, record);
    }
    return record;
}

bool AFAttributionSetup::TryParseFirstEverInterStartCondition(
    const std::vector<std::string>& a_parts, int a_idx, std::int64_t a_installTicks,
    ICDData& a_data) {
    const std::optional<int> n = PartAt(a_parts, a_idx);
    if (!n) {
        return false;
    }
    // The number has a second meaning: exactly 1 also requires the tutorial, and it still sets the
    // start condition below.
    a_data.tutorialRequired = *n == 1;
    // A long wait becomes a fixed moment counted from the install, so 7200, if above the limit,
    // means 7200 seconds after it. A number up to the limit is a playtime cooldown instead, with
    // the full amount still remaining.
    if (*n > ICDData::kLongestPlaytimeCooldown) {
        a_data.generalStart =
            a_installTicks + static_cast<std::int64_t>(*n) * engine::kTicksPerSecond;
    } else {
        a_data.cooldownGeneral = *n;
        a_data.generalCooldownPlaytimeRemained = static_cast<float>(*n);
    }
    return true;
}

// Changes the record only when the part is a number; the result tells ParseICDData whether to read
// the next one.
bool AFAttributionSetup::TryParseSessionStartInterDelay(const std::vector<std::string>& a_parts,
                                                        int a_idx, ICDData& a_data) {
    const std::optional<int> n = PartAt(a_parts, a_idx);
    if (n) {
        a_data.cooldownSession = *n;
    }
    return n.has_value();
}

bool AFAttributionSetup::TryParseInterCooldown(const std::vector<std::string>& a_parts, int a_idx,
                                               ICDData& a_data) {
    const std::optional<int> n = PartAt(a_parts, a_idx);
    if (n) {
        a_data.cooldownBetween = *n;
    }
    return n.has_value();
}

}  // namespace Tarnwick
