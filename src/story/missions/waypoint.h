#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/vertex_gradient.h"

// A world position the players' HUDs point to while it is among the active waypoints (Waypoints).
// A plain record shared by reference: whoever creates it owns it, may move it every frame, and
// removes it from the active set when done.
class Waypoint {
public:
    enum class DisplayType : int32_t { BothPlayers = 0, Player1 = 1, Player2 = 2 };

    explicit Waypoint(const engine::Vector3& newPosition, engine::Ref<engine::Sprite> sprite = {},
                      engine::Ref<engine::Sprite> arrowSprite = {},
                      DisplayType newDisplayType = DisplayType::BothPlayers)
        : position(newPosition),
          overrideSprite(std::move(sprite)),
          overrideArrowSprite(std::move(arrowSprite)),
          displayType(newDisplayType) {}

    // The arrow decides: with an override arrow, both sprites and the text colours are the overrides.
    bool usesOverrides() const { return overrideArrowSprite.Get() != nullptr; }

    engine::Vector3 position;                         // world, metres
    engine::Ref<engine::Sprite> overrideSprite;       // icon instead of the HUD's default, or none
    engine::Ref<engine::Sprite> overrideArrowSprite;  // arrow instead of the HUD's default, or none
    engine::VertexGradient overrideVertexGradient{engine::Color(0, 0, 0, 0)};  // the distance text's corners
    DisplayType displayType;
};
