/*
 * Component's side of its dealings with the world: state changes here are stored first and then
 * reported through the owning object. That pointer is null until GameObject::Attach sets it, so a
 * constructor must not call anything that reaches it.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/runtime/routine_scheduler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::Update() {
    MarkUnused(kUpdateCall);
}
void Component::LateUpdate() {
    MarkUnused(kLateUpdateCall);
}
void Component::FixedUpdate() {
    MarkUnused(kFixedUpdateCall);
}

// The bits add up per component: one that overrides only LateUpdate ends with 1 | 4 = 5 after its
// first update and fixed step.
void Component::MarkUnused(uint8_t call) {
    unusedCalls_ |= call;
    gameObject_->world().OnFrameCallsChanged();  // its listed call goes
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // On a destroyed component the flag still changes, but no hooks follow from it.
    if (!IsDestroyed()) gameObject_->world().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (IsDestroyed() || !gameObject_->activeInHierarchy() || gameObject_->IsDestroyed()) {
        Log::Error("Routine couldn't be started because the object \"{}\" is inactive or destroyed.",
                   gameObject_->name());
        return {};
    }
    // The routine is tied to its owner by handle; StopAllRoutines finds it again by that owner.
    return gameObject_->world().routines().Start(std::move(routine), handle());
}

void Component::StopRoutine(const RoutineHandle& routine) {
    gameObject_->world().routines().Stop(routine);
}

void Component::StopAllRoutines() {
    gameObject_->world().routines().StopOwnedBy(this);
}

}  // namespace engine
