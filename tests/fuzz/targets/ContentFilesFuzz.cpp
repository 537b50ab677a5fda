// Every kind of content file the game reads, through the validator (rushline-validate's check).
//
// The input is a file name on its first line and the file's text after it:
//
//   tuning/shell.json
//   { "privacyPolicyUrl": "privacy.html", ... }
//
// The name is one of the game's content files (levels, the level index, the tuning assets, the
// shell settings, the services' settings in sdk/); any other first line makes the whole input
// the text of a file the validator knows only by its members. The file is written to a scratch
// folder laid out like assets/ and validated alone. Rules:
//  - the validator never crashes or lets an exception out, whatever the text;
//  - every problem starts with the file it is in, so a report always names the file;
//  - a level map the validator passes (with the shipped train table) is built into the game
//    scene and plays: its trains are made and run for a few frames.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonReader.h"
#include "engine/headless/Harness.h"
#include "game/economy/EconomyScene.h"
#include "game/metro/GameManager.h"
#include "game/progress/ProgressScene.h"
#include "game/scenes/ContentValidator.h"
#include "game/scenes/LevelMap.h"
#include "game/scenes/SampleScene.h"
#include "game/ui/UiKit.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

const char* const kNames[] = {"levels/levels.json",
                              "levels/harbour.json",
                              "tuning/GameData.json",
                              "tuning/UpgradeStationData.json",
                              "tuning/UpgradeTrainData.json",
                              "tuning/audio_clips.json",
                              "tuning/shell.json",
                              "sdk/ad-network.json",
                              "sdk/consent.json",
                              "sdk/events.json",
                              "sdk/analytics.json",
                              "sdk/attribution.json",
                              "sdk/revenue.json",
                              "sdk/social.json"};

std::filesystem::path& ScratchRoot() {
    static std::filesystem::path root;
    return root;
}

void RemoveScratchRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchRoot(), ignored);
}

/// The shipped train table, which bounds the train levels a map may start with.
const game::UpgradeTrainData& ShippedTrains() {
    static engine::Harness harness;
    static const game::GameContext& context = game::SampleScene::EnsureContext(harness.Rt());
    return context.upgradeTrainData;
}

/// Builds the game scene with `map` as its only level and plays a few frames.
void Play(const game::LevelMap& map) {
    engine::Harness harness;
    harness.Rt().RegisterScene(
        game::SampleScene::kName, [&map](engine::Runtime& rt, engine::Scene&) {
            const game::MetroParts metro = game::SampleScene::BuildWith(rt, {map});
            const game::UiKit kit = game::UiKit::Create(rt);
            game::EconomyScene::Install(kit, metro);
            game::ProgressScene::Install(kit, metro);
        });
    harness.Rt().LoadScene(game::SampleScene::kName);
    harness.RunFrames(3);
    FUZZ_EXPECT(game::GameManager::Instance() != nullptr &&
                    game::GameManager::Instance()->CurrentLevel() != nullptr,
                "a level the validator passes does not start");
}

void PlayWhenValid(const std::filesystem::path& file, std::string_view text) {
    game::LevelMap map;
    try {
        map = game::LevelMap::Read(engine::JsonReader::Parse(text, file.generic_string()));
    } catch (const engine::AssetError&) {
        return;  // not a level map, or a broken one: the validator has said so
    }
    if (game::ContentValidator::CheckLevel(map, &ShippedTrains()).empty() &&
        game::ContentValidator::CheckUniqueLineNames({map}).empty()) {
        Play(map);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rushline-fuzz-XXXXXX").string();
    FUZZ_EXPECT(mkdtemp(pattern.data()) != nullptr, "no scratch folder");
    ScratchRoot() = pattern;
    std::atexit(RemoveScratchRoot);
    for (const char* folder : {"levels", "tuning", "sdk"}) {
        std::filesystem::create_directories(ScratchRoot() / folder);
    }
    ShippedTrains();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view firstLine = input.substr(0, input.find('\n'));
    const bool named =
        std::find(std::begin(kNames), std::end(kNames), firstLine) != std::end(kNames);
    const std::filesystem::path file = ScratchRoot() / (named ? firstLine : "content.json");
    if (named) {
        input.remove_prefix(std::min(input.size(), firstLine.size() + 1));
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(input.data(), static_cast<std::streamsize>(input.size()));

    const std::string prefix = file.generic_string() + ": ";
    for (const std::string& problem : game::ContentValidator::ValidatePaths({file})) {
        FUZZ_EXPECT(problem.starts_with(prefix),
                    "a problem that does not name its file: " + problem);
    }
    PlayWhenValid(file, input);
    std::filesystem::remove(file);
    return 0;
}
