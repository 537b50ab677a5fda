#include "game/scenes/SampleScene.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/world/Camera.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/scenes/ContentValidator.h"
#include "game/scenes/LevelBuilder.h"
#include "game/scenes/LevelIndex.h"
#include "game/scenes/MetroTemplates.h"
#include "game/scenes/SceneLayout.h"
#include "game/scenes/TuningAssets.h"

namespace game {

void SampleScene::Register(engine::Runtime& rt, Extension extension) {
    rt.RegisterScene(kName, [extension](engine::Runtime& runtime, engine::Scene&) {
        const GameContext& context = EnsureContext(runtime);
        GameManager* manager = BuildWith(runtime, LoadLevels(&context.upgradeTrainData));
        if (extension) {
            extension(runtime, *manager);
        }
    });
}

GameContext& SampleScene::EnsureContext(engine::Runtime& rt) {
    if (GameContext* existing = GameContext::Of(rt)) {
        return *existing;
    }
    GameContext& context = rt.EmplaceService<GameContext>();
    for (const std::string& error : TuningAssets::Load(context)) {
        engine::Log::Error(error);
    }
    return context;
}

std::vector<LevelMap> SampleScene::LoadLevels(const UpgradeTrainData* trains) {
    std::vector<LevelMap> maps;
    try {
        for (const std::string& name :
             LevelIndex::Read(engine::Assets::ReadJson(LevelIndex::kAsset))) {
            try {
                LevelMap map = LevelMap::Read(engine::Assets::ReadJson(LevelIndex::kFolder + name));
                std::vector<std::string> problems = ContentValidator::CheckLevel(map, trains);
                maps.push_back(std::move(map));
                std::vector<std::string> names = ContentValidator::CheckUniqueLineNames(maps);
                problems.insert(problems.end(), names.begin(), names.end());
                if (!problems.empty()) {
                    for (const std::string& p : problems) {
                        engine::Log::Error(p);
                    }
                    engine::Log::Error("level \"" + name + "\" is left out of the game");
                    maps.pop_back();
                }
            } catch (const engine::AssetError& e) {
                engine::Log::Error(e.what());
            }
        }
    } catch (const engine::AssetError& e) {
        engine::Log::Error(e.what());
    }
    return maps;
}

GameManager* SampleScene::BuildWith(engine::Runtime& rt, const std::vector<LevelMap>& maps) {
    GameContext& context = EnsureContext(rt);
    const MetroTemplates templates = MetroTemplates::Create(rt);

    engine::GameObject* managerObject = rt.CreateObject("GameManager");
    auto* manager = managerObject->AddComponent<GameManager>();
    manager->gameData = &context.gameData;
    manager->upgradeStationData = &context.upgradeStationData;
    manager->upgradeTrainData = &context.upgradeTrainData;

    engine::GameObject* cameraObject = rt.CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = SceneLayout::kCameraSize;
    camera->backgroundColor = SceneLayout::kBackground;

    engine::GameObject* levelRoot = rt.CreateObject("Levels");
    for (const LevelMap& map : maps) {
        manager->levels.push_back(LevelBuilder::Build(rt, map, templates, levelRoot));
    }
    if (!manager->levels.empty()) {
        // Where the editor leaves the camera: at the start of the level the record points at.
        const int last = static_cast<int>(manager->levels.size()) - 1;
        const int index = std::clamp(context.gameData.curLevelIndex, 0, last);
        cameraObject->GetTransform().SetPosition(
            manager->levels[static_cast<std::size_t>(index)]->camPositionLevel);
    }
    return manager;
}

}  // namespace game
