#include "game/scenes/SampleScene.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/world/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/SceneLayout.h"
#include "game/scenes/ContentValidator.h"
#include "game/scenes/LevelBuilder.h"
#include "game/scenes/LevelIndex.h"
#include "game/scenes/MetroTemplates.h"
#include "game/scenes/TuningAssets.h"

namespace game {

void SampleScene::Register(engine::Runtime& rt, Extension extension) {
    rt.RegisterScene(kName, [extension](engine::Runtime& runtime, engine::Scene&) {
        const GameContext& context = EnsureContext(runtime);
        const LevelList levels = LoadLevels(&context.upgradeTrainData);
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
        GameManager* manager = BuildWith(runtime, levels.maps);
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

SampleScene::LevelList SampleScene::LoadLevels(const UpgradeTrainData* trains) {
    LevelList list;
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
        broken(e.File(), {e.what()});
        return list;
    }
    for (const std::string& name : names) {
        const std::string file =
            engine::Assets::DisplayName(std::string(LevelIndex::kFolder) + name + ".json");
        try {
            LevelMap map = LevelMap::Read(engine::Assets::ReadJson(LevelIndex::kFolder + name));
            std::vector<std::string> problems = ContentValidator::CheckLevel(map, trains);
            list.maps.push_back(std::move(map));
            std::vector<std::string> repeated = ContentValidator::CheckUniqueLineNames(list.maps);
            problems.insert(problems.end(), repeated.begin(), repeated.end());
            if (!problems.empty()) {
                list.maps.pop_back();
                broken(file, std::move(problems));
            }
        } catch (const engine::AssetError& e) {
            broken(file, {e.what()});
        }
    }
    return list;
}

void SampleScene::BuildContentError(engine::Runtime& rt, const std::vector<std::string>& files) {
    // Canvas units of the 1080 × 1920 reference screen.
    constexpr float kTextWidth = 920.0f;
    constexpr float kTitleFont = 64.0f;
    constexpr float kBodyFont = 40.0f;
    constexpr engine::Color kBack{0.12f, 0.13f, 0.17f, 1.0f};

    engine::GameObject* canvasObject = rt.CreateObject(kContentErrorCanvas);
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 100;
    engine::GameObject* back = rt.CreateObject("Back", canvasObject);
    back->AddComponent<engine::RectTransform>()->Stretch();
    back->AddComponent<engine::Image>()->color = kBack;  // also keeps taps off the empty map

    const auto text = [&](const char* name, float y, float height, float font,
                          const std::string& value) {
        engine::GameObject* o = rt.CreateObject(name, canvasObject);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->sizeDelta = {kTextWidth, height};
        rect->SetAnchoredPosition({0.0f, y});
        auto* label = o->AddComponent<engine::TextLabel>();
        label->fontSize = font;
        label->text = value;
    };
    std::string body = files.size() == 1 ? "A file of the game cannot be read:\n"
                                         : "Files of the game cannot be read:\n";
    for (const std::string& file : files) {
        body += file + "\n";
    }
    body += "\nReinstalling the game mends it. Your saved progress is kept as it is.";
    text("Title", 260.0f, 100.0f, kTitleFont, "Rushline cannot start");
    text("Message", -40.0f, 480.0f, kBodyFont, body);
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
