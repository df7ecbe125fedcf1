#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
class PathComponent;
}  // namespace engine
namespace Corvo::Common::GameEvents {
class GameEventData;
class GameEventInfo;
}  // namespace Corvo::Common::GameEvents
class MorvaneController;
class PathFollowerObj;
class ResetCheckpointTrigger;

// Runs the chase in which the villain flees ahead of the player over a chain of paths. Three seconds
// after it starts, the villain sets off on the first path; his speed state follows the player's
// distance (slow when far, fast when close), and on the end of each path he goes on along the next
// until the last. A player who falls too far behind, or drops into a fall volume, is put back at the
// start of the path of the last checkpoint he reached, the raised obstacles are lowered, and the
// villain starts that path again.
class ChaseDirector : public engine::Component {
public:
    static constexpr float kStartDelay = 3;           // game seconds before the first path
    static constexpr const char* kPlayerID = "Jory";  // the checkpoint event's "ID" that counts
    static constexpr const char* kCheckPointIndexName = "CheckPointIndex";

    // ---- Commands ---------------------------------------------------------------------------------
    void Init();            // FirstChaseCall after the start delay
    void FirstChaseCall();  // fall volumes on, checkpoint event heard, the player found, StartChase
    void StartChase();      // the villain from the start of the current path, the distance check anew
    void TryNext();         // the villain reached his path's end: the next path, or the chase ends
    void StopChecking();
    void ResetToCurrentCheckpoint();
    void UpdatePathIndex(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void SetCheckPoint(int32_t index);  // the checkpoint a later reset goes back to
    void ResetDebug() { ResetToCurrentCheckpoint(); }
    void ResetMission();  // back to the first checkpoint, then a reset
    void WaitAndCall(float seconds, std::function<void()> callback);  // game seconds

    // ---- Queries ----------------------------------------------------------------------------------
    int32_t currentPathIndex() const { return _currentPathIndex; }
    int32_t playerCheckPoint() const { return _playerCheckPoint; }
    bool checkingDistance() const;  // the distance check runs: the chase is on

    // ---- Authoring --------------------------------------------------------------------------------
    void SetFollower(PathFollowerObj* follower);
    void SetChasePaths(const std::vector<engine::PathComponent*>& paths);
    void SetCheckPointEvent(Corvo::Common::GameEvents::GameEventData* event);
    void SetMorvaneController(MorvaneController* controller);
    void SetFallTriggers(const std::vector<ResetCheckpointTrigger*>& triggers);
    void SetDistances(float fastThreshold, float slowThreshold, float failDistance);  // metres

private:
    void Start() override;  // fall volumes off, then Init
    engine::Routine CheckDistance();
    engine::Routine WaitRoutine(float seconds, std::function<void()> callback);
    void SetFallTriggersActive(bool active);
    bool Usable() const;  // a follower and at least one path

    engine::Ref<PathFollowerObj> _follower;                       // the villain's mover
    std::vector<engine::Ref<engine::PathComponent>> _chasePaths;  // in chase order
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _checkPointEvent;
    engine::Ref<MorvaneController> _morvaneController;  // may be none
    std::vector<engine::Ref<ResetCheckpointTrigger>> _fallTriggers;
    float _fastDistanceThreshold = 5;   // metres: closer, the villain runs fast
    float _slowDistanceThreshold = 15;  // metres: farther, he runs slow
    float _failDistance = 30;           // metres: farther, the chase resets

    int32_t _currentPathIndex = 0;
    int32_t _playerCheckPoint = 0;
    engine::Ref<engine::GameObject> _playerTransform;  // the player's actor object, found at the first call
    engine::RoutineHandle _distanceCheck;
};
