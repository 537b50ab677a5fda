/*
 * Teaches buying a station by putting the hand inside the price button and waiting until the
 * offered station is active. The routine picks the station and holds it in station_, which
 * PointedObject and LateUpdate read to tell whether there is something to show.
 */
#include "game/tutorial/BuyMetroStep.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/StationsController.h"
#include "game/metro/StationMetro.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

StationsController* BuyMetroStep::Controller() {
    EconomyControllers* controllers = EconomyControllers::Instance();
    return controllers != nullptr ? controllers->StationController() : nullptr;
}

engine::Routine BuyMetroStep::ShowTutorial() {
    engine::WaitUntil offered{[] {
        const StationsController* c = Controller();
        return c != nullptr && c->NextToBuyStation() != nullptr;
    }};
    // An offer that already stands skips the wait, so the hand appears without first suspending
    // the routine.
    if (Controller() == nullptr || Controller()->NextToBuyStation() == nullptr) {
        co_await std::move(offered);
    }
    station_ = engine::Ref<StationMetro>(Controller()->NextToBuyStation());
    // The condition captures its own copy of the reference, fixed on this station even if the
    // controller offers another one meanwhile. A station that no longer exists counts as not yet
    // bought.
    const engine::Ref<StationMetro> station = station_;
    engine::Routine pointing = Manager->PointerTo(
        {},
        [station] {
            const StationMetro* s = station.Get();
            return s != nullptr && s->IsActive;
        },
        m_BuyPopup, 0.0f);
    co_await std::move(pointing);
    // From here PointedObject gives nullptr and LateUpdate leaves the camera alone.
    station_.Reset();
}

engine::GameObject* BuyMetroStep::PointedObject() {
    return station_.Get() != nullptr && m_BuyPopup != nullptr ? &m_BuyPopup->GetGameObject()
                                                              : nullptr;
}

void BuyMetroStep::LateUpdate() {
    const StationMetro* station = station_.Get();
    // Running() matters when the routine was cut short: station_ is then still set, but the camera
    // must not be steered for it.
    if (!Running() || station == nullptr || m_BuyPopup == nullptr) {
        return;
    }
    // The button, over the station, is what has to be seen and tapped.
    const engine::Vector2 button = ScreenPointOf(*m_BuyPopup, m_BuyPopup->LocalRect().Center());
    KeepInView(station->GetTransform().Position(), button);
}

}  // namespace game
