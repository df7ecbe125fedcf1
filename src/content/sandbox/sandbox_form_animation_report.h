#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "player/actor/actor.h"

namespace veyran::content {

// Says in the log what the hero's form drivers play: a line for each form trigger his model's
// animator receives ("Jory's model plays Jory/VeyranSlap") and for each change of a form flag
// ("Jory's model: Cinderjaw/Shooting on"). Polled once a frame, after which it takes the triggers it
// showed, as the model's state machine would. The driver comes and goes with the form, so it holds
// the actor only.
class SandboxFormAnimationReport : public engine::Component {
public:
    void Watch(Actor& hero) { _hero = &hero; }

protected:
    void Update() override;

private:
    engine::Ref<Actor> _hero;
    engine::Ref<engine::Object> _animator;  // the animator whose flags _flags holds
    std::vector<bool> _flags;               // per name of kFormFlags, as last shown
};

}  // namespace veyran::content
