// The analytics catalogue as a table: a session of a player on a campaign install (the game
// started, a station bought, a rewarded ad watched, an interstitial that failed to display, the
// banner, a minute of play, the rate-us answer), then every event read back from the real event
// store with its source, its parameters exactly as sent and its flush flag.
#include <gtest/gtest.h>

#include "game/analytics/AnalyticSystem.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "tests/game/ads/TarnwickWorld.h"
#include "tests/game/metro/MetroWorld.h"

namespace tarnwick_test {
namespace {

using Tarnwick::EAdType;

// Without a network list, so every impression reports its revenue to the attribution service
// (the list's own events are in AttributionRevenueTest).
constexpr const char* kCampaign =
    R"({"media_source":"test_network","campaign":"Spring_ICD_60_30_45"})";

/// The ad side and a small game scene in one runtime; the level is resumed with three stations
/// open (one beyond the two it starts with).
struct GameSession : TarnwickWorld {
    // Three of the five stations are starred, so the level resumes with A, B and C open and
    // `Station(3)`, which is D, is the first one left to buy.
    explicit GameSession(WorldOptions options) : TarnwickWorld(std::move(options)) {
        // The context holds its game data and both upgrade tables before the scene is built in the
        // same runtime.
        engine::Runtime& rt = h.Rt();
        auto& context = rt.EmplaceService<game::GameContext>();
        game::test::FillFreshValues(context.gameData);
        context.upgradeStationData = game::test::StationTable();
        context.upgradeTrainData = game::test::TrainTable();
        manager =
            &game::SampleScene::BuildWith(rt, {game::test::MakeLevel({"A* B* C* D E"})}).manager;
        // The hook is connected here, before `StartReady()` runs the game, because a level start
        // raised with no handler connected would leave no `level_start` event to find.
        manager->hooks.trackLevelStarted.Connect(&game::AnalyticSystem::TrackLevelStarted);
    }
    // The log switch is static and would outlast this session, so it is turned on again for the
    // tests that run after it in the same process.
    ~GameSession() { engine::Log::SetEnabled(true); }

    // Counts from 0 along the first line of the current level. Nothing is checked, so a level must
    // be loaded and the point at `i` must be a station.
    game::StationMetro& Station(std::size_t i) {
        return *manager->CurrentLevel()->lines[0]->points[i]->AsStation();
    }

