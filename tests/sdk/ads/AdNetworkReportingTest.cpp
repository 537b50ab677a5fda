// What the network tells beyond the ads themselves: impression records with their revenue,
// the settings from the content file and the option string, the integration check and the
// test suite.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonReader.h"
#include "tests/sdk/ads/AdNetworkFixture.h"

namespace {

using adtest::AdWorld;

// Follows one rewarded ad from load to impression, with and without consent. The revenue is random
// within its jitter, so it is checked against a range, while the other fields have to match
// exactly.
TEST(AdNetworkReportingTest, AnImpressionCarriesTheAdItsPlacementAndAPlausibleRevenue) {
    struct Row {
        bool consent;
        double low;
        double high;
    };
    // rewarded.revenue 0.012, jitter 0.2, without consent 0.6 of it
    const Row rows[] = {{true, 0.0096, 0.0144}, {false, 0.00576, 0.00864}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.consent);
        AdWorld w;
        // Set before the start and the loads, so that the ad is loaded under the consent its
        // impression reports.
        w.network->SetHasUserConsent(row.consent);
        w.StartWithAds();
        w.rewarded->Show("double_offline");
        w.h.RunFrames(1);
        ASSERT_EQ(w.impressionLog.size(), 1u);
        const adnet::ImpressionData& d = w.impressionLog[0];
        EXPECT_EQ(d.adUnitId, adtest::kRewardedUnit);
        EXPECT_EQ(d.adUnitName, "Rewarded");
        EXPECT_EQ(d.adFormat, "rewarded");
        EXPECT_EQ(d.placement, "double_offline");
        // The rewarded ad's first load takes the first creative in the settings, and the
        // impression names that creative's network.
        EXPECT_EQ(d.adNetwork, w.network->Settings().creatives[0].network);
        EXPECT_EQ(d.countryCode, "DE");
        EXPECT_EQ(d.currency, "USD");
        EXPECT_EQ(d.personalised, row.consent);
        ASSERT_TRUE(d.revenue.has_value());
        EXPECT_GE(*d.revenue, row.low);
        EXPECT_LE(*d.revenue, row.high);
        // The JSON text has to carry the same revenue as the field; drawing the jitter a second
        // time for it would show here.
        const nlohmann::json all = nlohmann::json::parse(d.AllData());
        EXPECT_EQ(all["placement"], "double_offline");
        EXPECT_DOUBLE_EQ(all["revenue"].get<double>(), *d.revenue);
    }
}

TEST(AdNetworkReportingTest, RevenueCanBeMissingOrZeroAndTheCountryIsASetting) {
    AdWorld missing("revenueMissing=true,countryCode=CN");
    missing.StartWithAds();
    missing.interstitial->Show();
    missing.h.RunFrames(1);
    ASSERT_EQ(missing.impressionLog.size(), 1u);
    // A missing revenue is an empty optional and a JSON null, not 0, so a receiver can tell
    // "unknown" from "worth nothing".
    EXPECT_FALSE(missing.impressionLog[0].revenue.has_value());
    EXPECT_EQ(missing.impressionLog[0].countryCode, "CN");
    EXPECT_TRUE(nlohmann::json::parse(missing.impressionLog[0].AllData())["revenue"].is_null());

    AdWorld zero("interstitial.revenue=0");
    zero.StartWithAds();
    zero.interstitial->Show();
    zero.h.RunFrames(1);
    ASSERT_EQ(zero.impressionLog.size(), 1u);
    // Comparing the optional with 0.0 also checks that it holds a value, since an empty optional
    // does not equal any number.
    EXPECT_EQ(zero.impressionLog[0].revenue, 0.0);
}

// The rewarded ad that StartWithAds loads first also starts with 'lakeshore', so the
// interstitial's turns are not moved on by it. After the four creatives the fifth load begins
// again with the first.
TEST(AdNetworkReportingTest, TheCreativesTakeTurnsAcrossLoads) {
    AdWorld w;
    w.StartWithAds();
    std::vector<std::string> creatives;
    for (int i = 0; i < 5; ++i) {
        // Read before Show, because showing uses up the loaded ad. The first round relies on the
        // load made in StartWithAds, the later ones on the load at the end of the previous round.
        creatives.push_back(w.interstitial->Loaded()->creativeId);
        w.interstitial->Show();
        w.h.RunSeconds(2.1);
        ASSERT_TRUE(w.h.TapObject(adtest::kClose));
        w.interstitial->Load();
        w.h.RunSeconds(1.1);
    }
    EXPECT_EQ(creatives, (std::vector<std::string>{"lakeshore", "millbrook", "highlands", "capital",
                                                   "lakeshore"}));
}

