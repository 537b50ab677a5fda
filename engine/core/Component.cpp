/*
 * Keeps a component's enabled flag in step with the runtime and passes routine calls on to it. The
 * routine methods need an attached component, as they use the owner unchecked.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

bool Component::IsActiveAndEnabled() const {
    return owner_ != nullptr && enabled_ && owner_->ActiveInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (owner_ == nullptr || destroyed_) {
        return;
    }
    Runtime& rt = owner_->GetRuntime();
    // Only the flag changes here; EnableComponent and DisableComponent are not called.
    if (!owner_->ActiveInHierarchy() || rt.building_) {
        return;
    }
    if (enabled) {
        rt.EnableComponent(*this);
    } else {
        rt.DisableComponent(*this);
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    return owner_->GetRuntime().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    owner_->GetRuntime().StopRoutine(id);
}

void Component::StopAllRoutines() {
    owner_->GetRuntime().StopRoutinesOf(*this);
}

}  // namespace engine
