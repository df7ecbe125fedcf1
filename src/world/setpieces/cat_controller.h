#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "foundation/gameevents/trigger_object.h"
#include "world/movers/path_follower_obj.h"

// A cat that runs off as the player comes: the first volume he walks into sends its path follower
// along the first path, the second along the second (each with a flee sound where it sets off), and
// the third shows the interactable that was hidden where it ends up.
class CatController : public engine::Component {
public:
    // ---- Operations -------------------------------------------------------------------------------
    void StartPath(engine::PathComponent* path);        // the follower sets off along the path from its start
    void TriggerObjectReceived(TriggerObject* volume);  // one of the three volumes was set off
    // Plays the event once at the position; an empty path plays nothing.
    static void PlayOneShot(const std::string& eventPath, const engine::Vector3& position);

    // ---- Authoring (before start) -----------------------------------------------------------------
    void SetPathFollower(PathFollowerObj* follower) { _pathFollower = follower; }
    void SetPaths(std::vector<engine::Ref<engine::PathComponent>> paths) { _paths = std::move(paths); }
    void SetTriggers(TriggerObject* first, TriggerObject* second, TriggerObject* third) {
        _firstTrigger = first;
        _secondTrigger = second;
        _thirdTrigger = third;
    }
    void SetInteractable(engine::GameObject* interactable) { _interactable = interactable; }
    void SetFleeEvent(std::string eventPath) { _fleeEvent = std::move(eventPath); }

private:
    void Start() override;
    void Flee(size_t pathIndex);

    engine::Ref<PathFollowerObj> _pathFollower;              // the cat that runs
    std::vector<engine::Ref<engine::PathComponent>> _paths;  // [0] from the first volume, [1] the second
    engine::Ref<TriggerObject> _firstTrigger;
    engine::Ref<TriggerObject> _secondTrigger;
    engine::Ref<TriggerObject> _thirdTrigger;
    engine::Ref<engine::GameObject> _interactable;  // optional: switched on by the third volume
    std::string _fleeEvent;                         // audio event path; empty: silent
};
