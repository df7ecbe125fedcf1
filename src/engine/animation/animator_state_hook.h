#pragma once

namespace engine {

class Animator;

// An authored behaviour attached to a controller's state: told each time an animator enters that
// state. Hooks are shared by every animator running the controller, so they keep no state of
// their own per animator.
class AnimatorStateHook {
public:
    virtual ~AnimatorStateHook() = default;
    // After the state has started; `length` is its clip's length in seconds (0 without a clip).
    virtual void OnStateEnter(Animator& animator, int layer, float length) = 0;
};

}  // namespace engine
