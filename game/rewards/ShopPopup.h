// ShopPopup — the free-money popup; it holds the free money item and adds nothing to the base
// popup.
#pragma once

#include "game/shell/BasePopup.h"

namespace game {

class ShopPopup : public BasePopup {};

}  // namespace game
