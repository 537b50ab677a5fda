#include "game/scenes/SampleScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ContentFiles.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/world/Camera.h"
#include "engine/ui/TextLabel.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class SampleSceneTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Assets::SetRoot(std::filesystem::path(RUSHLINE_SOURCE_DIR) / "assets");
    }
    void TearDown() override {
        engine::Assets::SetRoot(std::nullopt);
        engine::Log::SetEnabled(true);
        engine::Log::SetSink({});
    }
    /// The shipped tuning assets and the Harbour map, into `files`.
    static void CopyTuningAndHarbour(test::ContentFiles& files) {
        for (const char* name : {"tuning/GameData.json", "tuning/UpgradeStationData.json",
                                 "tuning/UpgradeTrainData.json", "levels/harbour.json"}) {
            files.CopyShipped(name);
        }
    }
    /// From now on every error line goes to `errors`.
    void CollectErrors() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) {
                errors.emplace_back(line);
            }
        });
    }
    StationMetro* StationNamed(const std::string& name) {
        for (StationMetro* s : rt.FindComponents<StationMetro>(true)) {
            if (s->GetGameObject().Name() == name) {
                return s;
            }
        }
        return nullptr;
    }
    engine::Runtime rt;
    std::vector<std::string> errors;
};

TEST_F(SampleSceneTest, AFreshGameOnTheRealLevelEarnsThePaymentsOfItsTrains) {
    int payments = 0;
    SampleScene::Register(rt, [&](engine::Runtime&, const MetroParts& metro) {
        metro.manager.hooks.playMoney.Connect([&] { ++payments; });
    });
    rt.LoadScene(SampleScene::kName);
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    GameData& data = manager->GameData();
    ASSERT_EQ(manager->levels.size(), 5u);
    EXPECT_EQ(data.Money(), 190);
    EXPECT_EQ(data.costCurrent, 10);
    EXPECT_FLOAT_EQ(data.speedTrainCurrent, 0.5f);

    std::vector<double> gains;
    double last = data.Money();
    auto sub = data.MoneyChanged.Subscribe([&](double money) {
        gains.push_back(money - last);
        last = money;
    });

    rt.Tick(kFrame);  // start-up
    Level* harbour = manager->CurrentLevel();
    ASSERT_NE(harbour, nullptr);
    EXPECT_EQ(harbour->LevelName(), "Harbour");
    EXPECT_TRUE(harbour->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(manager->levels[1]->GetGameObject().ActiveInHierarchy());
    // The first pass of the purchase controller draws the open track.
    for (LineMetro* line : harbour->lines) {
        line->RefreshLine();
    }
    ASSERT_EQ(harbour->lines[0]->lineList.size(), 1u);  // Central - Market

    const auto trains = rt.FindComponents<TrainMetro>();
    ASSERT_EQ(trains.size(), 1u);  // Harbour Red: Central and Market are open
    StationMetro* central = StationNamed("Central");
    StationMetro* market = StationNamed("Market");
    ASSERT_NE(central, nullptr);
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(central->TrainsCount(), 1);
    EXPECT_EQ(central->StationLevel(), 1);  // a big station
    EXPECT_EQ(trains[0]->Line(), harbour->lines[0]);
    EXPECT_EQ(trains[0]->TrainLevel(), 2);  // the map's train start level for Central

    rt.RunFrames(40, kFrame);
    // One train, at Central, on one line: T = 1.
    EXPECT_NEAR(data.MoneyPerSec(), 2.0, 1e-9);

    rt.RunFrames(5 * 60 * 60, kFrame);  // five minutes
    // Seats are 1 at metro level 0: a stop pays 10 at Market, 10 + 10 at Central (level 1).
    const std::set<double> allowed{0.0, 10.0, 20.0};
    double sum = 0;
    int paid = 0;
    for (double g : gains) {
        EXPECT_TRUE(allowed.count(g) == 1) << g;
        sum += g;
        paid += g > 0 ? 1 : 0;
    }
    EXPECT_EQ(static_cast<int>(gains.size()), payments);  // one change of money per payment
    EXPECT_DOUBLE_EQ(data.Money(), 190 + sum);
    // A round trip is 2 × 2 units at 1.0 per second (0.5 and the train level's 100 %) plus two
    // stops of about 1.1 s: some 95 stops in five minutes.
    EXPECT_GT(paid, 70);
    EXPECT_LT(payments, 110);
    EXPECT_GT(data.Money(), 190 + 70 * 10);
    EXPECT_GE(market->CurPassenger(), 0);
}

TEST_F(SampleSceneTest, AReloadKeepsTheRecordAndBuildsTheSceneAgain) {
    SampleScene::Register(rt);
    rt.LoadScene(SampleScene::kName);
    rt.RunFrames(2, kFrame);
    GameData* data = &GameManager::Instance()->GameData();
    data->SetMoney(5000);
    data->curLevelIndex = 1;
    rt.LoadScene(SampleScene::kName);
    rt.RunFrames(2, kFrame);
    GameManager* manager = GameManager::Instance();
    EXPECT_EQ(&manager->GameData(), data);
    EXPECT_EQ(data->Money(), 5000);
    EXPECT_EQ(manager->CurrentLevel()->LevelName(), "Lakeshore");
    EXPECT_EQ(rt.FindComponents<TrainMetro>().size(), 1u);
    auto* camera = rt.FindComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetTransform().Position(), manager->CurrentLevel()->camPositionLevel);
}

