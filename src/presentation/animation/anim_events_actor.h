#pragma once

#include <cstdint>

#include "engine/animation/animation_event_receiver.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

// Which foot a step event of a walk or run clip is for (the clip event's integer parameter).
enum class Foot : int32_t { Left = 0, Right = 1 };

class FootEvent : public Corvo::Common::Utility::SecureEvent<Foot> {
public:
    FootEvent() = default;
};

// Sits on a character's animator and re-raises the events of the clips it plays as typed events:
// "WalkStep" and "RunStep" (the foot as the integer parameter, 0 left, anything else right) and
// "GroltSwingPoleLaunch". Sounds, splashes and traversal listen to these instead of to clips.
class AnimEvents_Actor : public engine::Component, public engine::AnimationEventReceiver {
public:
    // ---- Events -----------------------------------------------------------------------------------
    FootEvent& walkStepEvent() { return _walkStepEvent; }
    FootEvent& runStepEvent() { return _runStepEvent; }
    Corvo::Common::Utility::SecureEvent<>& groltSwingPoleLaunchEvent() { return _groltSwingPoleLaunchEvent; }

    // ---- The clip events --------------------------------------------------------------------------
    void WalkStep(Foot foot) { _walkStepEvent.Invoke(foot); }
    void RunStep(Foot foot) { _runStepEvent.Invoke(foot); }
    void GroltSwingPoleLaunch() { _groltSwingPoleLaunchEvent.Invoke(); }
    void OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;  // by function name

private:
    FootEvent _walkStepEvent;
    FootEvent _runStepEvent;
    Corvo::Common::Utility::SecureEvent<> _groltSwingPoleLaunchEvent;
};
