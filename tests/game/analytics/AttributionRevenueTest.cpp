// Attribution and revenue reporting: which impressions report revenue where, the custom revenue
// event's keys, conversion data that is malformed or not what was promised, the revenue
// service's consent kinds, and the social service's activations.
#include <gtest/gtest.h>

#include "game/analytics/AFAttributionSetup.h"
#include "tests/game/ads/TarnwickWorld.h"

namespace tarnwick_test {
namespace {

using sdk::revenue::ConsentKind;
using sdk::revenue::ConsentStatus;

adnet::ImpressionData Impression(const std::string& network, const std::string& unit,
                                 std::optional<double> revenue, const std::string& country = "DE") {
    adnet::ImpressionData d;
    d.adUnitId = unit;
    d.adUnitName = "Rewarded";
    d.adFormat = "rewarded";
    d.adNetwork = network;
    d.countryCode = country;
    d.revenue = revenue;
    d.currency = "USD";
    return d;
}

/// The stored events of `source` whose parameters mention `marker`.
std::vector<sdk::events::EventRecord> Mentioning(TarnwickWorld& w, const std::string& source,
                                                 const std::string& marker) {
    // This is a plain substring search in the JSON text, so a marker should carry its own
    // delimiters, as the callers' quotes and trailing comma do; a bare 0.5 would also match 0.51.
    std::vector<sdk::events::EventRecord> found;
    for (const auto& r : w.Stored({}, source)) {
        if (r.parameters.find(marker) != std::string::npos) {
            found.push_back(r);
        }
    }
    return found;
}

// The rows share one world and its store keeps the events of earlier rows. Each row therefore has
// its own unit id, and each positive revenue is different, so that a match can only belong to the
// row being checked.
TEST(AttributionRevenueTest, WhichImpressionsReportRevenueAndUnderWhichNames) {
    TarnwickWorld w;
    w.StartReady();
    Tarnwick::AFAttributionSetup& setup = *w.attribution->Setup();
    struct Row {
        const char* what;
        std::optional<std::vector<std::string>> list;
        std::string network;
        std::optional<double> revenue;
        const char* country;
        bool attributed;
        std::string customName;  // empty: no custom event
        std::string customParameters;
    };
    // A list limits the attribution report to its networks, while the custom event needs a list
    // but not membership: net2 outside the list is not attributed, yet gives
    // ad_revenue_custom_net2. A CN impression, or one without positive revenue, gives neither. The
    // custom event uses the network name as a key, with "unknown" for an empty name; when that key
    // would collide with ad_type, the amount goes under "revenue" instead.
    const Row rows[] = {
        {"no list: every impression", std::nullopt, "net2", 0.51, "DE", true, "", ""},
        {"listed network", std::vector<std::string>{"net1"}, "net1", 0.52, "DE", true,
         "ad_revenue_custom_net1", R"({"ad_type":"rewarded","net1":"0.52"})"},
        {"network outside the list", std::vector<std::string>{"net1"}, "net2", 0.53, "DE", false,
         "ad_revenue_custom_net2", R"({"ad_type":"rewarded","net2":"0.53"})"},
        {"from China", std::nullopt, "net1", 0.54, "CN", false, "", ""},
        {"from China with a list", std::vector<std::string>{"net1"}, "net1", 0.55, "CN", false, "",
         ""},
        {"no revenue", std::nullopt, "net1", std::nullopt, "DE", false, "", ""},
        {"zero revenue", std::vector<std::string>{"net1"}, "net1", 0.0, "DE", false, "", ""},
        {"a network without a name", std::vector<std::string>{"net1"}, "", 0.56, "DE", false,
         "ad_revenue_custom_unknown", R"({"ad_type":"rewarded","unknown":"0.56"})"},
        {"a network named like the other key", std::vector<std::string>{"net1"}, "ad_type", 0.57,
         "DE", false, "ad_revenue_custom_ad_type", R"({"ad_type":"rewarded","revenue":"0.57"})"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string unit = "unit-" + std::to_string(index++);
        // The limits stay on the component between rows, so they are cleared first; otherwise a
        // row without a list would be judged by the list of the row before it.
        setup.m_revenueSendLimits.reset();
        if (row.list) {
            setup.m_revenueSendLimits = Tarnwick::ROFData{row.list};
        }
        const adnet::ImpressionData impression =
            Impression(row.network, unit, row.revenue, row.country);
        w.attribution->LogAdRevenue(impression);
        w.revenue->LogAdPurchase(impression);
        w.h.RunFrames(1);
        EXPECT_EQ(Mentioning(w, "attribution", "\"" + unit + "\"").size(),
                  row.attributed ? 1u : 0u);
        // The custom event is compared by its whole parameter text, so key order and the amount's
        // form as a string both count. A row that expects no custom event asks for the placeholder
        // name "-".
        const auto custom = w.Stored({row.customName.empty() ? "-" : row.customName});
        const std::size_t customs = std::count_if(custom.begin(), custom.end(), [&](const auto& r) {
            return r.parameters == row.customParameters;
        });
        EXPECT_EQ(customs, row.customName.empty() ? 0u : 1u);
        // The revenue service has no country rule: every positive revenue is an impression.
        const bool positive = row.revenue && *row.revenue > 0.0;
        // Dumping the number through the JSON library gives the digits as JSON writes them, 0.51
        // for example. A row without revenue searches for the word none, which cannot be a JSON
        // value.
        const std::string value = row.revenue ? nlohmann::json(*row.revenue).dump() : "none";
        EXPECT_EQ(Mentioning(w, "revenue", "\"value\":" + value + ",").size(), positive ? 1u : 0u)
            << "ad_impression";
    }
}

/// The SDK's own delivery fails, so the data a test hands in is the first the component sees.
WorldOptions HeldBack() {
    WorldOptions options;
    options.conversionDataError = "held back";
    return options;
}

TEST(AttributionRevenueTest, ConversionDataThatIsNotAsPromisedNeverStopsTheGame) {
    struct Row {
        const char* data;
        int appliedGeneral;  // the policy's general cooldown after it; -1: not applied
        bool settles;        // later conversion data of the run is ignored
    };
    // Only a readable is_first_launch settles the run, and the text "true" counts as well as the
    // boolean. A campaign that is missing or not text settles it without a policy, and so does a
    // launch that is not the first. An unreadable install_time or a numeric media_source does not
    // hold the campaign back: ICD_8_9_10 still gives a general cooldown of 8.
    const Row rows[] = {
        {"not json at all", -1, false},
        {"[1,2,3]", -1, false},
        {R"({"campaign":"ICD_5"})", -1, false},
        {R"({"is_first_launch":"perhaps","campaign":"ICD_5"})", -1, false},
        {R"({"is_first_launch":true,"campaign":42})", -1, true},
        {R"({"is_first_launch":true})", -1, true},
        {R"({"is_first_launch":false,"campaign":"ICD_5"})", -1, true},
        {R"({"is_first_launch":"true","campaign":"ICD_5_6_7","install_time":"someday"})", 5, true},
        {R"({"is_first_launch":true,"campaign":"ICD_8_9_10","media_source":7})", 8, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data);
        // Settling lasts for the rest of a run, so each row needs a world of its own.
        TarnwickWorld w(HeldBack());
        w.StartReady();
        w.h.RunSeconds(1.5);
        ASSERT_FALSE(w.attribution->HasSuccessfulConversionData());
        // Events that the start has already stored go into this baseline, so the one extra event
        // expected below belongs to the data handed in, malformed or not.
        const std::size_t reported = w.Stored({"external_attribution"}).size();
        w.attribution->OnConversionDataSuccess(row.data);
        w.h.RunFrames(1);
        EXPECT_EQ(w.Stored({"external_attribution"}).size(), reported + 1);
        // Where nothing is applied, the cooldown stays at the 0 of the world's open policy.
        EXPECT_EQ(w.ads->CurrentICD().cooldownGeneral,
                  row.appliedGeneral == -1 ? 0 : row.appliedGeneral);
        EXPECT_EQ(w.attribution->HasSuccessfulConversionData(), row.settles);
        // Good data afterwards is applied only where the bad data did not settle the run.
        w.attribution->OnConversionDataSuccess(R"({"is_first_launch":true,"campaign":"ICD_33"})");
        // After unsettled data ICD_33 takes effect and the cooldown becomes 33; after settled data
        // it keeps its earlier value, such as 5 or 8.
        EXPECT_EQ(w.ads->CurrentICD().cooldownGeneral == 33, !row.settles);
        EXPECT_TRUE(AdsManager::Ready());
    }
}

// A general value of 7200 is taken as a calendar start and not as play time. With an unreadable
// install time the base is tick 0, so generalStart is exactly 7200 seconds in ticks and an
// interstitial may show at once.
TEST(AttributionRevenueTest, AnUnreadableInstallTimeCountsFromTheEarliestCalendarValue) {
    TarnwickWorld w(HeldBack());
    w.StartReady();
    w.attribution->OnConversionDataSuccess(
        R"({"is_first_launch":true,"campaign":"ICD_7200","install_time":"soon"})");
    // Counted from the year 1: the calendar start has long passed.
    EXPECT_EQ(w.ads->CurrentICD().generalStart, 7200 * engine::kTicksPerSecond);
    EXPECT_EQ(AdsManager::ShowInter("now"), Code::OK);
    // The stored campaign is written out again from the parsed policy, so the two absent numbers
    // appear as zeros, and a missing media_source becomes an empty text.
    EXPECT_EQ(w.Stored({"af_campaign"}).at(0).parameters,
              R"({"icd_data":"ICD_7200_0_0","media_source":"","rof_data":"null"})");
}

TEST(AttributionRevenueTest, ConsentValuesReachTheRevenueServiceOnlyOnceItIsUp) {
    // With consent not required the service comes up without a tap on the form, so the test can
    // set values both before and after that moment.
    TarnwickWorld w(WorldOptions().Consent("region=notRequired"));
    Tarnwick::RevenueAnalyticsComp::SetConsentValues(w.h.Rt(), true);  // before it is up
    EXPECT_EQ(
        w.logs.Count(engine::LogLevel::Error, "consent is set before the service is initialised"),
        1);
    // The early call is refused with an error and leaves the kind unset, which is different from
    // denied.
    EXPECT_EQ(w.sdks.revenue->Consent(ConsentKind::AdStorage), std::nullopt);
    ASSERT_TRUE(
        w.RunUntil([&] { return Tarnwick::RevenueAnalyticsComp::Initialized(w.h.Rt()); }, 2.0));
    Tarnwick::RevenueAnalyticsComp::SetConsentValues(w.h.Rt(), false);
    for (ConsentKind kind :
         {ConsentKind::AdStorage, ConsentKind::AdPersonalization, ConsentKind::AdUserData}) {
        EXPECT_EQ(w.sdks.revenue->Consent(kind), ConsentStatus::Denied);
    }
    // SetConsentValues covers the three advertising kinds only; analytics storage stays unset even
    // after a refusal.
    EXPECT_EQ(w.sdks.revenue->Consent(ConsentKind::AnalyticsStorage), std::nullopt);
}

TEST(AttributionRevenueTest, TheSocialServiceIsActivatedAtStartAndOnEveryReturn) {
    TarnwickWorld w;
    w.h.RunSeconds(1.0);
    w.h.Rt().SendApplicationPause(true);
    // A pause followed by a resume is what counts as a return. It adds one activation to the one
    // from the start, and the tracking flag changes from false to true with no consent tap in
    // between.
    w.h.Rt().SendApplicationPause(false);
    w.h.RunFrames(2);
    const auto activations = w.Stored({"app_activate"}, "social");
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].parameters, R"({"advertiser_tracking":false})");
    EXPECT_EQ(activations[1].parameters, R"({"advertiser_tracking":true})");
}

TEST(AttributionRevenueTest, AFailedConversionDataIsOnlyLoggedAndTheGameGoesOn) {
    WorldOptions options;
    options.conversionDataError = "server error";
    TarnwickWorld w(options);
    w.StartReady();
    w.h.RunSeconds(3.0);
    EXPECT_FALSE(w.attribution->HasSuccessfulConversionData());
    EXPECT_TRUE(w.Stored({"af_campaign"}).empty());
    // Without conversion data the open starting policy remains, so an interstitial is still
    // allowed.
    EXPECT_EQ(AdsManager::ShowInter("now"), Code::OK);
}

}  // namespace
}  // namespace tarnwick_test
