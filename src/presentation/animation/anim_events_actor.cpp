/*
 * Dispatches a clip event by exact, case-sensitive comparison of its function name.
 */
#include "presentation/animation/anim_events_actor.h"

void AnimEvents_Actor::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
    if (animationEvent.functionName == "GroltSwingPoleLaunch") GroltSwingPoleLaunch();
}
