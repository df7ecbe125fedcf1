#pragma once

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "world/movers/move_along_path.h"

// Starts a path mover when a player comes near: while armed it compares every player's position with
// its own each frame (straight-line distance), and the first one closer than the activation distance
// activates the mover and disarms it. Every restart of the mover arms it again.
class MoveAlongPathActivator : public engine::Component {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool complete() const { return _complete; }  // has activated the mover since it was last armed
    bool tracking() const;                       // armed: the proximity routine runs

    // ---- Commands ---------------------------------------------------------------------------------
    void Activate();  // arms it (again): the proximity check runs from this frame

    // ---- Authoring (before the component wakes) ---------------------------------------------------
    void SetPathMover(MoveAlongPath* mover) { _pathMover = mover; }
    void SetActivationDistance(float metres) { _activationDistance = metres; }
    void SetTrackOnAwake(bool track) { _trackOnAwake = track; }

private:
    void Awake() override;
    engine::Routine Track();

    engine::Ref<MoveAlongPath> _pathMover;
    float _activationDistance = 0;  // metres
    bool _trackOnAwake = false;
    bool _complete = false;
    engine::RoutineHandle _trackRoutine;
};
