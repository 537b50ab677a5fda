/*
 * Repaints a built level in one of two looks by walking its lines and what hangs on them. Start
 * applies a look only when the option is on, and the subscription held between OnEnable and
 * OnDisable applies either look on a change. Apply matches colours to lines by index, switches
 * letters and their covers in opposite directions, and handles the trains last.
 */
#include "game/metro/ColourBlindLines.h"

#include "engine/core/GameObject.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/SpriteRenderer.h"
#include "game/common/AccessOptions.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/PointLine.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"

namespace game {
namespace {

void Recolour(LineMetro& line, engine::Color colour) {
    line.lineColor = colour;
    for (engine::LineRenderer* segment : line.lineList) {
        segment->startColor = colour;
        segment->endColor = colour;
    }
    // A point that is not a station is taken to be a PointLine; the static_cast depends on there
    // being no third kind.
    for (Point* p : line.points) {
        if (StationMetro* station = p->AsStation()) {
            if (station->Line != nullptr) {
                station->RefreshSkin();  // its own line decides (open or on offer)
            }
        } else if (engine::SpriteRenderer* sprite = static_cast<PointLine*>(p)->SpriteRenderer()) {
            sprite->color = colour;
        }
    }
}

}  // namespace

void ColourBlindLines::Start() {
    if (AccessOptions::Of(GetRuntime()).ColourBlindLines()) {
        Apply(true);  // off, the level stays exactly as built
    }
}

void ColourBlindLines::OnEnable() {
    AccessOptions& options = AccessOptions::Of(GetRuntime());
    // The handler captures this component, so OnDisable has to drop the subscription.
    changed_ = options.changed.Subscribe([this, &options] { Apply(options.ColourBlindLines()); });
}

void ColourBlindLines::OnDisable() {
    changed_.Reset();
}

void ColourBlindLines::Apply(bool on) {
    const Level* level = GetComponent<Level>();
    if (level == nullptr) {
        return;
    }
    const std::vector<engine::Color>& colours = on ? safeColours : mapColours;
    const std::vector<LineMetro*>& lines = level->LinesMetro();
    for (std::size_t i = 0; i < lines.size() && i < colours.size(); ++i) {
        Recolour(*lines[i], colours[i]);
    }
    for (const engine::Ref<engine::GameObject>& letter : letters) {
        if (engine::GameObject* o = letter.Get()) {
            o->SetActive(on);
        }
    }
    for (const engine::Ref<engine::GameObject>& covered : underLetters) {
        if (engine::GameObject* o = covered.Get()) {
            o->SetActive(!on);
        }
    }
    GameManager* manager =
        level->gameManager != nullptr ? level->gameManager : GameManager::Instance();
    const UpgradeTrainData* trains = on ? safeTrains : mapTrains;
    if (manager == nullptr || trains == nullptr || manager->upgradeTrainData == trains) {
        return;
    }
    // The table goes in before the loop, so that setting each train's unchanged level again paints
    // it from the new colours.
    manager->upgradeTrainData = trains;
    for (LineMetro* line : lines) {
        for (Point* p : line->points) {
            if (StationMetro* station = p->AsStation()) {
                for (TrainMetro* train : station->Trains()) {
                    train->SetTrainLevel(train->TrainLevel());  // repaints the body
                }
            }
        }
    }
}

}  // namespace game
