#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

// The skeletal animation controller of an animated model. Its object is the model: what follows
// the animated pose (rather than the physics body) reads this component's transform.
//
// Trigger parameters: a set trigger stays set until a transition consumes it or ResetTrigger
// clears it. Nothing is animated here, so a set trigger stays set for a test to read back.
class Animator : public Component {
public:
    // ---- Trigger parameters -----------------------------------------------------------------------
    void SetTrigger(std::string_view name) {
        if (!GetTrigger(name)) _setTriggers.emplace_back(name);
    }
    void ResetTrigger(std::string_view name) {
        for (auto it = _setTriggers.begin(); it != _setTriggers.end(); ++it)
            if (*it == name) {
                _setTriggers.erase(it);
                return;
            }
    }
    bool GetTrigger(std::string_view name) const {
        for (const std::string& set : _setTriggers)
            if (set == name) return true;
        return false;
    }

private:
    std::vector<std::string> _setTriggers;  // names of the triggers that are set, in the order set
};

}  // namespace engine
