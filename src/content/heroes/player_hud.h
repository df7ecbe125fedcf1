#pragma once

// The lead player's HUD as the shipped scenes build it: the shared global HUD, and the player's own
// canvas with the form panel, the slide-in alerts, the extra-controls row, the dialogue box, the
// waypoint markers, the objectives box, the coin counter and the boost clocks. A scene adds widgets
// of its own where the options say; whatever is added under the root before the HUD starts joins it.

#include <functional>
#include <string>

#include "engine/scene/game_object.h"

class Actor;
class HUD;
class HUD_CellPhone;
class HUD_Coins;
class HUD_ConsumableClocks;
class HUD_Conversation;
class HUD_EnemyHealthBars;
class HUD_ExtraControls;
class HUD_Minimap;
class HUD_MissionObjectives;
class HUD_SlideInAlert;
class HUD_Waypoints;
namespace engine {
class RichTextLabel;
}

namespace veyran::content {

// ---- Building blocks --------------------------------------------------------------------------------
// An object with a rectangle, under `parent`.
engine::GameObject* HudChild(engine::GameObject& parent, const std::string& name);
// A widget on its own object under `root`, and the box it shows and hides, named "<name> box", below it.
template <class T>
T* AddHudWidget(engine::GameObject& root, const std::string& name);

// ---- The HUD ------------------------------------------------------------------------------------------
struct PlayerHudOptions {
    // The scene's own widgets, added right after the extra-controls row, before the dialogue box.
    std::function<void(engine::GameObject& root)> ownWidgets;
};

// The parts a scene reports on or wires further.
struct PlayerHud {
    HUD* hud = nullptr;
    engine::GameObject* root = nullptr;  // "HUD P1"
    HUD_SlideInAlert* alerts = nullptr;
    HUD_ExtraControls* extraControls = nullptr;  // the row of button hints
    HUD_CellPhone* phone = nullptr;
    HUD_Conversation* dialogue = nullptr;
    HUD_Waypoints* waypoints = nullptr;
    HUD_MissionObjectives* objectives = nullptr;
    HUD_Coins* coins = nullptr;
    engine::RichTextLabel* coinText = nullptr;  // the purse as the counter shows it
    HUD_ConsumableClocks* clocks = nullptr;
    HUD_EnemyHealthBars* enemyBars = nullptr;
    HUD_Minimap* minimap = nullptr;
};

// Builds the global HUD and `player`'s HUD, which assigns itself to him as it starts.
PlayerHud BuildPlayerHud(Actor& player, const PlayerHudOptions& options = {});

// ---- Template definitions -----------------------------------------------------------------------------
template <class T>
T* AddHudWidget(engine::GameObject& root, const std::string& name) {
    engine::GameObject* widget = HudChild(root, name);
    T* element = widget->template AddComponent<T>();
    element->SetParentObject(HudChild(*widget, name + " box"));
    return element;
}

}  // namespace veyran::content
