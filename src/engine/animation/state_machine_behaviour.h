#pragma once

namespace engine {

class Animator;

// Code attached to one state of an animator's state machine, told when that state is entered.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, int /*layerIndex*/) {}
};

}  // namespace engine
