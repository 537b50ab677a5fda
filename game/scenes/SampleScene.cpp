/*
 * Builds the scene in two stages: the level files are read and checked into a LevelList, then
 * BuildWith turns the accepted maps into objects. One problem in the list diverts the build to an
 * empty map with an error screen, and the extension is not called. The tuning is loaded first,
 * because the level checks take the train table and the manager and levels keep pointers into the
 * context. Those pointers outlast a reload, since the context and the colour-blind table are
 * runtime services and not scene objects.
 */
#include "game/scenes/SampleScene.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"
#include "game/metro/ColourBlindLines.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/SceneLayout.h"
#include "game/scenes/ContentValidator.h"
#include "game/scenes/LevelBuilder.h"
#include "game/scenes/LevelIndex.h"
#include "game/scenes/MetroTemplates.h"
#include "game/scenes/TuningAssets.h"
#include "game/ui/Palette.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

/// The train table with the colour-blind body colours, kept for the run beside the tuning it
/// copies.
struct ColourBlindTrainTable {
    // Held by value, so the reference ColourBlindTrains returns points into the service and not at
    // a temporary.
    UpgradeTrainData table;
};

/// The tuning's train table with the body colours of the colour-blind palette.
const UpgradeTrainData& ColourBlindTrains(engine::Runtime& rt, const GameContext& context) {
    const UpgradeTrainData& tuning = context.upgradeTrainData;
    // The copy is made on the first call and returned as it is afterwards, so a later change to
    // the tuning table does not reach it.
    if (const auto* copy = rt.GetService<ColourBlindTrainTable>()) {
        return copy->table;
    }
    std::vector<engine::Color> colours;
    // One palette colour per tuning colour keeps the colour array as long as the original's.
    for (std::size_t level = 0; level < tuning.TrainColor().size(); ++level) {
        colours.push_back(Palette::ColourBlindTrain(level));
    }
    const auto& multipliers = tuning.TrainUpgradeMultiplier();
    const auto& speeds = tuning.SpeedMultiplier();
    return rt
        .EmplaceService<ColourBlindTrainTable>(ColourBlindTrainTable{UpgradeTrainData(
            {multipliers.begin(), multipliers.end()}, colours, {speeds.begin(), speeds.end()})})
        .table;
}

}  // namespace

void SampleScene::Register(engine::Runtime& rt, Extension extension) {
    // The extension is captured by copy because the builder runs later, when Register's own
    // argument is gone.
    rt.RegisterScene(kName, [extension](engine::Runtime& runtime, engine::Scene&) {
        const GameContext& context = EnsureContext(runtime);
        const LevelList levels = LoadLevels(&context.upgradeTrainData);
        // A single broken file is enough to stop here; the maps that did pass are dropped too, as
        // BuildWith gets an empty list.
        if (!levels.problems.empty()) {
            for (const std::string& problem : levels.problems) {
                engine::Log::Error(problem);
            }
            engine::Log::Error(
                "the game cannot start until its level files are mended; the saved game is left "
                "as it is");
            BuildWith(runtime, {});
            BuildContentError(runtime, levels.brokenFiles);
            return;
        }
        const MetroParts metro = BuildWith(runtime, levels.maps);
        if (extension) {
            extension(runtime, metro);
        }
    });
}

GameContext& SampleScene::EnsureContext(engine::Runtime& rt) {
    // A reload returns here with the record as play has left it; loading again would write the
    // asset values over it.
    if (GameContext* existing = GameContext::Of(rt)) {
        return *existing;
    }
    GameContext& context = rt.EmplaceService<GameContext>();
    // Tuning errors are only logged and the build goes on, unlike the level problems, which stop
    // it.
    for (const std::string& error : TuningAssets::Load(context)) {
        engine::Log::Error(error);
    }
    return context;
}

