// CounterGroup — the seat marks of one seat stage, with an optional body behind them.
//
// The body (and every sprite below it) shows the owner's colour: a station's passenger colour
// or a train's level colour. Sorting orders are numbered from a base: body sprites one by one,
// then the marks in steps of two.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/world/SpriteRenderer.h"
#include "game/metro/CounterElement.h"

namespace game {

class CounterGroup : public engine::Component {
public:
    /// Background of the marks; may be absent.
    engine::GameObject* body = nullptr;
    /// Seat marks in display order; at least 12.
    std::vector<CounterElement*> elements;

    /// Numbers and colours the body sprites and the marks from `layerSprite` on; hides all marks.
    void InitializationCounterGroup(engine::Color color, engine::Color cBody, int layerSprite);
    /// Recolours every mark (all at the running sorting value) and hides it.
    void SetElementColor(engine::Color color);
    /// Recolours every active sprite of the body.
    void SetBodyColor(engine::Color color);
    /// Shows marks 0 to max − 1, the passengers on marks 0 to cur − 1, and nothing else.
    void SetElement(int max, int cur);

    /// The running sorting value after the last numbering.
    int LayerSprite() const { return _layerSprite; }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    template <class Visit>
    void ForEachBodySprite(Visit visit);

    int _layerSprite = 0;
    // The counts SetElement last showed, or -1 after the marks were hidden another way. Called
    // every frame with the same counts, it then touches no mark.
    int shownMax_ = -1;
    int shownCur_ = -1;
};

}  // namespace game
