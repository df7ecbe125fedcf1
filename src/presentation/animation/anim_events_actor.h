#pragma once

#include "engine/animation/animation_event_receiver.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

// Sits on a form's animated model and turns the events its clips carry into the system's typed
// events. The clips call the handlers by name; names it does not know are ignored.
class AnimEvents_Actor : public engine::Component, public engine::AnimationEventReceiver {
public:
    using AnimEvent = Corvo::Common::Utility::SecureEvent<>;

    // ---- Events -----------------------------------------------------------------------------------
    // The moment a swing-pole swing lets go: the only clip event that drives gameplay (free running
    // launches its leap on it).
    AnimEvent& groltSwingPoleLaunchEvent() { return _groltSwingPoleLaunchEvent; }

    // ---- Clip-event handlers ----------------------------------------------------------------------
    void GroltSwingPoleLaunch() { _groltSwingPoleLaunchEvent.Invoke(); }
    void OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;

private:
    AnimEvent _groltSwingPoleLaunchEvent;
};
