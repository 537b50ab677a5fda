// DamagedSaveOffer — when the store was found damaged at start (rebuilt from what it still held,
// or unreadable and replaced by an empty one, the original kept aside either way), the first
// frame of the game offers the newest backup in ReplaceSavePopup. Nothing is restored unless the
// player says so. Once per run: a reload of the game scene does not ask again.
//
// After an unreadable store the game behind the offer is a fresh one, so restoring does not keep
// it as a backup (it would push a real one off the shelf); after a rebuilt store it does.
//
// Frame phase: Start (the scene's first frame).
#pragma once

#include "engine/core/Component.h"

namespace game {

class DamagedSaveOffer : public engine::Component {
public:
    static constexpr const char* kTitle = "Save damaged";
    static constexpr const char* kRebuilt =
        "Your save was damaged and has been repaired. If anything is missing, go back to your "
        "latest backup:";
    static constexpr const char* kReplaced =
        "Your save could not be read, so a new game started. Go back to your latest backup?";

    void Start() override;
};

}  // namespace game
