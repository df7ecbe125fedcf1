#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

class ActorBehaviour;
class HUD_PopupController;
namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

namespace veyran::content {

// Says in the log what the pause menu does: opening (and on which page), each page turned to, and
// closing, with whether the game is paused then.
class SandboxMenuReport : public engine::Component {
protected:
    void Update() override;

private:
    bool _open = false;  // the menu is up
    int _page = -1;
};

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

// The hero's pause button (Actor_GameMenu), appended to `behaviours`.
void AddHeroGameMenu(engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours);

// The scene's game-menu receiver, which loads the "GameMenu" scene when a player pauses, and the
// menu's report.
void BuildSandboxMenus();

}  // namespace veyran::content
