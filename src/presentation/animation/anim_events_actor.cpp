#include "presentation/animation/anim_events_actor.h"

void AnimEvents_Actor::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
    const Foot foot = animationEvent.intParameter == 0 ? Foot::Left : Foot::Right;
    if (animationEvent.functionName == "WalkStep")
        WalkStep(foot);
    else if (animationEvent.functionName == "RunStep")
        RunStep(foot);
    else if (animationEvent.functionName == "GroltSwingPoleLaunch")
        GroltSwingPoleLaunch();
}