TEST(AdNetworkReportingTest, TheOptionStringOverridesSettingsAllOrNothing) {
    struct Row {
        const char* options;
        const char* error;  // a part of the message; empty: accepted
    };
    // One comma at the end is accepted but an empty pair in the middle is not. Failure counts go
    // down to -1, rates stay within 0 to 1, and nan is refused although it parses as a number.
    // Lists such as adUnits cannot be set this way.
    const Row rows[] = {
        {"", ""},
        {"initFailures=3,rewarded.duration=15,interstitial.fillRate=0.25", ""},
        {"initFailures=-1,revenueMissing=true,countryCode=CN", ""},
        {"rewarded.loadFailures=2,", ""},
        {"initFailures=three", "'initFailures' expects a whole number from -1"},
        {"initFailures=-2", "'initFailures' expects a whole number from -1"},
        {"interstitial.fillRate=1.5", "'interstitial.fillRate' expects a number from 0 to 1"},
        {"rewarded.duration=nan", "'rewarded.duration' expects a number"},
        {"revenueMissing=yes", "'revenueMissing' expects true or false"},
        {"banner.displayFailures=1", "unknown setting 'banner.displayFailures'"},
        {"adUnits=x", "unknown setting 'adUnits'"},
        {"initFailures", "'initFailures' is not key=value"},
        {"initFailures=1,,rewarded.duration=2", "'' is not key=value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.options);
        adnet::AdNetworkSettings settings = adnet::AdNetworkSettings::Load();
        // A copy from before the call, to compare with after a refusal.
        const adnet::AdNetworkSettings before = settings;
        const std::string error = settings.ApplyOptions(row.options);
        if (std::string(row.error).empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(row.error), std::string::npos) << error;
            // The last row matters most here: its first pair, initFailures=1, is valid on its own,
            // yet must not stay behind when the empty pair after it is refused.
            EXPECT_EQ(settings.initFailures, before.initFailures);  // nothing applied
            EXPECT_EQ(settings.rewardedDuration, before.rewardedDuration);
        }
    }
    // The accepted rows above only check that there is no error; this part checks that the values
    // reach their fields. The literals join into one option string.
    adnet::AdNetworkSettings settings = adnet::AdNetworkSettings::Load();
    ASSERT_EQ(
        settings.ApplyOptions("initFailures=3,rewarded.duration=15,interstitial.fillRate=0.25,"
                              "rewarded.rewardName=coins"),
        "");
    EXPECT_EQ(settings.initFailures, 3);
    EXPECT_FLOAT_EQ(settings.rewardedDuration, 15.0f);
    EXPECT_FLOAT_EQ(settings.interstitial.fillRate, 0.25f);
    EXPECT_EQ(settings.rewardName, "coins");
}

