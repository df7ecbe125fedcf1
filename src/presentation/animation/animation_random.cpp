/*
 * Defines the single static state behind the stream that callers share.
 */
#include "presentation/animation/animation_random.h"

engine::ManagerState<AnimationRandom::State> AnimationRandom::state;
