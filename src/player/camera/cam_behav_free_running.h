#pragma once

#include "engine/core/object.h"
#include "player/camera/cam_behav_static.h"

class Actor_FreeRunning;

// A Static shot whose yaw marker looks along the free-running camera heading of the actor's
// free-running behaviour, so the older rig turns with the elements as the request rig does.
class CamBehav_FreeRunning : public CamBehav_Static {
public:
    void Initialize(Actor* parentActor) override;  // also finds the free-running behaviour
    void FixedUpdateBehaviour() override;

private:
    engine::Ref<Actor_FreeRunning> _freeRunning;
};
