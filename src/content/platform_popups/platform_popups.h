#pragma once

#include "foundation/gameevents/game_event_trigger.h"

class GlobalReferences;

namespace engine {
class Prefab;
}

namespace veyran::content {

// The platform popups (controller lost, game suspended, nobody signed in, user changed): their
// templates, and the global references' four popup triggers pointed at the platform host's show
// event with each one's template as "Prefab". Runs with the preloaded assets.
void LoadPlatformPopups(GlobalReferences& references);

// A trigger that asks the platform popup host for `popup`: the host is the one place a popup can
// show where no player HUD exists, such as the main menu.
Corvo::Common::GameEvents::GameEventTrigger PlatformPopupTrigger(engine::Prefab* popup);

// The platform popup host of the persistent scene: its canvas, the host with its own keyboard-driven
// actor, and the controller that shows the popups the triggers above ask for.
void BuildPlatformPopupHost();

}  // namespace veyran::content
