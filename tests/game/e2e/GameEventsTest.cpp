// The analytics catalogue as a player triggers it in the real game, read back from the event
// store: the level start, a station bought, play-time marks, an interstitial asked for by the
// stations opened after the fifth, the rate-us answer, the level finished — and nothing over the
// win popup. Then: a store that refuses every write never stops the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/progress/AdminPanel.h"
#include "tests/game/e2e/LoadingWorld.h"

namespace loadingtest {
namespace {

const std::string kPopups = "ShellCanvas/Popups/";
const std::string kAdmin = "AdminPanel/Content/";
const std::string kBuy = "MapCanvas/BuyStationButton/Button";

/// The first stored event of that name, or an empty record.
sdk::events::EventRecord First(LoadingWorld& run, const std::string& name) {
    const std::vector<sdk::events::EventRecord> found = run.Stored({name});
    return found.empty() ? sdk::events::EventRecord{} : found.front();
}

void OpenTuningPanel(LoadingWorld& run) {
    for (int i = 0; i < game::AdminPanel::kOpenTaps; ++i) {
        ASSERT_TRUE(run.w.h.TapObject("HudCanvas/Header/LevelName"));
    }
    ASSERT_TRUE(run.OnScreen("AdminPanel/Content"));
}

TEST(GameEventsTest, TheCatalogueAsAPlayerTriggersIt) {
    // An install from a campaign whose interstitials have no cooldowns.
    // The tuning panel opens the stations that would take an hour of play to afford.
    RunOptions options =
        RunOptions().Campaign(R"({"media_source":"spring_ads","campaign":"Spring_ICD_0_0_0"})");
    options.tuningPanel = true;
    LoadingWorld run(options);
    run.ConsentAndPlay();
    const game::GameData& data = game::GameContext::Of(run.Rt())->gameData;

    ASSERT_TRUE(run.w.h.TapObject(kBuy));  // 190 in hand, the first station costs 100
    run.w.h.RunSeconds(15.0);              // the opening, and the first play-time marks

    // The stations opened after the fifth ask for an interstitial: it shows, and is closed.
    OpenTuningPanel(run);
    ASSERT_TRUE(run.w.h.TypeInto(kAdmin + "addMoney", "1000000000"));
    ASSERT_TRUE(run.w.h.TapObject(kAdmin + "AddMoney"));  // closes the panel
    OpenTuningPanel(run);
    ASSERT_TRUE(run.w.h.TapObject(kAdmin + "OpenAllButOne"));
    ASSERT_TRUE(run.w.h.TapObject(kAdmin + "Close"));
    ASSERT_TRUE(run.RunUntil([&] { return run.Network()->IsFullScreenAdShowing(); }, 10.0))
        << "no interstitial during play";
    run.Answer(kAdClose);

    // The store's rating offer comes after three minutes of play; the player likes the game.
    ASSERT_TRUE(run.RunUntil([&] { return run.OnScreen(kPopups + "RateUsPopup"); }, 200.0));
    ASSERT_TRUE(run.w.h.TapObject(kPopups + "RateUsPopup/Panel/Excellent"));

    // The last station: the win popup, and no advertisement over it.
    ASSERT_TRUE(run.RunUntil([&] { return run.OnScreen(kBuy); }, 10.0));
    run.w.h.RunSeconds(2.0);  // the camera moves to the last station
    ASSERT_TRUE(run.w.h.TapObject(kBuy));
    ASSERT_TRUE(run.RunUntil([&] { return run.OnScreen(kPopups + "WinPopup"); }, 10.0));
    EXPECT_GT(data.openedStationsCount, 5);
    run.w.h.RunSeconds(5.0);
    EXPECT_FALSE(run.Network()->IsFullScreenAdShowing()) << "an ad over the win popup";

    struct Row {
        const char* name;
        const char* parameters;
        bool flushed;
    };
    const Row rows[] = {
        {"level_start",
         R"({"level_number":"0", "game_mode":"Normal", "level_loop":"main", "station_count":"0"})",
         true},
        // Counted when sent: the station just bought is in it.
        {"Open_station",
         R"({"level_number":"0", "game_mode":"Normal", "level_loop":"main", "station_count":"1"})",
         false},
        {"playtime", R"({"time":5})", false},
        {"af_campaign", nullptr, false},
        {"video_ads_available",
         R"({"ad_type":"interstitial","placement":"open_station","connection":true,"result":"available"})",
         false},
        {"video_ads_started",
         R"({"ad_type":"interstitial","placement":"open_station","connection":true,"result":"available"})",
         false},
        {"video_ads_watch",
         R"({"ad_type":"interstitial","placement":"open_station","connection":true,"result":"available"})",
         false},
        {"inter_1", nullptr, false},
        {"banner_shown", "{}", false},
        {"rate_us", R"({"rate_result":5})", false},
        {"level_finish",
         R"({"level_number":"0", "game_mode":"Normal", "level_loop":"main", "level_count":"0"})",
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const sdk::events::EventRecord record = First(run, row.name);
        ASSERT_EQ(record.name, row.name) << "not in the store";
        EXPECT_EQ(record.source, "analytics");
        if (row.parameters != nullptr) {
            EXPECT_EQ(record.parameters, row.parameters);
        }
        EXPECT_EQ(record.flushed, row.flushed);
    }
    EXPECT_NE(First(run, "af_campaign").parameters.find(R"("icd_data":"ICD_0_0_0")"),
              std::string::npos);
    EXPECT_NE(First(run, "inter_1").parameters.find(R"("internet":true)"), std::string::npos);
    const std::vector<sdk::events::EventRecord> marks = run.Stored({"playtime"});
    ASSERT_GE(marks.size(), 3u);
    EXPECT_EQ(marks[1].parameters, R"({"time":15})");
    EXPECT_EQ(marks[2].parameters, R"({"time":60})");
    EXPECT_TRUE(marks[2].flushed);
}

/// The events that went to the collector, one JSON line each, in the order sent.
std::vector<std::string> SentLines(LoadingWorld& run) {
    std::vector<std::string> lines;
    for (const auto& post : run.w.platform->PostRequestsSent()) {
        std::istringstream body(post.body);
        for (std::string line; std::getline(body, line);) {
            lines.push_back(line);
        }
    }
    return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST(GameEventsTest, EventsLeaveTheDeviceOnlyForACollectorAndWithConsent) {
    const std::string kCollector = "http://127.0.0.1:8765/events";
    struct Row {
        const char* what;
        const char* collector;
        const char* answer;
        bool sent;
    };
    const Row rows[] = {
        {"a collector and consent", kCollector.c_str(), kConsent, true},
        {"a collector, consent refused", kCollector.c_str(), kDecline, false},
        {"consent, no collector", "", kConsent, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RunOptions options;
        options.collector = row.collector;
        LoadingWorld run(options);
        run.Answer(row.answer);
        ASSERT_TRUE(run.RunUntil([&] { return run.InGame(); }, 2.0));
        run.w.h.RunSeconds(15.0);
        run.Rt().SendApplicationPause(true);  // what is queued goes at once
        run.w.h.RunFrames(5);
        run.Rt().SendApplicationPause(false);
        const std::vector<std::string> sent = SentLines(run);
        EXPECT_EQ(!sent.empty(), row.sent);
        if (row.sent) {
            EXPECT_TRUE(Holds(sent, R"("name":"level_start")"));
            EXPECT_EQ(run.w.platform->PostRequestsSent().front().url, kCollector);
        }
    }
}

TEST(GameEventsTest, ConsentWithdrawnInThePrivacySettingsStopsTheSending) {
    RunOptions options;
    options.collector = "http://127.0.0.1:8765/events";
    LoadingWorld run(options);
    run.ConsentAndPlay();
    run.Rt().SendApplicationPause(true);
    run.w.h.RunFrames(5);
    run.Rt().SendApplicationPause(false);
    const std::size_t before = SentLines(run).size();
    ASSERT_GT(before, 0u);

    ASSERT_TRUE(run.w.h.TapObject("ShellCanvas/SafeArea/SettingsButton"));
    run.Answer(kPopups + "SettingsPopup/Panel/Rows/PrivacySettings");
    run.Answer(kDecline);
    run.w.h.RunSeconds(1.0);
    EXPECT_FALSE(run.Network()->HasUserConsent());
    ASSERT_TRUE(run.w.h.TapObject(kPopups + "SettingsPopup/Panel/Close"));
    run.w.h.RunSeconds(1.0);

    ASSERT_TRUE(run.w.h.TapObject(kBuy));  // an event that must stay on the device
    run.w.h.RunSeconds(20.0);
    run.Rt().SendApplicationPause(true);
    run.w.h.RunFrames(5);
    EXPECT_EQ(SentLines(run).size(), before) << "events left after consent was withdrawn";
    EXPECT_FALSE(run.Stored({"Open_station"}).empty()) << "the local log still keeps them";
}

/// A store that refuses every write, as a full disk does.
class RefusingStore final : public sdk::events::EventStore {
public:
    sdk::events::AppendOutcome Append(std::vector<sdk::events::EventRecord>&) override {
        ++refused;
        return {sdk::events::AppendOutcome::Kind::Full, "no room left"};
    }
    std::vector<sdk::events::EventRecord> Query(const sdk::events::EventFilter&) const override {
        return {};
    }
    std::optional<std::string> Marker(std::string_view) const override { return std::nullopt; }
    bool SetMarker(std::string_view, std::string_view) override { return false; }
    std::string Describe() const override { return "a full event store"; }
    int refused = 0;
};

TEST(GameEventsTest, AnEventStoreThatRefusesEveryWriteNeverStopsThePlay) {
    RefusingStore* refusing = nullptr;
    RunOptions options;
    options.eventStore = [&] {
        auto store = std::make_unique<RefusingStore>();
        refusing = store.get();
        return store;
    };
    LoadingWorld run(options);
    run.ConsentAndPlay();
    const game::GameData& data = game::GameContext::Of(run.Rt())->gameData;
    const double money = data.Money();
    ASSERT_TRUE(run.w.h.TapObject(kBuy));
    run.w.h.RunSeconds(30.0);
    run.Rt().SendApplicationPause(true);  // every SDK writes what it holds
    run.Rt().SendApplicationPause(false);
    EXPECT_EQ(data.openedStationsCount, 1);
    EXPECT_GT(data.Money(), money - 100.0) << "the trains stopped earning";
    ASSERT_NE(refusing, nullptr);
    EXPECT_GT(refusing->refused, 0);
    EXPECT_GT(run.sdks.log->UnwrittenCount(), 0u);
}

}  // namespace
}  // namespace loadingtest
