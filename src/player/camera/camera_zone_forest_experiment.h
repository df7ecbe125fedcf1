#pragma once

#include "player/camera/camera_zone_position_follow.h"

// The follow shot of the forest, framed on the whole party: it keeps the markers' offset from the
// mean position of every local player, whichever player's request it is writing, so two players
// inside share one shot.
class CameraZone_ForestExperiment : public CameraZone_PositionFollow {
public:
    // The base refresh of CameraZone, then the follow from the players' mean position. With no local
    // player left (the list can empty while a record is still held) the shot keeps its last pose.
    void UpdateController(CameraZoneController& record) override;
};
