/*
 * Builds the four templates that levels are made from: track segment, plain point, station and
 * train. Each is a small tree of objects whose main component holds pointers to the parts it
 * drives, such as the counter, the skins and the tutorial ring. Station and train share one
 * counter builder, which differs between them in sizes and in the train's body. Parts that are
 * shown only at times, such as skins, seat groups and effects, are left inactive here.
 */
#include "game/scenes/MetroTemplates.h"

#include <string>

#include "engine/ui/TextLabel.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleBurst.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/TapCollider.h"
#include "game/metro/AddMoneyEffect.h"
#include "game/metro/Counter.h"
#include "game/metro/EffectDisable.h"
#include "game/metro/MoneyPopupAnimation.h"
#include "game/metro/PointLine.h"
#include "game/metro/PulseAnimation.h"
#include "game/metro/SceneLayout.h"
#include "game/metro/StationMetro.h"
#include "game/metro/StationSkin.h"
#include "game/metro/TrainMetro.h"

namespace game {
namespace {

using L = SceneLayout;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::SpriteShape;

// Returns the renderer so that callers can go on to set the corner radius or outline. The colour
// stays white unless one is given.
SpriteRenderer* AddSprite(GameObject* o, SpriteShape shape, engine::Vector2 size, int sorting,
                          engine::Color color = engine::Color::White()) {
    auto* s = o->AddComponent<SpriteRenderer>();
    s->shape = shape;
    s->size = size;
    s->sortingOrder = sorting;
    s->color = color;
    return s;
}

// Per seat stage: the empty seat and the passenger on it.
struct MarkLook {
    SpriteShape empty;
    // Size of the empty seat as a share of the full mark: at 0.45 the empty square is a little
    // under half as wide as the passenger drawn over it.
    float emptyScale;
    SpriteShape full;
};
// Indexed by seat stage. A missing row would still compile, filled with zeros, and its empty seats
// would have no size.
constexpr MarkLook kMarkLooks[L::kSeatStages] = {
    {SpriteShape::Ring, 1.0f, SpriteShape::Circle},
    {SpriteShape::Rectangle, 0.45f, SpriteShape::Rectangle},
    {SpriteShape::Triangle, 0.5f, SpriteShape::Triangle},
};

/// 12 marks in two rows of six, the first row on top, centred on the group.
engine::Vector3 MarkPosition(int i, float spacing) {
    // With six columns the x offsets run from -2.5 to 2.5 spacings, and the two rows lie at 0.5
    // and -0.5. Mark 7 is column 1 of row 1, so it lands at -1.5 and -0.5 spacings. The y formula
    // is centred for two rows only; a third would need another offset.
    const int column = i % L::kCounterColumns;
    const int row = i / L::kCounterColumns;
    const float x = (static_cast<float>(column) - (L::kCounterColumns - 1) * 0.5f) * spacing;
    const float y = (0.5f - static_cast<float>(row)) * spacing;
    return {x, y, 0.0f};
}

// Makes a complete group of marks for every seat stage, so a change of stage means showing another
// group, not rebuilding the seats. Group order in counterGroups is the stage number.
Counter* BuildCounter(engine::Runtime& rt, GameObject* parent, bool forTrain) {
    GameObject* root = rt.CreateTemplate("Counter", parent);
    auto* counter = root->AddComponent<Counter>();
    const float spacing = forTrain ? L::kTrainMarkSpacing : L::kStationMarkSpacing;
    const float markSize = forTrain ? L::kTrainMarkSize : L::kStationMarkSize;
    for (int stage = 0; stage < L::kSeatStages; ++stage) {
        GameObject* g = rt.CreateTemplate("Group" + std::to_string(stage), root);
        auto* group = g->AddComponent<CounterGroup>();
        if (forTrain) {
            // The train's body is the background of its seats, in the colour of its level.
            GameObject* body = rt.CreateTemplate("Body", g);
            AddSprite(body, SpriteShape::RoundedRectangle, L::kTrainBodySize, 0)->cornerRadius =
                L::kTrainCorner;
            group->body = body;
        }  // a station's marks stand on their own beside it
        const MarkLook& look = kMarkLooks[stage];
        for (int i = 0; i < L::kCounterMarks; ++i) {
            // The mark object itself draws the empty seat and the passenger is its child. The
            // child takes its place from the mark and can be shown or hidden without touching the
            // empty seat.
            GameObject* mark = rt.CreateTemplate("Seat" + std::to_string(i), g);
            mark->GetTransform().SetLocalPosition(MarkPosition(i, spacing));
            SpriteRenderer* empty = AddSprite(
                mark, look.empty, {markSize * look.emptyScale, markSize * look.emptyScale}, 0);
            empty->outlineWidth = L::kMarkRing;
            auto* element = mark->AddComponent<CounterElement>();
            GameObject* full = rt.CreateTemplate("Full", mark);
            AddSprite(full, look.full, {markSize, markSize}, 0);
            element->fullElement = full;
            // Kept in mark order, so element 0 is the top left seat and the list runs along the
            // top row first.
            group->elements.push_back(element);
        }
        g->SetActive(false);  // InitializationCounter shows the group of the current stage
        counter->counterGroups.push_back(group);
    }
    return counter;
}

GameObject* BuildSegment(engine::Runtime& rt) {
    GameObject* o = rt.CreateTemplate("Segment");
    auto* line = o->AddComponent<engine::LineRenderer>();
    // Equal widths at both ends keep the track from tapering.
    line->startWidth = line->endWidth = L::kSegmentWidth;
    line->sortingOrder = L::kSegmentSorting;
    // Rounded ends fill the notch that square ends would leave where two segments meet at an
    // angle.
    line->roundCaps = true;
    return o;
}

PointLine* BuildPlainPoint(engine::Runtime& rt) {
    GameObject* o = rt.CreateTemplate("PlainPoint");
    AddSprite(o, SpriteShape::Circle, {L::kPlainPointSize, L::kPlainPointSize},
              L::kPlainPointSorting);
    return o->AddComponent<PointLine>();
}

// Builds one look of the station: a coloured outer shape with a fixed inner one on top. The caller
// adds the skins in stage order, so the place in skinsStation is the stage.
StationSkin* BuildSkin(engine::Runtime& rt, GameObject* station, int stage) {
    GameObject* o = rt.CreateTemplate("Skin" + std::to_string(stage), station);
    auto* skin = o->AddComponent<StationSkin>();
    // Each stage is a tenth of the base size larger: 1.0, 1.1 and 1.2 times kStationSize for
    // stages 0, 1 and 2.
    const float outer = L::kStationSize * (1.0f + 0.1f * static_cast<float>(stage));
    const SpriteShape shape = stage == 1 ? SpriteShape::RoundedRectangle : SpriteShape::Circle;
    // spriteColor refers to the outer shape alone, so recolouring through it leaves the inner
    // shape as it is.
    skin->spriteColor = AddSprite(o, shape, {outer, outer}, L::kStationSorting);
    skin->spriteColor->cornerRadius = outer * 0.25f;
    GameObject* inner = rt.CreateTemplate("Inner", o);
    AddSprite(inner, shape, {L::kStationInnerSize, L::kStationInnerSize}, L::kStationSorting + 1,
              L::kStationInner)
        ->cornerRadius = L::kStationInnerSize * 0.25f;
    // LevelBuilder finds this child by the name "Dot" when it sets up the line letters, which are
    // drawn at the same sorting step.
    if (stage == 2) {
        // The last stage marks a grand station with a dark centre.
        GameObject* dot = rt.CreateTemplate("Dot", o);
        AddSprite(dot, SpriteShape::Circle, {0.14f, 0.14f}, L::kStationSorting + 2,
                  {0.2f, 0.2f, 0.22f, 1.0f});
    }
    o->SetActive(false);  // the skin of the current stage is shown by the station
    return skin;
}

GameObject* BuildCoinPopup(engine::Runtime& rt, GameObject* station, AddMoneyEffect*& text) {
    GameObject* o = rt.CreateTemplate("CoinEffect", station);
    o->GetTransform().SetLocalPosition(L::kCoinOffset);
    text = o->AddComponent<AddMoneyEffect>();
    o->AddComponent<EffectDisable>();
    auto* rise = o->AddComponent<MoneyPopupAnimation>();
    // Repeats the local position set above, so the animation's rest position is where the popup
    // was placed. Change both together.
    rise->restPosition = L::kCoinOffset;
    rise->rise = L::kCoinRise;
    rise->seconds = L::kCoinSeconds;
    auto label = [&](const char* name, engine::Color color, int sorting, engine::Vector3 offset) {
        GameObject* l = rt.CreateTemplate(name, o);
        l->GetTransform().SetLocalPosition(offset);
        auto* t = l->AddComponent<engine::TextLabel>();
        t->fontSize = L::kCoinFontSize;
        t->color = color;
        t->sortingOrder = sorting;
        t->size = {3.0f, 0.6f};
        return t;
    };
    // The shadow sorts one step below the number, so the number stays readable where they overlap.
    text->numberShadow = label("Shadow", L::kCoinShadow, L::kCoinSorting, L::kCoinShadowOffset);
    text->number = label("Number", L::kCoinText, L::kCoinSorting + 1, {});
    o->SetActive(false);
    return o;
}

StationMetro* BuildStation(engine::Runtime& rt) {
    GameObject* o = rt.CreateTemplate("Station");
    auto* station = o->AddComponent<StationMetro>();
    auto* tap = o->AddComponent<engine::TapCollider>();
    tap->radius = L::kStationTapRadius;

    // Runs over the same stages as the counter's groups, so every seat stage has both a skin and a
    // set of seats.
    for (int stage = 0; stage < L::kSeatStages; ++stage) {
        station->skinsStation.push_back(BuildSkin(rt, o, stage));
    }
    station->counter = BuildCounter(rt, o, false);
    station->counter->GetTransform().SetLocalPosition(L::kStationCounterOffset);

    GameObject* unlock = rt.CreateTemplate("UnlockEffect", o);
    auto* burst = unlock->AddComponent<engine::ParticleBurst>();
    burst->count = L::kUnlockParticles;
    // One step below the coin popup, so the particles do not cover its text.
    burst->sortingOrder = L::kCoinSorting - 1;
    unlock->SetActive(false);
    station->_unlockEffect = burst;

    AddMoneyEffect* text = nullptr;
    station->coinEffect = BuildCoinPopup(rt, o, text);

    // An empty object that serves only as a position; as a child of the station it follows
    // wherever a copy is placed.
    GameObject* anchor = rt.CreateTemplate("ButtonAnchor", o);
    anchor->GetTransform().SetLocalPosition(L::kButtonAnchorOffset);
    station->targetPosButton = &anchor->GetTransform();

    GameObject* hint = rt.CreateTemplate("TutorialAnim", o);
    // At + 3 the hint ring lies above the skins and above the line letters, which are at + 2.
    SpriteRenderer* ring =
        AddSprite(hint, SpriteShape::Ring, {L::kTutorialRingSize, L::kTutorialRingSize},
                  L::kStationSorting + 3, L::kTutorialRing);
    ring->outlineWidth = 0.08f;
    hint->AddComponent<PulseAnimation>();
    hint->SetActive(false);
    station->tutorialAnim = hint;
    return station;
}

// The train has no sprite of its own: its visible body is part of each seat group in the counter,
// so it changes along with the stage.
TrainMetro* BuildTrain(engine::Runtime& rt) {
    GameObject* o = rt.CreateTemplate("Train");
    auto* train = o->AddComponent<TrainMetro>();
    train->counter = BuildCounter(rt, o, true);
    return train;
}

}  // namespace

// The four templates do not refer to one another, so their order here is free. LevelBuilder copies
// the station and plain point itself and hands the segment to the level and the train to each
// line.
MetroTemplates MetroTemplates::Create(engine::Runtime& rt) {
    MetroTemplates t;
    t.segment = BuildSegment(rt);
    t.plainPoint = BuildPlainPoint(rt);
    t.station = BuildStation(rt);
    t.train = BuildTrain(rt);
    return t;
}

}  // namespace game
