// The campaign grammar as tables of names (well-formed, every malformed shape, empty, very
// long, non-ASCII), the scrambled stored form, and the campaign applied once per install across
// two runs on a real SQLite preferences file and a real SQLite event store.
#include <gtest/gtest.h>

#include "engine/prefs/SqlitePreferences.h"
#include "game/analytics/AFAttributionSetup.h"
#include "game/analytics/XOREncryption.h"
#include "sdk/events/desktop/SqliteEventStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/game/ads/TarnwickWorld.h"

namespace tarnwick_test {
namespace {

using Tarnwick::AFAttributionSetup;
using Tarnwick::ICDData;
using Tarnwick::ROFData;

// A fixed install time in engine ticks makes the expected calendar start an exact sum, with no
// dependence on the clock.
constexpr std::int64_t kInstall = 638'000'000'000'000'000;
constexpr std::int64_t kSecond = engine::kTicksPerSecond;

// The expected result of one name. The calendar start is kept relative to the install, and the
// check below turns it into absolute ticks.
struct Policy {
    int general;
    int session;
    int between;
    bool tutorial;
    std::int64_t calendarStart;  // seconds after the install; 0: none
};

TEST(CampaignTest, ThePolicySectionOfACampaignName) {
    const std::string longName = std::string(10000, 'x') + "_ICD_5_6_7";
    // The numbers after ICD are read in order as general, session and between, and reading stops
    // at the first part that is not a whole int. ICD_60_x_90 therefore gives 60, 0, 0, and the 90
    // does not move up. If the first number is unreadable or too large for an int, there is no
    // policy at all. A general value of 1 also requires the tutorial, and 3600 is still play time
    // while 7200 becomes a calendar start.
    const std::pair<std::string, std::optional<Policy>> rows[] = {
        {"ICD_1_0_30", Policy{1, 0, 30, true, 0}},
        {"ICD_60_120_90", Policy{60, 120, 90, false, 0}},
        {"Spring_ICD_60_120_90_ROFS_net1_net2_ROFE", Policy{60, 120, 90, false, 0}},
        {"ICD_3600", Policy{3600, 0, 0, false, 0}},
        {"ICD_7200", Policy{0, 0, 0, false, 7200}},
        {"ICD_60_x_90", Policy{60, 0, 0, false, 0}},
        {"ICD_60_30", Policy{60, 30, 0, false, 0}},
        {"ICD_+5_-3_7", Policy{5, -3, 7, false, 0}},
        {"ICD_-20", Policy{-20, 0, 0, false, 0}},
        {"ICD_60__90", Policy{60, 0, 0, false, 0}},
        {longName, Policy{5, 6, 7, false, 0}},
        {"Frühling_ICD_5_6_7_ROFS_ñet_ROFE", Policy{5, 6, 7, false, 0}},
        {"ICD__60", std::nullopt},
        {"ICDx_60", std::nullopt},
        {"ICD", std::nullopt},
        {"ICD_", std::nullopt},
        {"ICD_sixty", std::nullopt},
        {"ICD_1.5", std::nullopt},
        {"ICD_99999999999", std::nullopt},
        {"ICD_+-5", std::nullopt},
        {"ICD_٣", std::nullopt},
        {"Spring_Sale", std::nullopt},
        {"icd_60", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : rows) {
        SCOPED_TRACE(name.size() > 80 ? "a very long name" : name);
        const std::optional<ICDData> parsed = AFAttributionSetup::ParseICDData(name, kInstall);
        // This has to be an assertion that ends the test, because the checks below dereference the
        // parsed policy.
        ASSERT_EQ(parsed.has_value(), expected.has_value());
        if (!parsed) {
            continue;
        }
        EXPECT_EQ(parsed->cooldownGeneral, expected->general);
        EXPECT_EQ(parsed->cooldownSession, expected->session);
        EXPECT_EQ(parsed->cooldownBetween, expected->between);
        EXPECT_EQ(parsed->tutorialRequired, expected->tutorial);
        // For ICD_7200 this is the install time plus 7200 seconds in ticks; a policy counted in
        // play time has 0 here.
        EXPECT_EQ(parsed->generalStart,
                  expected->calendarStart ? kInstall + expected->calendarStart * kSecond : 0);
        // The remaining play time starts at the full general cooldown, 60 for ICD_60_30, and at 0
        // when the calendar governs instead.
        EXPECT_EQ(parsed->generalCooldownPlaytimeRemained,
                  static_cast<float>(expected->calendarStart ? 0 : expected->general));
    }
}

TEST(CampaignTest, TheNetworkSectionOfACampaignName) {
    using Networks = std::optional<std::vector<std::string>>;
    const std::string longName = "ROFS_" + std::string(5000, 'n') + "_ROFE";
    // The names between ROFS and ROFE are split at underscores and empty pieces are dropped, so
    // ROFS__a___b_ROFE gives a and b. A section with no names yields no list rather than an empty
    // one. The first ROFE counts as the end, so one that stands before ROFS spoils the name even
    // if another follows.
    const std::pair<std::string, Networks> rows[] = {
        {"ROFS_net1_net2_ROFE", Networks{{"net1", "net2"}}},
        {"Spring_ICD_60_ROFS_net1_ROFE_tail", Networks{{"net1"}}},
        {"ROFS__a___b_ROFE", Networks{{"a", "b"}}},
        {"ROFSnetROFE", Networks{{"net"}}},
        {"ROFS_ñet_网络_ROFE", Networks{{"ñet", "网络"}}},
        {longName, Networks{{std::string(5000, 'n')}}},
        {"ROFS_ROFE", std::nullopt},
        {"ROFS__ROFE", std::nullopt},
        {"ROFSROFE", std::nullopt},
        {"ROFE_net_ROFS", std::nullopt},
        {"x_ROFE_ROFS_net_ROFE", std::nullopt},
        {"net_ROFE", std::nullopt},
        {"ROFS_net", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : rows) {
        SCOPED_TRACE(name.size() > 80 ? "a very long name" : name);
        const ROFData parsed = ROFData::ParseDataFromCampaignName(name);
        EXPECT_EQ(parsed.monetizationNetworks, expected);
    }
}

TEST(CampaignTest, TheNetworkListsTextsAndRule) {
    // A missing list and an empty list mean the same thing: no limit, so every network may report.
    // Once there are names, the match is exact and case-sensitive.
    ROFData none;
    ROFData empty;
    empty.monetizationNetworks = std::vector<std::string>{};
    ROFData two;
    two.monetizationNetworks = std::vector<std::string>{"net1", "net2"};
    EXPECT_EQ(none.GetCampaignString(), "null");
    EXPECT_EQ(empty.GetCampaignString(), "null");
    EXPECT_EQ(two.GetCampaignString(), "ROFS_net1_net2_ROFE");
    EXPECT_EQ(none.ToString(), "ROFData is empty");
    EXPECT_EQ(two.ToString(), "net1,net2");
    EXPECT_TRUE(none.CheckAFRevenueSendConditions("any"));
    EXPECT_TRUE(empty.CheckAFRevenueSendConditions("any"));
    EXPECT_TRUE(two.CheckAFRevenueSendConditions("net2"));
    EXPECT_FALSE(two.CheckAFRevenueSendConditions("Net2"));
    // The round trip goes through JSON text, as a saved value would. An entry that is not text
    // makes the whole list unreadable instead of being skipped.
    EXPECT_EQ(ROFData::FromJson(nlohmann::json::parse(two.ToJson().dump())), two);
    EXPECT_EQ(none.ToJson().dump(), R"({"monetizationNetworks":null})");
    EXPECT_EQ(ROFData::FromJson(nlohmann::json::parse(R"({"monetizationNetworks":[1]})")),
              std::nullopt);
}

// ---- the scrambled form ------------------------------------------------------------------------

TEST(CampaignTest, TheScramblerCyclesItsKeyAndUndoesItself) {
    // Encoding zeros makes the repeating key itself visible: ten bytes under a four-byte key end
    // in 1, 2. The change is made in place, so a second pass with the same key restores the input.
    std::vector<std::uint8_t> zeros(10, 0);
    const std::vector<std::uint8_t> key{1, 2, 3, 4};
    Tarnwick::XOREncryption::Encode(zeros, key);
    EXPECT_EQ(zeros, (std::vector<std::uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2}));
    Tarnwick::XOREncryption::Encode(zeros, key);
    EXPECT_EQ(zeros, std::vector<std::uint8_t>(10, 0));
    // The texts include an empty one and multi-byte characters, which must come back byte for
    // byte.
    for (const std::string text : {"", "x", R"({"a":"Frühling","b":"网络"})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Tarnwick::XOREncryption::Decrypt(Tarnwick::XOREncryption::Encrypt(text, "Tw7q"),
                                                   "Tw7q"),
                  text);
    }
}

// ---- once per install --------------------------------------------------------------------------

constexpr const char* kCampaign =
    R"({"media_source":"partner_net","campaign":"Spring_ICD_60_30_45_ROFS_net1_ROFE"})";

// This reads the store directly and, unlike Stored, does not ask the SDKs to write their buffers
// first, so the test sends the quit before it counts.
std::vector<sdk::events::EventRecord> Named(sdk::events::EventStore& store, const char* name) {
    sdk::events::EventFilter filter;
    filter.names = {name};
    return store.Query(filter);
}

TEST(CampaignTest, TheCampaignReplacesThePolicyOnTheFirstLaunchOnly) {
    // The directory is declared before both worlds and captured by reference, so it outlives them.
    // Both factories open the same files each time, which is what lets the second world continue
    // from the first.
    prefs_test::ScratchDir dir;
    WorldOptions options = WorldOptions().Campaign(kCampaign);
    options.preferences = [&] { return std::make_unique<engine::SqlitePreferences>(dir / "p.db"); };
    options.eventStore = [&] {
        return std::make_unique<sdk::events::SqliteEventStore>(dir / "events.sqlite");
    };
    ICDData applied;
    {
        // The inner scope destroys the first world, and with it its stores, before the second one
        // opens the same files.
        TarnwickWorld first(options);
        first.StartReady();
        ASSERT_TRUE(
            first.RunUntil([&] { return first.attribution->HasSuccessfulConversionData(); }, 3.0));
        applied = first.ads->CurrentICD();
        EXPECT_EQ(applied.cooldownGeneral, 60);
        EXPECT_EQ(applied.cooldownSession, 30);
        EXPECT_EQ(applied.cooldownBetween, 45);
        EXPECT_EQ(AFAttributionSetup::ICD_SAVED(first.h.Rt()), applied);
        const std::optional<ROFData> rof = AFAttributionSetup::ROF_SAVED(first.h.Rt());
        ASSERT_TRUE(rof.has_value());
        EXPECT_EQ(rof->monetizationNetworks, (std::vector<std::string>{"net1"}));
        // Stored as Base64 of the JSON scrambled with the settings' key.
        const std::string stored = first.Prefs().GetString(AFAttributionSetup::AF_ICD_DATA_SAVEKEY);
        // Both sides are parsed before they are compared, so spacing and key order in the stored
        // text do not matter.
        EXPECT_EQ(nlohmann::json::parse(*Tarnwick::XOREncryption::Decrypt(stored, "Tw7q")),
                  nlohmann::json::parse(applied.ToJson().dump()));
        // Ten seconds of play bring the 60-second general cooldown to about 50, which is why the
        // second run must find less than 55 remaining.
        first.h.RunSeconds(10.0);
        first.h.Rt().SendApplicationQuit();
    }
    TarnwickWorld second(options);
    second.StartReady();
    ASSERT_TRUE(
        second.RunUntil([&] { return second.attribution->HasSuccessfulConversionData(); }, 3.0));
    EXPECT_EQ(second.logs.Count(engine::LogLevel::Info, "[Tarnwick] Not first launch"), 1);
    // The first run's policy goes on, less the play time it had; nothing was parsed again.
    EXPECT_EQ(second.ads->CurrentICD().cooldownBetween, 45);
    EXPECT_LT(second.ads->CurrentICD().generalCooldownPlaytimeRemained, 55.0f);
    // The network list is not parsed in this run, so it can only come from what the first run
    // saved.
    EXPECT_TRUE(second.attribution->Setup()->HasSomeROFData());
    second.h.Rt().SendApplicationQuit();
    // The event file holds both runs: one campaign event, from the first launch, and one
    // attribution event for each start.
    EXPECT_EQ(Named(*second.store, "af_campaign").size(), 1u);
    EXPECT_EQ(Named(*second.store, "external_attribution").size(), 2u);
}

TEST(CampaignTest, ACampaignWithoutSectionsLeavesThePolicyAndSaysSo) {
    TarnwickWorld w(WorldOptions().Campaign(R"({"media_source":"m","campaign":"Plain"})"));
    Tarnwick::ICDData scene;
    scene.cooldownBetween = 12;
    // The policy is set before any frame has run, so it stands for what the scene brings. The 12
    // is a value that the plain campaign name could not produce.
    w.ads->m_icd = scene;
    w.StartReady();
    ASSERT_TRUE(w.RunUntil([&] { return w.attribution->HasSuccessfulConversionData(); }, 3.0));
    EXPECT_EQ(w.ads->CurrentICD().cooldownBetween, 12);
    // Nothing is saved either, so the absence of a policy is not stored as if it were one.
    EXPECT_EQ(AFAttributionSetup::ICD_SAVED(w.h.Rt()), std::nullopt);
    const auto events = w.Stored({"af_campaign"});
    ASSERT_EQ(events.size(), 1u);
    // The two missing sections are reported differently: not_set for the policy and null for the
    // network list.
    EXPECT_EQ(events[0].parameters,
              R"({"icd_data":"not_set","media_source":"m","rof_data":"null"})");
}

}  // namespace
}  // namespace tarnwick_test
