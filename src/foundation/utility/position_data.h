#pragma once

#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/scene/data_asset.h"

// A place in the world with a facing: the target of scene changes, teleports, fast travel, object
// placement and the game start. Authored data; nothing writes it at run time.
class PositionData : public engine::DataAsset {
public:
    explicit PositionData(std::string name = "PositionData", engine::Vector3 position = {0, 0, 0},
                          float angle = 0)
        : engine::DataAsset(std::move(name)), position(position), angle(angle) {}

    // The world rotation a placed object takes: a pure turn of `angle` about the vertical axis
    // (0 faces +z, 90 faces +x), no pitch or roll.
    engine::Quaternion rotation() const { return engine::math::YawRotation(angle); }

    engine::Vector3 position;  // world position, metres
    float angle;               // yaw, degrees
};
