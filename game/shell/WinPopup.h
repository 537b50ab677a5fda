// WinPopup — the level-complete popup. Closing it starts the next level: the base close (the
// popup hides and the stack unwinds), then the level change of the current level (economy reset,
// next index, save) and a reload of the active scene at the end of the frame.
//
// Frame phase: Close runs with the click (Input); the reload happens in Cleanup.
#pragma once

#include "game/shell/BasePopup.h"

namespace game {

class WinPopup : public BasePopup {
public:
    void Close() override;
};

}  // namespace game
