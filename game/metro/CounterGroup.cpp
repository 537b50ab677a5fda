/*
 * Paints a group's background and marks, and remembers the counts shown last so that an unchanged
 * refresh ends early. The two methods that hide the marks, InitializationCounterGroup and
 * SetElementColor, reset those counts to -1; without that, a SetElement with the same counts would
 * leave the marks hidden.
 */
#include "game/metro/CounterGroup.h"

#include "engine/core/CloneMap.h"

namespace game {

template <class Visit>
void CounterGroup::ForEachBodySprite(Visit visit) {
    if (body == nullptr) {
        return;
    }
    for (engine::SpriteRenderer* sprite : body->GetComponentsInChildren<engine::SpriteRenderer>()) {
        visit(*sprite);
    }
}

void CounterGroup::InitializationCounterGroup(engine::Color color, engine::Color cBody,
                                              int layerSprite) {
    // From base 10 with 2 body sprites and 3 marks, the body takes 10 and 11, the marks 12, 14 and
    // 16, and _layerSprite ends at 18.
    _layerSprite = layerSprite;
    shownMax_ = shownCur_ = -1;
    ForEachBodySprite([&](engine::SpriteRenderer& sprite) {
        sprite.color = cBody;
        sprite.sortingOrder = _layerSprite;
        ++_layerSprite;
    });
    for (CounterElement* element : elements) {
        element->InitializationCounterElement(color, _layerSprite);
        _layerSprite += 2;
        element->GetGameObject().SetActive(false);
        element->HideFull();
    }
}

void CounterGroup::SetElementColor(engine::Color color) {
    shownMax_ = shownCur_ = -1;
    for (CounterElement* element : elements) {
        // The running value is not advanced here, so repeated recolouring does not push the marks
        // ever higher.
        element->InitializationCounterElement(color, _layerSprite);
        element->GetGameObject().SetActive(false);
        element->HideFull();
    }
}

void CounterGroup::SetBodyColor(engine::Color color) {
    ForEachBodySprite([&](engine::SpriteRenderer& sprite) { sprite.color = color; });
}

void CounterGroup::SetElement(int max, int cur) {
    // Every mark goes straight to its final state (the same result as hiding them all and then
    // showing the first ones). Only this group changes its marks, so the counts it showed last
    // are still on screen.
    if (max == shownMax_ && cur == shownCur_) {
        return;
    }
    shownMax_ = max;
    shownCur_ = cur;
    const int count = static_cast<int>(elements.size());
    // With max 5 and cur 3, marks 0 to 4 show and 0 to 2 carry a passenger. A max above the number
    // of marks shows them all.
    for (int i = 0; i < count; ++i) {
        CounterElement* element = elements[static_cast<std::size_t>(i)];
        element->GetGameObject().SetActive(i < max);
        if (i < cur) {
            element->ShowFull();
        } else {
            element->HideFull();
        }
    }
}

void CounterGroup::RemapReferences(const engine::CloneMap& map) {
    map.Remap(body);
    for (CounterElement*& element : elements) {
        map.Remap(element);
    }
}

}  // namespace game