    game::GameManager* manager = nullptr;
};

// One expected event. The parameters are compared as text, so key order and spacing count: the
// level events have a space after each comma, the ad events have none.
struct Row {
    std::string source;
    std::string name;
    std::string parameters;
    bool flushed;
};

// Dumping through JSON adds the quotes and escapes, so a network name containing a quote still
// gives valid expected text.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump();
}

// Gives the number in JSON spelling, where 2.0 stays `2.0`; the revenue in an event has to match
// it digit for digit.
std::string Number(double value) {
    return nlohmann::json(value).dump();
}

// Plays the session step by step, gathers the values known only at run time (level, networks,
// revenue, play time ranges), builds the expected rows from them and matches these against the
// store.
TEST(EventCatalogueTest, EveryEventOfASessionIsStoredAsSent) {
    GameSession w(WorldOptions().Campaign(kCampaign).Ads(
        "interstitial.displayFailures=1,rewarded.duration=2"));
    // Both watchers are in place before the session starts, so no impression or display error can
    // come too early to be seen.
    std::vector<adnet::ImpressionData> impressions;
    engine::Subscription watchImpressions = w.network->impressionDataReady.Subscribe(
        [&](const adnet::ImpressionData& d) { impressions.push_back(d); });
    std::string failedNetwork;
    engine::Subscription watchErrors = AdsManager::e_onAdDisplayError.Subscribe(
        [&](const adnet::AdInfo* info, const adnet::AdError*, EAdType, const std::string&) {
            // Copied into a local string, because the expected row is built long after this
            // callback has returned.
            failedNetwork = info->networkName;
        });
    w.StartReady();
    const int level = w.manager->CurrentLevelIndex();

    // A station bought: open, then reported, as the purchase does.
    w.Station(3).ActivationStart(100.0);
    // The count is read when the event is tracked, so this must follow the activation: three open
    // stations less the two given gave "1" at the level start, and four now give "2".
    game::AnalyticSystem::TrackStationOpened();

    // The range is taken inside the callback because the bucket moves with the clock; read after
    // the long wait below, it could differ from the one sent with `rewarded_1`.
    std::string rewardedRange;
    engine::GameObject* button = w.h.Rt().CreateObject("RewardButton");
    ASSERT_EQ(AdsManager::ShowRewarded(
                  button, [&](bool) { rewardedRange = w.playtime->GetRangeString(); }, "revive"),
              Code::OK);
    // `Code::OK` says only that the show was accepted; the end of the ad is known from its
    // callback.
    ASSERT_TRUE(w.RunUntil([&] { return !rewardedRange.empty(); }, 5.0));  // watched to the end
    w.CloseCard();
    // Beyond 61 seconds the marks at 5, 15 and 60 have passed and the next, at 180, is still far
    // off, which gives exactly the three `playtime` rows.
    ASSERT_TRUE(w.RunUntil([&] { return w.playtime->TotalPlaytimeSec() > 61.0; }, 70.0));
    std::string interRange;
    // The display fails, yet the call answers OK and the callback still comes. The attempt
    // therefore leaves `video_ads_watch`, `ad_display_error` and also `inter_1`.
    ASSERT_EQ(AdsManager::ShowInterForced(
                  button, [&](bool) { interRange = w.playtime->GetRangeString(); }, "upgrade"),
              Code::OK);
    ASSERT_TRUE(w.RunUntil([&] { return !interRange.empty(); }, 2.0));

    game::AnalyticSystem::TrackLevelFinished();
    // The two ways to answer: `true` is stored as a result of 5, and the direct call stores its
    // own number, 0. The table expects them in this order.
    game::AnalyticSystem::OnRateUs(w.h.Rt(), true);
    TarnwickAnalytics::AnalyticsManager::RateUs(0);
    TarnwickAnalytics::AnalyticsManager::ABTestInitAttributes("B");
    w.h.RunFrames(2);

    const adnet::ImpressionData* rewarded = nullptr;
    for (const auto& impression : impressions) {
        if (impression.adFormat == "rewarded") {
            // Points into `impressions`, so nothing may be appended to that vector while the
            // pointer is in use; no more frames are run from here on.
            rewarded = &impression;
        }
    }
    // The table below dereferences the impression, so the test has to stop here if there is none.
    ASSERT_NE(rewarded, nullptr);
    ASSERT_FALSE(failedNetwork.empty());
    // Left open after `"result":` so that each row adds its own value and the closing brace, as in
    // `"watched"}`.
    const std::string attributes =
        R"("ad_type":"rewarded","placement":"revive","connection":true,"result":)";
    const std::string levelText = std::to_string(level);
    // Order matters only among rows with the same source and name, such as the three `playtime`
    // marks; `level_finish` can stand near the top although it is tracked late. In `af_campaign`,
    // `icd_data` is the tail of the campaign name: `Spring_ICD_60_30_45` gives `ICD_60_30_45`.
    const Row rows[] = {
        {"analytics", "level_start",
         R"({"level_number":")" + levelText +
             R"(", "game_mode":"Normal", "level_loop":"main", "station_count":"1"})",
         true},
        {"analytics", "Open_station",
         R"({"level_number":")" + levelText +
             R"(", "game_mode":"Normal", "level_loop":"main", "station_count":"2"})",
         false},
        {"analytics", "level_finish",
         R"({"level_number":")" + levelText +
             R"(", "game_mode":"Normal", "level_loop":"main", "level_count":"0"})",
         true},
        {"analytics", "RushlineAdNetworkInit", R"({"init_success":null})", false},
        {"analytics", "af_campaign",
         R"({"icd_data":"ICD_60_30_45","media_source":"test_network","rof_data":"null"})", false},
        {"analytics", "video_ads_available", "{" + attributes + R"("available"})", false},
        {"analytics", "video_ads_started", "{" + attributes + R"("available"})", false},
        {"analytics", "video_ads_watch", "{" + attributes + R"("watched"})", false},
        {"analytics", "rewarded_1",
         R"({"playtime_range":")" + rewardedRange + R"(","internet":true})", false},
        {"analytics", "video_ads_watch",
         R"({"ad_type":"interstitial","placement":"upgrade","connection":true,"result":"available"})",
         false},
        {"analytics", "ad_display_error",
         R"({"network":)" + Quoted(failedNetwork) +
             R"(,"error_message":"the creative could not be shown","error_code":"9","placement":"upgrade"})",
         false},
        {"analytics", "inter_1", R"({"playtime_range":")" + interRange + R"(","internet":true})",
         false},
        {"analytics", "banner_shown", "{}", false},
        {"analytics", "playtime", R"({"time":5})", false},
        {"analytics", "playtime", R"({"time":15})", false},
        {"analytics", "playtime", R"({"time":60})", true},
        {"analytics", "rate_us", R"({"rate_result":5})", false},
        {"analytics", "rate_us", R"({"rate_result":0})", false},
        {"analytics", "user_profile", R"({"ab_test_group":"B"})", true},
        {"attribution", "ad_revenue",
         R"({"monetization_network":)" + Quoted(rewarded->adNetwork) +
             R"(,"mediation_network":"rushline_ad_network","currency":"USD","revenue":)" +
             Number(*rewarded->revenue) +
             R"(,"custom_AdUnitIdentifier":"rushline-rewarded","ad_type":"rewarded"})",
         false},
        {"revenue", "ad_impression",
         R"({"ad_platform":"RushlineAdNetwork","ad_source":)" + Quoted(rewarded->adNetwork) +
             R"(,"ad_unit_name":"Rewarded","ad_format":"rewarded","value":)" +
             Number(*rewarded->revenue) + R"(,"currency":"USD"})",
         false},
        {"social", "app_activate", R"({"advertiser_tracking":false})", false},
    };
    // A working list that shrinks as rows are matched. Events the table does not name simply stay
    // in it.
    std::vector<sdk::events::EventRecord> stored = w.Stored();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source + " " + row.name + " " + row.parameters);
        // Each row takes the stored event it matches out of the list.
        const auto match = std::find_if(stored.begin(), stored.end(), [&](const auto& record) {
            return record.source == row.source && record.name == row.name &&
                   record.parameters == row.parameters;
        });
        // Must stop the test, because the iterator is dereferenced and erased below.
        ASSERT_NE(match, stored.end());
        EXPECT_EQ(match->flushed, row.flushed);
        // Names the table lists more than once must come in the table's order.
        const bool repeated = std::count_if(std::begin(rows), std::end(rows), [&](const Row& r) {
                                  return r.source == row.source && r.name == row.name;
                              }) > 1;
        // The search ends at `match`, so it returns `match` itself when no event of that name
        // comes earlier. Had the 15 second mark been stored before the 5 second one, the row for 5
        // would find the 15 here and fail.
        const auto earlierSame = std::find_if(stored.begin(), match, [&](const auto& record) {
            return record.source == row.source && record.name == row.name;
        });
        if (repeated) {
            EXPECT_EQ(earlierSame, match) << "out of order";
        }
        // Removing the match keeps it from being found as an earlier event of the same name when
        // the next row is checked.
        stored.erase(match);
    }
    // The per-network revenue event must be absent, since the campaign names no networks.
    EXPECT_TRUE(w.Stored({"ad_revenue_custom_" + rewarded->adNetwork}).empty());
    const auto attribution = w.Stored({"external_attribution"});
    ASSERT_EQ(attribution.size(), 1u);
    // Only the start is compared; whatever the service adds after the media source is left open.
    EXPECT_TRUE(attribution[0].parameters.starts_with(
        R"({"source":"attribution","data":{"status":"non_organic","media_source":"test_network")"));
}

}  // namespace
}  // namespace tarnwick_test
