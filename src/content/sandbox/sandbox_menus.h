#pragma once

#include <string>

#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

class HUD_PopupController;
namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

namespace veyran::content {

// Says in the log that a popup appeared and what it asks.
class SandboxPopupGreeter : public engine::Component {
protected:
    void Start() override;
};

// The popup the camp's reward asks: "Use the power boost now?". Yes uses the boost and spends it;
// no keeps it. Each answer is reported.
engine::Prefab* SandboxBoostQuestion();

// A trigger that asks the HUD's popup controller for `popup` after `delay` game seconds.
Corvo::Common::GameEvents::GameEventTrigger SandboxShowPopup(engine::Prefab* popup, float delay);

// The HUD's popup controller, under the HUD's root, answering SandboxShowPopup's event.
void AddSandboxPopups(engine::GameObject& hudRoot, HUD_PopupController& controller);

}  // namespace veyran::content
