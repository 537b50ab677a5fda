// AddMoneyEffect — the text of a station's money pop-up: the amount and its shadow.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/TextLabel.h"

namespace game {

class AddMoneyEffect : public engine::Component {
public:
    engine::TextLabel* number = nullptr;
    engine::TextLabel* numberShadow = nullptr;

    /// Sets both labels to `numberStr`.
    void ShowAddMoney(std::string_view numberStr);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
