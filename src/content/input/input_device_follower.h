#pragma once

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace Corvo::Common::Input {
class InputSystem;
}

namespace veyran::content {

// The device-change binding of action sets that the lead player reads (a scene's menu set, the hero's
// two sets): their owners give them the lead player's device when they start, and this keeps them on
// it while a pad is plugged in or pulled out, so the pollers of the new kind take over at once rather
// than at the owner's next start. A set that has no device yet is left to its owner, which reports a
// missing device itself; an answer of none keeps the sets on the kind they have.
class InputDeviceFollower : public engine::Component {
public:
    void SetInputSystems(std::vector<engine::Ref<Corvo::Common::Input::InputSystem>> sets) {
        _inputSystems = std::move(sets);
    }

private:
    // After all frame updates: a set changing kind rests, and resting it mid-frame would hide the
    // frame's input from the readers that come after.
    void LateUpdate() override;

    std::vector<engine::Ref<Corvo::Common::Input::InputSystem>> _inputSystems;  // authored
    engine::LogOnce _noDevice;  // the configuration answered none; re-armed once it answers again
};

}  // namespace veyran::content
