/*
 * Runs an attribution service on a simulated runtime and checks what its receiver hears and which
 * rows and markers it leaves in the event log. A run goes through Initialize with a key and a
 * receiver, then Start. The service counts as running about 0.3 s later, which releases waiting
 * events, and the conversion data follows 1 s after that. Receiver notes each callback as
 * "kind:text" and checks that it came in the input phase. Install ties a service, its receiver and
 * a runtime together, so most tests only start it and step time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sdk/attribution/AttributionSdk.h"
#include "sdk/events/desktop/SqliteEventStore.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace sdk::attribution;
using prefs_test::LogCatcher;
using sdk_test::SdkRuntime;
using Row = SdkRuntime::Row;

namespace {

// The accepted form is 22 letters. The bad-key test varies it with 21 letters, with 21 letters and
// a "!", and with 23 letters.
const std::string kKey = "AbCdEfGhIjKlMnOpQrStUv";

// What the receiver heard, with the frame phase it heard it in.
struct Receiver : ConversionDataReceiver {
    std::vector<std::string> heard;
    // Must be set before the first callback, since Note reads the phase through it.
    engine::Runtime* rt = nullptr;
    void Note(const std::string& what, const std::string& text) {
        EXPECT_EQ(rt->CurrentPhase(), engine::FramePhase::Input);
        heard.push_back(what + ":" + text);
    }
    void OnConversionDataSuccess(const std::string& d) override { Note("success", d); }
    void OnConversionDataFail(const std::string& e) override { Note("fail", e); }
    void OnAppOpenAttribution(const std::string& d) override { Note("open", d); }
    void OnAppOpenAttributionFailure(const std::string& e) override { Note("open-fail", e); }
};

// Keeps only a reference to the runtime, which owns the service, so the SdkRuntime has to be
// declared before the Install and outlive it.
struct Install {
    SdkRuntime& s;
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    AttributionSdk* sdk = nullptr;

    Install(SdkRuntime& runtime, AttributionSettings settings = {}, InstallAttribution data = {})
        : s(runtime) {
        receiver->rt = &s.rt;
        sdk = &s.rt.SetService<AttributionSdk>(
            std::make_unique<AttributionSdk>(s.rt, *s.log, settings, std::move(data)));
    }
    bool Start() {
        const bool ok = sdk->Initialize(kKey, receiver);
        sdk->Start();
        return ok;
    }
    // Expects exactly one callback, a success. The 8 characters cut off are "success:", and
    // ordered_json keeps the members in their sent order, so dump() can be compared as text.
    nlohmann::ordered_json Conversion() const {
        EXPECT_EQ(receiver->heard.size(), 1u);
        return nlohmann::ordered_json::parse(receiver->heard.at(0).substr(8));
    }
};

}  // namespace

TEST(AttributionSdkTest, AnOrganicFirstLaunchArrivesOnTheFrameLoopAfterStart) {
    SdkRuntime s;
    Install install(s);
    ASSERT_TRUE(install.Start());
    EXPECT_TRUE(install.receiver->heard.empty()) << "never inside the call";
    // The data is due at about 0.3 + 1 = 1.3 s, so 1.0 s is too early and the 1.5 s reached below
    // is enough.
    s.Seconds(1.0);
    EXPECT_TRUE(install.receiver->heard.empty()) << "running after 0.3 s, the data 1 s later";
    s.Seconds(0.5);
    EXPECT_EQ(install.Conversion().dump(),
              "{\"status\":\"organic\",\"is_first_launch\":true,"
              "\"install_time\":\"2027-01-15 08:00:00.000\"}");
    s.Seconds(5.0);
    EXPECT_EQ(install.receiver->heard.size(), 1u) << "once per run";
}

// Two runs of one install on the desktop store: the second reads the marker the first wrote.
TEST(AttributionSdkTest, TheNextRunOfTheSameInstallIsNotAFirstLaunch) {
    // Lives outside the loop, so both runs open the same database file. Everything else is rebuilt
    // each round, and only the file links the two runs.
    prefs_test::ScratchDir dir;
    std::vector<std::string> heard;
    for (int run = 0; run < 2; ++run) {
        engine::Runtime rt;
        auto calendar = std::make_unique<engine::ManualCalendar>();
        calendar->AdvanceSeconds(run * 86400.0);  // the next day
        rt.SetCalendar(std::move(calendar));
        auto& log = rt.SetService<sdk::events::EventLog>(std::make_unique<sdk::events::EventLog>(
            rt, std::make_unique<sdk::events::SqliteEventStore>(dir / "events.sqlite")));
        auto& sdk = rt.EmplaceService<AttributionSdk>(rt, log, AttributionSettings{});
        auto receiver = std::make_shared<Receiver>();
        receiver->rt = &rt;
        sdk.Initialize(kKey, receiver);
        sdk.Start();
        rt.RunFrames(120, sdk_test::kFrame);
        ASSERT_EQ(receiver->heard.size(), 1u);
        heard.push_back(receiver->heard[0]);
    }
    EXPECT_EQ(heard[0],
              "success:{\"status\":\"organic\",\"is_first_launch\":true,"
              "\"install_time\":\"2027-01-15 08:00:00.000\"}");
    EXPECT_EQ(heard[1],
              "success:{\"status\":\"organic\",\"is_first_launch\":false,"
              "\"install_time\":\"2027-01-15 08:00:00.000\"}")
        << "the install time stays the first run's";
}

TEST(AttributionSdkTest, ACampaignComesFirstInItsOwnOrderAndMayPinTheLaunch) {
    SdkRuntime s;
    // Of the campaign's own members, status is overridden by "non_organic", while is_first_launch
    // wins over the service's value, which would be true on this fresh store. The remaining
    // members keep their order between the two.
    Install install(s, {},
                    InstallAttribution::FromText(
                        "{\"media_source\":\"ads_net\",\"campaign\":\"Spring_ICD_60_120_90\","
                        "\"status\":\"ignored\",\"is_first_launch\":false}",
                        "test"));
    install.Start();
    s.Seconds(2.0);
    EXPECT_EQ(
        install.Conversion().dump(),
        "{\"status\":\"non_organic\",\"media_source\":\"ads_net\",\"campaign\":\"Spring_ICD_"
        "60_120_90\",\"is_first_launch\":false,\"install_time\":\"2027-01-15 08:00:00.000\"}");
}

TEST(AttributionSdkTest, MalformedCampaignDataStillReportsWhatTheSdkKnows) {
    // Cut-off JSON, an array, a bare string and empty text each count as no campaign: the launch
    // is reported as organic, with one message that names the data's source.
    for (const char* text : {"{\"campaign\":", "[\"campaign\"]", "\"x\"", ""}) {
        SCOPED_TRACE(text);
        LogCatcher catcher;
        SdkRuntime s;
        Install install(s, {}, InstallAttribution::FromText(text, "--install-attribution x.json"));
        install.Start();
        s.Seconds(2.0);
        const auto data = install.Conversion();
        EXPECT_EQ(data["status"], "organic");
        EXPECT_EQ(data["is_first_launch"], true);
        ASSERT_EQ(catcher.others.size(), 1u);
        EXPECT_NE(catcher.others[0].find("x.json"), std::string::npos);
    }
    // A file that cannot be read gives no exception here: the object comes back without data and
    // its Problem text names the path.
    const auto missing = InstallAttribution::FromFile("/nonexistent/campaign.json");
    EXPECT_FALSE(missing.Data().has_value());
    EXPECT_NE(missing.Problem().find("/nonexistent/campaign.json"), std::string::npos);
}

TEST(AttributionSdkTest, FailuresAndAppOpenDataAreSettings) {
    SdkRuntime s;
    AttributionSettings settings;
    // A set error replaces the success callback, and the app-open data is still delivered after
    // it.
    settings.conversionDataError = "network timeout";
    settings.appOpenAttribution = "{\"deep_link\":\"rushline://level/3\"}";
    Install install(s, settings);
    install.Start();
    s.Seconds(2.0);
    EXPECT_EQ(install.receiver->heard,
              (std::vector<std::string>{"fail:network timeout",
                                        "open:{\"deep_link\":\"rushline://level/3\"}"}));
}

TEST(AttributionSdkTest, ABadKeyKeepsTheSdkOffAndAGoneReceiverHearsNothing) {
    LogCatcher catcher;
    SdkRuntime s;
    Install bad(s);
    for (const char* key :
         {"", "AbCdEfGhIjKlMnOpQrStU", "AbCdEfGhIjKlMnOpQrStU!", "AbCdEfGhIjKlMnOpQrStUvW"}) {
        EXPECT_FALSE(bad.sdk->Initialize(key, bad.receiver)) << key;
    }
    EXPECT_EQ(catcher.errors.size(), 4u);
    // Starting after refused keys has no effect: neither a callback nor the event sent next gets
    // through.
    bad.sdk->Start();
    bad.sdk->SendEvent("e", {{"a", "1"}});
    s.Seconds(2.0);
    EXPECT_TRUE(bad.receiver->heard.empty());
    EXPECT_TRUE(s.Stored("attribution").empty());

    SdkRuntime other;
    Install gone(other);
    gone.Start();
    // Drops the test's own reference after the service was given the receiver but before the data
    // is due.
    gone.receiver.reset();
    other.Seconds(2.0);  // no call into a destroyed receiver
    // The marker is written even though nobody hears the data. It holds milliseconds since 1970:
    // 1800000000000 is 2027-01-15 08:00:00 UTC, the install time seen in the other tests.
    EXPECT_EQ(other.store->Marker(AttributionSdk::kFirstLaunchMarker), "1800000000000");
}

TEST(AttributionSdkTest, RevenueAndEventsWaitUntilTheSdkRunsThenKeepTheirOrder) {
    LogCatcher catcher;
    SdkRuntime s;
    Install install(s);
    // Called even before Initialize. It is kept and comes out as the first row, ahead of the
    // events sent after Start.
    install.sdk->LogAdRevenue({"net1", "mediation", "USD", 0.0125},
                              {{"custom_AdUnitIdentifier", "unit-7"}, {"ad_type", "REWARDED"}});
    install.Start();
    install.sdk->SendEvent("ad_revenue_custom_net1", {{"ad_type", "REWARDED"}, {"net1", "0.0125"}});
    // The first value of a repeated key wins and an empty key is left out, each with a message, so
    // only ad_type "a" is stored.
    install.sdk->SendEvent("dup", {{"ad_type", "a"}, {"ad_type", "b"}, {"", "c"}});
    // A NaN revenue has no JSON number form, so the whole report is refused and leaves no row.
    install.sdk->LogAdRevenue({"net1", "mediation", "USD", std::nan("")});
    // Two frames stay below the 0.3 s start-up time, and the half second below goes past it.
    s.Frames(2);
    EXPECT_TRUE(s.Stored("attribution").empty()) << "not running yet";
    s.Seconds(0.5);
    EXPECT_EQ(
        s.Stored("attribution"),
        (std::vector<Row>{
            {"ad_revenue",
             "{\"monetization_network\":\"net1\",\"mediation_network\":\"mediation\","
             "\"currency\":\"USD\",\"revenue\":0.0125,\"custom_AdUnitIdentifier\":\"unit-7\","
             "\"ad_type\":\"REWARDED\"}",
             false},
            {"ad_revenue_custom_net1", "{\"ad_type\":\"REWARDED\",\"net1\":\"0.0125\"}", false},
            {"dup", "{\"ad_type\":\"a\"}", false},
        }));
    EXPECT_EQ(catcher.others.size(), 3u) << "the repeated key, the empty key, the NaN revenue";
}

TEST(AttributionSdkTest, CallbackDataBecomesADictionaryOrNothing) {
    LogCatcher catcher;
    const auto members = AttributionSdk::ParseCallbackData(
        "{\"is_first_launch\":true,\"campaign\":\"Spring\",\"install_time\":\"2027-01-15 "
        "08:00:00.000\"}");
    ASSERT_EQ(members.size(), 3u);
    // Values keep their JSON type: this one is a boolean, not the text "true".
    EXPECT_EQ(members.at("is_first_launch"), true);
    EXPECT_EQ(members.at("campaign"), "Spring");
    // Both text that does not parse and valid JSON that is not an object give an empty dictionary,
    // so callers need no error path.
    EXPECT_TRUE(AttributionSdk::ParseCallbackData("not json").empty());
    EXPECT_TRUE(AttributionSdk::ParseCallbackData("[1,2]").empty());
}
