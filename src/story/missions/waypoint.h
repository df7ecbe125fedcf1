#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/vertex_gradient.h"

// A world position every player's HUD points to while it is in the global set (Waypoints). A plain
// record shared by reference: its creator owns it and takes it out of the set when done.
class Waypoint {
public:
    enum class DisplayType { BothPlayers = 0, Player1 = 1, Player2 = 2 };

    explicit Waypoint(engine::Vector3 position, engine::Ref<engine::Sprite> overrideSprite = {},
                      engine::Ref<engine::Sprite> overrideArrowSprite = {},
                      DisplayType displayType = DisplayType::BothPlayers)
        : position(position),
          overrideSprite(overrideSprite),
          overrideArrowSprite(overrideArrowSprite),
          displayType(displayType) {}

    // The arrow override switches the icon, the arrow and the text colours to the overrides at once.
    bool usesOverrides() const { return overrideArrowSprite.Get() != nullptr; }

    engine::Vector3 position;                         // world space
    engine::Ref<engine::Sprite> overrideSprite;       // icon instead of the HUD's default, or none
    engine::Ref<engine::Sprite> overrideArrowSprite;  // arrow instead of the HUD's default, or none
    engine::VertexGradient overrideVertexGradient{engine::Color{0, 0, 0, 0}};  // distance text colours
    DisplayType displayType;
};
