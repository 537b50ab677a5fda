/*
 * Draws one seat mark from two sprites, each looked up on first use and then kept. Set-up gives
 * both the same colour and order and hides the passenger; after that only the child object is
 * switched.
 */
#include "game/metro/CounterElement.h"

#include "engine/core/CloneMap.h"

namespace game {

engine::SpriteRenderer* CounterElement::OwnSprite() {
    if (ownSprite_ == nullptr) {
        ownSprite_ = GetComponent<engine::SpriteRenderer>();
    }
    return ownSprite_;
}

// A lookup that finds nothing is not remembered, so the next call tries again.
engine::SpriteRenderer* CounterElement::FullSprite() {
    if (fullSprite_ == nullptr && fullElement != nullptr) {
        fullSprite_ = fullElement->GetComponent<engine::SpriteRenderer>();
    }
    return fullSprite_;
}

void CounterElement::InitializationCounterElement(engine::Color color, int layerSort) {
    if (engine::SpriteRenderer* own = OwnSprite()) {
        own->color = color;
        own->sortingOrder = layerSort;
    }
    if (engine::SpriteRenderer* full = FullSprite()) {
        full->color = color;
        full->sortingOrder = layerSort;
    }
    HideFull();
}

void CounterElement::ShowFull() {
    if (fullElement != nullptr) {
        fullElement->SetActive(true);
    }
}

void CounterElement::HideFull() {
    if (fullElement != nullptr) {
        fullElement->SetActive(false);
    }
}

bool CounterElement::FullShown() const {
    return fullElement != nullptr && fullElement->ActiveSelf();
}

void CounterElement::RemapReferences(const engine::CloneMap& map) {
    map.Remap(fullElement);
    // The kept sprites are remapped as well, so a clone does not paint those of its source.
    map.Remap(ownSprite_);
    map.Remap(fullSprite_);
}

}  // namespace game