TEST_F(SampleSceneTest, ALevelThatCannotBeReadStopsTheGameAndTheScreenNamesIt) {
    test::ContentFiles files;
    CopyTuningAndHarbour(files);
    files.WriteText("levels/levels.json", R"({ "levels": ["broken", "harbour", "missing"] })");
    files.WriteText("levels/broken.json", R"({ "name": "Broken", "lines": 3 })");
    engine::Assets::SetRoot(files.Root());
    CollectErrors();

    bool installed = false;
    SampleScene::Register(rt, [&](engine::Runtime&, const MetroParts&) { installed = true; });
    rt.LoadScene(SampleScene::kName);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("assets/levels/broken.json: camera"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("assets/levels/missing.json"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("cannot start"), std::string::npos) << errors[2];
    // No level is played, and the parts that would load and save the game are not there.
    EXPECT_FALSE(installed);
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->levels.empty());
    rt.RunFrames(60, kFrame);
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    EXPECT_TRUE(rt.FindComponents<TrainMetro>().empty());

    const engine::GameObject* screen = rt.Find(SampleScene::kContentErrorCanvas);
    ASSERT_NE(screen, nullptr);
    std::string shown;
    for (const engine::TextLabel* label : rt.FindComponents<engine::TextLabel>()) {
        shown += label->text + "\n";
    }
    EXPECT_NE(shown.find("Rushline cannot start"), std::string::npos) << shown;
    EXPECT_NE(shown.find("assets/levels/broken.json\nassets/levels/missing.json"),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("harbour"), std::string::npos) << shown;
}

TEST_F(SampleSceneTest, ANumberBeyondADoubleInTheContentIsReportedAtItsField) {
    test::ContentFiles files;
    CopyTuningAndHarbour(files);
    files.WriteText("levels/levels.json", R"({ "levels": ["harbour"] })");
    files.WriteText("tuning/UpgradeStationData.json",
                    R"({ "StationUpgradeMultiplier": [0, 1e400] })");
    engine::Assets::SetRoot(files.Root());
    CollectErrors();

    // A broken tuning table falls back alone: the game still plays its level.
    SampleScene::Register(rt);
    rt.LoadScene(SampleScene::kName);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find("assets/tuning/UpgradeStationData.json: StationUpgradeMultiplier[1]: "
                             "number too large for a double: 1e400"),
              0u)
        << errors[0];
    rt.RunFrames(60, kFrame);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->CurrentLevel()->LevelName(), "Harbour");

    // In a level map it makes the map unreadable, which stops the game naming the file (a level
    // left out would renumber the others under the saved level index).
    files.WriteText("levels/levels.json", R"({ "levels": ["huge", "harbour"] })");
    nlohmann::json huge = test::ValidLevel();
    huge["stations"][1]["x"] = 12345;
    std::string hugeText = huge.dump();
    files.WriteText("levels/huge.json", hugeText.replace(hugeText.find("12345"), 5, "2e999"));
    errors.clear();
    rt.LoadScene(SampleScene::kName);
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0].find("assets/levels/huge.json: stations[1].x: number too large"), 0u)
        << errors[0];
    EXPECT_NE(errors.back().find("cannot start"), std::string::npos) << errors.back();
}

TEST_F(SampleSceneTest, WithoutAnyLevelTheSceneStillStarts) {
    test::ContentFiles files;
    files.WriteText("levels/levels.json", R"({ "levels": [] })");
    engine::Assets::SetRoot(files.Root());
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    SampleScene::Register(rt);
    rt.LoadScene(SampleScene::kName);
    rt.RunFrames(120, kFrame);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->CurrentLevel(), nullptr);
    // No tuning either: the record keeps its construction defaults and the estimate stays finite.
    const double estimate = GameManager::Instance()->GameData().MoneyPerSec();
    EXPECT_TRUE(std::isfinite(estimate));
    EXPECT_GE(estimate, 0.0);
}

}  // namespace
}  // namespace game
