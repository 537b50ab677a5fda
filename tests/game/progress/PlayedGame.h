// A game of the shipped levels on the real scene (map, economy, progression), driven through
// the same calls as the screen's buttons, for the tests of saving and loading a played game.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/headless/Harness.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/StationsController.h"
#include "game/economy/UpgradeManager.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"
#include "game/progress/ProgressScene.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/ui/UiKit.h"

namespace progress_test {

using game::EconomyControllers;
using game::EconomyScene;
using game::GameContext;
using game::GameData;
using game::GameManager;
using game::Level;
using game::LineMetro;
using game::MetroParts;
using game::Point;
using game::ProgressScene;
using game::SampleScene;
using game::StationMetro;
using game::StationsController;
using game::TrainMetro;
using game::TutorialProgress;
using game::UiKit;
using game::UpgradeManager;

/// One train as a player sees it: where it was made, the line it runs on, its level.
using Train = std::tuple<std::string, std::string, int>;
/// One station: name, open, level, price, owns trains.
using Station = std::tuple<std::string, bool, int, double, bool>;

struct Picture {
    std::vector<Train> trains;
    std::vector<Station> stations;
};

inline std::string NameOf(const engine::Component& c) {
    return c.GetGameObject().Name();
}

/// A game on `saved` (a restart of another game when it comes from its store) at `levelIndex`.
class PlayedGame {
public:
    PlayedGame(int levelIndex, engine::PreferenceTable saved, std::uint64_t seed)
        : harness(Options(levelIndex, std::move(saved), seed)) {
        TutorialProgress::SetCurrentStep(0);
        SampleScene::Register(harness.Rt(), [](engine::Runtime& rt, const MetroParts& metro) {
            const UiKit kit = UiKit::Create(rt);
            EconomyScene::Install(kit, metro);
            ProgressScene::Install(kit, metro);
        });
        harness.Rt().LoadScene(SampleScene::kName);
        harness.RunFrames(2);
    }
    static engine::HarnessOptions Options(int levelIndex, engine::PreferenceTable saved,
                                          std::uint64_t seed) {
        engine::HarnessOptions o;
        o.randomSeed = seed;
        if (!saved.contains("CurLevelIndex")) {
            saved["CurLevelIndex"] = levelIndex;
        }
        o.savedPreferences = std::move(saved);
        return o;
    }

    Level& CurrentLevel() { return *GameManager::Instance()->CurrentLevel(); }
    GameData& Data() { return GameContext::Of(harness.Rt())->gameData; }
    StationsController& Stations() { return *EconomyControllers::Instance()->StationController(); }
    UpgradeManager& Upgrades() { return *EconomyControllers::Instance()->UpgradeManager(); }

    /// The level's distinct stations, in line order.
    std::vector<StationMetro*> AllStations() {
        std::vector<StationMetro*> out;
        for (LineMetro* line : CurrentLevel().lines) {
            for (Point* p : line->points) {
                StationMetro* s = p->AsStation();
                if (s != nullptr && std::find(out.begin(), out.end(), s) == out.end()) {
                    out.push_back(s);
                }
            }
        }
        return out;
    }

    Picture Look() {
        Picture picture;
        for (StationMetro* s : AllStations()) {
            picture.stations.emplace_back(NameOf(*s), s->IsActive, s->StationLevel(),
                                          s->StationPrice(), s->IsActiveTrain());
            for (const TrainMetro* t : s->Trains()) {
                picture.trains.emplace_back(NameOf(*s), NameOf(*t->Line()), t->TrainLevel());
            }
        }
        std::sort(picture.trains.begin(), picture.trains.end());
        return picture;
    }

    /// Buys up to `count` stations, then spends on seats, passengers and trains: what a player
    /// with money to spare does, through the same calls as the screen's buttons.
    void Play(int count, int round) {
        Data().SetMoney(1e15);
        for (int i = 0; i < count && Stations().NextToBuyStation() != nullptr; ++i) {
            Stations().BuySelectedStation(false);
            harness.RunSeconds(1.0);  // the opening sequence has ended
        }
        while (Data().MetroLevel < 11) {
            Upgrades().UpgradeMetro(false);
        }
        int k = round;
        for (StationMetro* s : AllStations()) {
            if (!s->IsActive) {
                continue;
            }
            ++k;
            if (k % 2 == 0 && !s->IsPassengersMax()) {
                s->UpgradePassengers();
            }
            if (k % 3 != 0) {
                s->BuyTrain();
            }
            if (k % 4 == 0) {
                s->UpgradeTrain();
            }
        }
        harness.RunSeconds(2.0);
        Data().SetMoney(1000.0);
    }

    engine::Harness harness;
};

}  // namespace progress_test
