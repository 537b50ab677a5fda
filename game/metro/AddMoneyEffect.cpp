#include "game/metro/AddMoneyEffect.h"

#include "engine/core/CloneMap.h"

namespace game {

void AddMoneyEffect::ShowAddMoney(std::string_view numberStr) {
    // assign() reuses the labels' buffers, so a pop-up per payment does not allocate.
    if (number != nullptr) {
        number->text.assign(numberStr);
    }
    if (numberShadow != nullptr) {
        numberShadow->text.assign(numberStr);
    }
}

void AddMoneyEffect::RemapReferences(const engine::CloneMap& map) {
    map.Remap(number);
    map.Remap(numberShadow);
}

}  // namespace game
