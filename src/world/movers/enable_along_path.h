#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "world/movers/move_along_path.h"

// One object to switch on or off once a path mover has gone a distance.
struct ObjectFloatPair {
    engine::Ref<engine::GameObject> Go;
    float distance = 0;  // path units along the mover's path
    bool state = true;   // on or off
};

// Switches objects on or off as a path mover passes their distances, each pair once. A restart of
// the mover counts the pairs up to its new distance as done, switching nothing, so that only those
// it passes from there switch again.
class EnableAlongPath : public engine::Component {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<ObjectFloatPair>& objects() const { return _objects; }
    bool IsDone(int index) const;  // that pair has switched (or was passed by a restart)

    // ---- Commands ---------------------------------------------------------------------------------
    void Restart();  // the mover restarted: marks the pairs behind it done, the rest not done

    // ---- Authoring (before the component is enabled) ----------------------------------------------
    void SetPath(MoveAlongPath* mover) { _path = mover; }
    void SetObjects(std::vector<ObjectFloatPair> objects) { _objects = std::move(objects); }

private:
    void OnEnable() override;
    engine::Routine Watch();

    engine::Ref<MoveAlongPath> _path;
    std::vector<ObjectFloatPair> _objects;
    std::vector<bool> _enabled;  // one per pair: done; made afresh each time it is enabled
    engine::RoutineHandle _watchRoutine;
};