SampleScene::LevelList SampleScene::LoadLevels(const UpgradeTrainData* trains) {
    LevelList list;
    // Keeps all the messages but lists a file once: three problems in one level add three entries
    // to problems and one to brokenFiles.
    const auto broken = [&list](const std::string& file, std::vector<std::string> problems) {
        list.problems.insert(list.problems.end(), problems.begin(), problems.end());
        if (std::find(list.brokenFiles.begin(), list.brokenFiles.end(), file) ==
            list.brokenFiles.end()) {
            list.brokenFiles.push_back(file);
        }
    };
    std::vector<std::string> names;
    try {
        names = LevelIndex::Read(engine::Assets::ReadJson(LevelIndex::kAsset));
    } catch (const engine::AssetError& e) {
        // Without the index no level name is known, so the list goes back with this one problem
        // and no maps.
        broken(e.File(), {e.what()});
        return list;
    }
    for (const std::string& name : names) {
        const std::string file =
            engine::Assets::DisplayName(std::string(LevelIndex::kFolder) + name + ".json");
        try {
            LevelMap map = LevelMap::Read(engine::Assets::ReadJson(LevelIndex::kFolder + name));
            std::vector<std::string> problems = ContentValidator::CheckLevel(map, trains);
            // The map joins the list before the name check so that it is compared with the maps
            // accepted so far. Those have already passed together, so a repeated name found now
            // comes from the new map, and only that one is taken off again.
            list.maps.push_back(std::move(map));
            std::vector<std::string> repeated = ContentValidator::CheckUniqueLineNames(list.maps);
            problems.insert(problems.end(), repeated.begin(), repeated.end());
            if (!problems.empty()) {
                list.maps.pop_back();
                broken(file, std::move(problems));
            }
        } catch (const engine::AssetError& e) {
            // ReadJson and Read throw before the push_back, so there is no map to take off. The
            // loop goes on, and later files are still checked in the same run.
            broken(file, {e.what()});
        }
    }
    return list;
}

void SampleScene::BuildContentError(engine::Runtime& rt, const std::vector<std::string>& files) {
    using L = ScreenLayout::ContentError;
    const UiKit kit = UiKit::Create(rt);
    engine::GameObject& canvas =
        kit.Canvas(kContentErrorCanvas, ScreenLayout::Sorting::kContentError).GetGameObject();
    UiKit::Fill(kit.Stretched("Back", canvas),
                Palette::kErrorScreen);  // also keeps taps off the empty map

    std::string body = files.size() == 1 ? "A file of the game cannot be read:\n"
                                         : "Files of the game cannot be read:\n";
    for (const std::string& file : files) {
        body += file + "\n";
    }
    body += "\nReinstalling the game mends it. Your saved progress is kept as it is.";
    kit.Text("Title", canvas, L::kTitle, {.font = L::kTitleFont}, "Rushline cannot start");
    kit.Text("Message", canvas, L::kMessage, {.font = L::kMessageFont}, body);
}

// The templates must exist before the level loop, because LevelBuilder works from them. An empty
// list of maps is allowed and gives a manager without levels and a camera at its default position.
MetroParts SampleScene::BuildWith(engine::Runtime& rt, const std::vector<LevelMap>& maps) {
    GameContext& context = EnsureContext(rt);
    const MetroTemplates templates = MetroTemplates::Create(rt);

    engine::GameObject* managerObject = rt.CreateObject("GameManager");
    auto* manager = managerObject->AddComponent<GameManager>();
    manager->gameData = &context.gameData;
    manager->upgradeStationData = &context.upgradeStationData;
    manager->upgradeTrainData = &context.upgradeTrainData;

    engine::GameObject* cameraObject = rt.CreateObject(kCamera);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = SceneLayout::kCameraSize;
    camera->backgroundColor = SceneLayout::kBackground;

    engine::GameObject* levelRoot = rt.CreateObject("Levels");
    for (const LevelMap& map : maps) {
        Level* level = LevelBuilder::Build(rt, map, templates, levelRoot);
        // Relies on LevelBuilder having put a ColourBlindLines on the level.
        auto* look = level->GetComponent<ColourBlindLines>();
        look->mapTrains = &context.upgradeTrainData;
        look->safeTrains = &ColourBlindTrains(rt, context);
        // Levels keep the order of the maps, which is what lets curLevelIndex count into this
        // list.
        manager->levels.push_back(level);
    }
    // With no levels, last would be -1, and std::clamp needs an upper bound that is not below the
    // lower one.
    if (!manager->levels.empty()) {
        // Where the editor leaves the camera: at the start of the level the record points at.
        const int last = static_cast<int>(manager->levels.size()) - 1;
        // With 3 levels last is 2, so a record at 5 starts at level 2 and one at -1 at level 0.
        const int index = std::clamp(context.gameData.curLevelIndex, 0, last);
        cameraObject->GetTransform().SetPosition(
            manager->levels[static_cast<std::size_t>(index)]->camPositionLevel);
    }
    return {*manager, *camera};
}

}  // namespace game
