#pragma once

// The way into the pause menu as the shipped scenes wire it: the hero's pause button, the scene's
// game-menu receiver that loads the "GameMenu" scene over the paused game, and a report of what the
// menu does.

#include <vector>

#include "engine/scene/component.h"

class ActorBehaviour;
namespace engine {
class GameObject;
}

namespace veyran::content {

// Says in the log what the pause menu does: opening (and on which page), each page turned to, and
// closing, with whether the game is paused then.
class GameMenuReport : public engine::Component {
protected:
    void Update() override;

private:
    bool _open = false;  // the menu is up
    int _page = -1;
};

// The hero's pause button (Actor_GameMenu), appended to `behaviours`.
void AddHeroGameMenu(engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours);

// The scene's game-menu receiver, which loads the "GameMenu" scene when a player pauses, and the
// menu's report.
void BuildGameMenuReceiver();

}  // namespace veyran::content
