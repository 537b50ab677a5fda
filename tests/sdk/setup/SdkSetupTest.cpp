/*
 * Checks how the SDKs are configured and started together: settings are loaded from asset files,
 * command-line options are applied over them, and the result is used to install the services in a
 * runtime. A bad or missing file is expected to cost one logged error and leave that SDK on its
 * defaults, without touching the others. Tests that need their own files write them to a scratch
 * folder and, for assets, point the asset root there for as long as a guard object lives.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "sdk/setup/SdkServices.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace sdk;
using prefs_test::LogCatcher;
using prefs_test::ScratchDir;

namespace {

// Points the asset folder somewhere else for one test.
struct AssetRoot {
    explicit AssetRoot(const std::filesystem::path& root) { engine::Assets::SetRoot(root); }
    // Clearing the root in the destructor also covers a test that a failed ASSERT leaves early;
    // otherwise later tests would load from the scratch folder.
    ~AssetRoot() { engine::Assets::SetRoot(std::nullopt); }
};

}  // namespace

// The shipped settings start every SDK: their keys are settings, and they are valid.
TEST(SdkSetupTest, TheShippedSettingsBringEverySdkUp) {
    LogCatcher catcher;
    const SdkSettings settings = SdkSettings::LoadAssets();
    EXPECT_TRUE(catcher.errors.empty());
    EXPECT_TRUE(settings.events.collector.address.empty()) << "no collector unless configured";

    engine::Runtime rt;
    SdkServices sdks =
        InstallSdkServices(rt, std::make_unique<events::MemoryEventStore>(), settings);
    // The returned struct and the runtime's service lookup must give the same object.
    EXPECT_EQ(rt.GetService<analytics::EventAnalytics>(), sdks.analytics);
    bool activated = false;
    sdks.analytics->Activate({.apiKey = settings.analytics.apiKey},
                             [&](bool ok) { activated = ok; });
    EXPECT_TRUE(sdks.attribution->Initialize(settings.attribution.developerKey, {}));
    sdks.attribution->Start();
    sdks.revenue->CheckAndFixDependencies({});
    bool social = false;
    sdks.social->Init([&] { social = true; });
    // The start-up answers arrive on frames, so nothing below can be checked before these 120 have
    // run.
    rt.RunFrames(120, sdk_test::kFrame);
    EXPECT_TRUE(activated);
    EXPECT_TRUE(sdks.attribution->Running());
    EXPECT_NE(sdks.revenue->DefaultInstance(), nullptr);
    EXPECT_TRUE(social);
}

TEST(SdkSetupTest, AMalformedSettingsFileIsNamedAndThatSdkGetsItsDefaults) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "sdk");
    prefs_test::WriteAll(dir / "sdk" / "analytics.json", "{\"maxBufferedEvents\": \"many\"}");
    prefs_test::WriteAll(dir / "sdk" / "revenue.json", "{\"dependencyStatus\": \"broken\"}");
    prefs_test::WriteAll(dir / "sdk" / "social.json", "{\"appId\": \"42\"}");
    prefs_test::WriteAll(dir / "sdk" / "events.json",
                         "{\"collector\": {\"address\": \"ftp://x\"}}");
    // attribution.json is missing altogether.
    AssetRoot root(dir.Path());
    LogCatcher catcher;
    const SdkSettings settings = SdkSettings::LoadAssets();
    // Five files give four errors: three with a bad value and one missing. The order is events,
    // analytics, attribution, revenue, and social.json adds none. The ASSERT guards the indexing
    // below.
    ASSERT_EQ(catcher.errors.size(), 4u);
    EXPECT_NE(catcher.errors[0].find("assets/sdk/events.json"), std::string::npos);
    EXPECT_NE(catcher.errors[0].find("collector.address"), std::string::npos);
    EXPECT_NE(catcher.errors[1].find("maxBufferedEvents"), std::string::npos);
    EXPECT_NE(catcher.errors[2].find("assets/sdk/attribution.json"), std::string::npos);
    EXPECT_NE(catcher.errors[3].find("dependencyStatus"), std::string::npos);
    EXPECT_EQ(settings.analytics.maxBufferedEvents,
              analytics::AnalyticsSettings{}.maxBufferedEvents);
    EXPECT_EQ(settings.social.appId, "42") << "a good file still counts";
    EXPECT_TRUE(settings.events.collector.address.empty());
}

TEST(SdkSetupTest, OptionsAreCheckedAndOverrideTheFiles) {
    // `ok` says whether the value is accepted. The rows show that a name also works without its
    // dashes, that an install attribution may be JSON text instead of a file, that an empty
    // collector address is allowed while an empty attribution is not, and that status names are
    // case-sensitive.
    const struct {
        const char* name;
        const char* value;
        bool ok;
    } rows[] = {
        {"--install-attribution", "no-such-campaign.json", false},
        {"--install-attribution", "", false},
        {"install-attribution", "{\"campaign\":\"Spring\"}", true},
        {"--events-collector", "http://127.0.0.1:9000/events", true},
        {"--events-collector", "", true},
        {"--events-collector", "file:///etc/passwd", false},
        {"--revenue-dependencies", "missing", true},
        {"--revenue-dependencies", "Missing", false},
        {"--conversion-data-error", "timeout", true},
        {"--conversion-data-error", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + "=" + row.value);
        ASSERT_TRUE(SdkOptionsParser::Knows(row.name));
        SdkOptions options;
        // Take returns the error text, so an empty string means the option was accepted.
        EXPECT_EQ(SdkOptionsParser::Take(row.name, row.value, options).empty(), row.ok);
    }
    // An option that belongs to something other than the SDKs must not be claimed here.
    EXPECT_FALSE(SdkOptionsParser::Knows("--data-dir"));

    ScratchDir dir;
    // The same option is now given as a path, so the file has to exist before Take reads it.
    prefs_test::WriteAll(dir / "campaign.json",
                         "{\"media_source\":\"ads\",\"campaign\":\"C_ICD_60\"}");
    SdkOptions options;
    EXPECT_EQ(
        SdkOptionsParser::Take("--install-attribution", (dir / "campaign.json").string(), options),
        "");
    SdkOptionsParser::Take("--events-collector", "http://127.0.0.1:9/e", options);
    SdkOptionsParser::Take("--revenue-dependencies", "update_required", options);
    SdkSettings settings;
    // Options collect in one object and change the settings only at this call.
    settings.Apply(options);
    // The optional is dereferenced on the next line, so the test must stop here if it is empty.
    ASSERT_TRUE(settings.install.Data().has_value());
    EXPECT_EQ((*settings.install.Data())["campaign"], "C_ICD_60");
    EXPECT_EQ(settings.events.collector.address, "http://127.0.0.1:9/e");
    EXPECT_EQ(settings.revenue.dependencyStatus, revenue::DependencyStatus::UpdateRequired);
}

TEST(SdkSetupTest, TheDesktopStoreLivesBesideTheSaveInItsOwnFile) {
    ScratchDir dir;
    const auto store = OpenDesktopEventStore(dir.Path().string(), events::EventsSettings{});
    EXPECT_EQ(store->Describe(), "event store " + (dir / "events.sqlite").string());
    EXPECT_TRUE(std::filesystem::exists(dir / "events.sqlite"));
    // Opening the event store must not create the preferences database as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dir / "preferences.sqlite"));
}
