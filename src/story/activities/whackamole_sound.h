#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "story/activities/whackamole_trigger.h"

namespace engine {
class GameObject;
}

// One-shot sounds for a whack-a-mole: one as it rises, one as it sinks, where its object stands.
class Whackamole_Sound : public engine::Component {
public:
    void StateChangeReceived(Whackamole_Trigger::MoleState state);

    // ---- Authoring (audio event paths; an empty one leaves that sound out) ------------------------
    void SetWhackamole(Whackamole_Trigger* whackamole) { _whackamole = whackamole; }
    void SetObject(engine::GameObject* object) { _object = object; }  // none: plays at this object
    void SetSinkingEvent(std::string path) { _sinkingEvent = std::move(path); }
    void SetRisingEvent(std::string path) { _risingEvent = std::move(path); }

private:
    void Start() override;
    // Clears every listener of the state event, not only its own: whoever else listens loses it too.
    void OnDisable() override;

    engine::Ref<Whackamole_Trigger> _whackamole;
    engine::Ref<engine::GameObject> _object;
    std::string _sinkingEvent;
    std::string _risingEvent;
};