TEST(AdNetworkReportingTest, TheShippedSettingsArePleasantAndAMalformedFileNamesTheField) {
    const adnet::AdNetworkSettings shipped = adnet::AdNetworkSettings::Load();
    EXPECT_EQ(shipped.initFailures, 0);
    // Other tests lean on these limits: with load delays of at most 1 s, no set failures and a
    // fill rate of 1, a wait of 1.1 s is enough for a load to succeed.
    for (adnet::AdFormat f :
         {adnet::AdFormat::Rewarded, adnet::AdFormat::Interstitial, adnet::AdFormat::Banner}) {
        SCOPED_TRACE(adnet::AdFormatName(f));
        EXPECT_EQ(shipped.For(f).fillRate, 1.0f);
        EXPECT_EQ(shipped.For(f).loadFailures, 0);
        EXPECT_LE(shipped.For(f).loadDelay, 1.0f);
        // The unit ids are built from the format names, such as "rushline-" + "rewarded", so
        // renaming a format or a unit breaks this lookup.
        ASSERT_NE(shipped.FindUnit(std::string("rushline-") + adnet::AdFormatName(f)), nullptr);
    }
    EXPECT_LE(shipped.rewardedDuration, 10.0f);
    EXPECT_LE(shipped.interstitialCloseDelay, 3.0f);

    struct Row {
        const char* json;
        const char* field;
    };
    // Unknown keys, values of the wrong type or range and missing required fields are all refused.
    // The field is given as a path, with dots for nesting and an index for lists, so
    // creatives[0].network points to the first creative.
    const Row rows[] = {
        {R"({"initFailure": 1})", "initFailure"},
        {R"({"rewarded": {"duration": -1}})", "rewarded.duration"},
        {R"({"rewarded": {"loadDelai": 1}})", "rewarded.loadDelai"},
        {R"({"adUnits": [{"id": "a", "name": "A", "format": "video"}]})", "adUnits[0].format"},
        {R"({"creatives": [{"id": "a"}]})", "creatives[0].network"},
        {R"({"revenueMissing": "no"})", "revenueMissing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        // Starts from the defaults in code rather than from Load, so the shipped file has no part
        // in the result.
        adnet::AdNetworkSettings settings;
        try {
            sdkcommon::ReadJsonInto(settings,
                                    engine::JsonReader::Parse(row.json, "assets/sdk/test.json"));
            // Reached only if the reader did not throw. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.File(), "assets/sdk/test.json");
            EXPECT_EQ(e.Field(), row.field);
        }
    }
}

TEST(AdNetworkReportingTest, TheIntegrationCheckFindsWhatIsNotSetUp) {
    AdWorld good;
    // Held in a variable because the network drops ad objects that nobody owns, and the check
    // looks at the live ones. The same goes for wrongFormat below.
    auto ok = good.network->CreateRewardedAd(adtest::kRewardedUnit);
    EXPECT_TRUE(good.network->ValidateIntegration().empty());
    EXPECT_EQ(good.logs.Count(engine::LogLevel::Info, "integration: everything is set up"), 1);

    // Three separate mistakes are prepared: a missing picture on the second creative, a repeated
    // ad unit, and further down an interstitial made with a rewarded unit.
    adnet::AdNetworkSettings settings = adnet::AdNetworkSettings::Load();
    settings.creatives[1].bannerImage = "images/ads/nowhere";
    settings.adUnits.push_back(settings.adUnits[0]);
    AdWorld bad;
    engine::Harness& h = bad.h;
    // Use this reference from here on: bad.network was set in the AdWorld constructor, to the
    // network with the shipped settings.
    auto& network = h.Rt().EmplaceService<adnet::AdNetwork>(h.Rt(), settings);
    auto wrongFormat = network.CreateInterstitialAd(adtest::kRewardedUnit);
    const std::vector<std::string> problems = network.ValidateIntegration();
    // The order is part of the check: ad units first, then creatives, then the ad objects in use.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "ad unit 'rushline-rewarded' is set up twice",
                            "creative 'millbrook': picture 'images/ads/nowhere' is missing",
                            "interstitial ad unit 'rushline-rewarded' is not set up on the network",
                        }));
    // One warning line for each problem.
    EXPECT_EQ(bad.logs.Count(engine::LogLevel::Warning, "integration: "), 3);
}

TEST(AdNetworkReportingTest, TheTestSuiteRunsOnlyWhenEnabledAndListsUnitsAndTheirState) {
    AdWorld w;
    w.StartWithAds();
    // Without the metadata the call returns an empty report and logs a warning that names the
    // missing setting.
    EXPECT_EQ(w.network->LaunchTestSuite(), "");
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Warning, "is_test_suite=enable"), 1);

    w.network->SetMetaData("is_test_suite", "enable");
    // No frame has to run first: Show sets the state to Showing inside the call, and the report
    // reads that state.
    w.rewarded->Show();
    const std::string report = w.network->LaunchTestSuite();
    for (const char* part :
         {"network: started after 1 attempt(s)", "ad units set up: 3",
          "rewarded 'rushline-rewarded': showing, creative 'lakeshore'",
          "interstitial 'rushline-interstitial': ready", "banner: none on screen"}) {
        // Each part is searched for on its own, so the report may add lines or change their order.
        SCOPED_TRACE(part);
        EXPECT_NE(report.find(part), std::string::npos) << report;
    }
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "test suite"), 1);
}

TEST(AdNetworkReportingTest, AdaptersDebugModeLogsTheTrafficAndIsQuietOtherwise) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        AdWorld w;
        // Set before the start, since the loads inside StartWithAds are part of the traffic to be
        // logged.
        w.network->SetAdaptersDebug(debug);
        w.StartWithAds();
        w.rewarded->Show();
        w.h.RunFrames(1);
        const int lines = w.logs.Count(engine::LogLevel::Info, "[AdNetwork] ");
        if (debug) {
            // At least two, one for the rewarded ad and one for the interstitial, while a single
            // Show gives exactly one impression line.
            EXPECT_GE(w.logs.Count(engine::LogLevel::Info, "[AdNetwork] loaded "), 2);
            EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "[AdNetwork] impression "), 1);
        } else {
            EXPECT_EQ(lines, 0);
        }
    }
}

}  // namespace
