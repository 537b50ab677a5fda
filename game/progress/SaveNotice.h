// SaveNotice — the small strip under the header that tells the player their progress could not
// be saved.
//
// It follows the runtime's SaveStatus: it appears with the first save that fails and stays,
// without blinking again at each further failure, until a save succeeds. It takes no touches, so
// the map under it still pans. The strip is a child object (`strip`), hidden while saves succeed;
// this component stays active to hear the status.
//
// Frame phase: none of its own; it reacts to SaveStatus::Changed (raised while the game saves).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class SaveNotice : public engine::Component {
public:
    static constexpr const char* kText = "Progress could not be saved \xE2\x80\x93 trying again";

    /// The strip: background and text; shown while saves fail.
    engine::GameObject* strip = nullptr;

    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();

    engine::Subscription changed_;
};

}  // namespace game
