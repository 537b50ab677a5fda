// CounterElement — one seat mark of a counter: its own sprite is the empty seat, the child
// `fullElement` is the passenger drawn on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/world/SpriteRenderer.h"

namespace game {

class CounterElement : public engine::Component {
public:
    /// The passenger drawn on the seat (a child object with its own sprite).
    engine::GameObject* fullElement = nullptr;

    /// Both sprites take `color` and the sorting order `layerSort`; the passenger is hidden.
    void InitializationCounterElement(engine::Color color, int layerSort);
    void ShowFull();
    void HideFull();
    bool FullShown() const;

    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::SpriteRenderer* OwnSprite();
    engine::SpriteRenderer* FullSprite();

    engine::SpriteRenderer* ownSprite_ = nullptr;
    engine::SpriteRenderer* fullSprite_ = nullptr;
};

}  // namespace game
