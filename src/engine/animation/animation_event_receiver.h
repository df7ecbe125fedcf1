#pragma once

#include "engine/animation/animation_clip.h"

namespace engine {

// A component on an animator's object that hears the events of the clips that animator plays. It
// derives from Component and from this; the animator calls every live receiver on its object, in
// component order, and each one picks its handler by the event's function name (ignoring names it
// does not know).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& animationEvent) = 0;
};

}  // namespace engine
