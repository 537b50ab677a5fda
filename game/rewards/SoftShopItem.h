// SoftShopItem — an item of the free-money popup: a label with the money it pays.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TextLabel;
}

namespace game {

class SoftShopItem : public engine::Component {
public:
    engine::Ref<engine::TextLabel> _reward;

protected:
    SoftShopItem() = default;
};

}  // namespace game
