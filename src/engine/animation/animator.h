#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/state_machine_behaviour.h"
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

    // ---- Real parameters --------------------------------------------------------------------------
    // A name never written reads 0.
    void SetFloat(std::string_view name, float value) {
        for (auto& entry : _floats)
            if (entry.first == name) {
                entry.second = value;
                return;
            }
        _floats.emplace_back(std::string(name), value);
    }
    float GetFloat(std::string_view name) const {
        for (const auto& entry : _floats)
            if (entry.first == name) return entry.second;
        return 0;
    }

    // ---- States -----------------------------------------------------------------------------------
    // Attaches `behaviour` to the state `state` (of any layer); the animator owns it.
    template <class T>
    T* AddStateBehaviour(std::string_view state) {
        auto behaviour = std::make_unique<T>();
        T* raw = behaviour.get();
        _stateBehaviours.push_back({std::string(state), std::move(behaviour)});
        return raw;
    }
    // Enters `state` on `layer`, telling the state's behaviours in the order attached.
    void Play(std::string_view state, int layer = 0) {
        _currentState = state;
        for (auto& entry : _stateBehaviours)
            if (entry.state == state) entry.behaviour->OnStateEnter(*this, layer);
    }
    const std::string& currentState() const { return _currentState; }  // the state entered last

private:
    struct StateBehaviour {
        std::string state;
        std::unique_ptr<StateMachineBehaviour> behaviour;
    };

    std::vector<std::string> _setTriggers;  // names of the triggers that are set, in the order set
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<StateBehaviour> _stateBehaviours;
    std::string _currentState;
};

}  // namespace engine
