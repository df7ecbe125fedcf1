#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"

class ExperimentGame_Goo;
class Flammable;
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}
namespace engine {
class GameObject;
}

// A heating game along a pipe: blobs of goo flow through it, and each lit burner under one of its
// heating points gives a passing blob one heat level. A blob scores its levels as it leaves the pipe,
// or costs a point when it was never heated. When the experiment is over, a score at the target wins;
// a lower one starts the game over.
class ExperimentGame : public engine::Component {
public:
    using GameEventTriggerList = Corvo::Common::GameEvents::GameEventTriggerList;
    static constexpr float kFirstGooDelay = 3;  // seconds
    static constexpr float kGooDelayMin = 17;   // seconds between blobs, drawn each time
    static constexpr float kGooDelayMax = 22;
    static constexpr float kBurnerReach = 2;  // metres on the ground plane from a heating point

    // ---- Commands ---------------------------------------------------------------------------------
    void InitializeGame();      // score 0, every blob gone, the first in 3 s; runs the initialise events
    void StopGame();            // wins at the target, otherwise starts over
    void WinGame();             // runs the win events; the game carries on until the scene removes it
    void LoseGame();            // starts over
    void ScoreGoo(int points);  // never below 0
    void ExperimentOverReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);

    // ---- Queries ----------------------------------------------------------------------------------
    int score() const { return _score; }
    int liveGoos() const;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetGooPrefab(engine::Prefab* prefab) { _gooPrefab = prefab; }
    void SetGooParent(engine::GameObject* pipe);  // the blobs' parent; they start at its local origin
    // Heating points: positions along the pipe (blob units, 0 entry, 1 exit) and their world points,
    // pair by pair.
    void SetBurnPipeLocations(std::vector<float> positions) { _burnPipeLocations = std::move(positions); }
    void SetBurnWorldLocations(std::vector<engine::Ref<engine::GameObject>> points) {
        _burnWorldLocations = std::move(points);
    }
    void SetFlammables(std::vector<engine::Ref<Flammable>> burners) { _flammables = std::move(burners); }
    void SetScoreNeeded(int score) { _scoreNeeded = score; }
    void SetExperimentOverEvent(Corvo::Common::GameEvents::GameEventData* event) {
        _experimentOverEvent = event;
    }
    void SetEventsOnInitialize(GameEventTriggerList events) { _eventsOnInitialize = std::move(events); }
    void SetEventsOnWin(GameEventTriggerList events) { _eventsOnWin = std::move(events); }

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void HeatGoos();
    void SpawnGoo();

    engine::Ref<engine::Prefab> _gooPrefab;
    engine::Ref<engine::GameObject> _gooParent;
    std::vector<float> _burnPipeLocations;
    std::vector<engine::Ref<engine::GameObject>> _burnWorldLocations;
    std::vector<engine::Ref<Flammable>> _flammables;
    int _scoreNeeded = 1;
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _experimentOverEvent;
    GameEventTriggerList _eventsOnInitialize;
    GameEventTriggerList _eventsOnWin;

    int _score = 0;
    float _gooTimer = 0;  // seconds until the next blob
    std::vector<engine::Ref<ExperimentGame_Goo>> _goos;
    bool _listening = false;
    bool _templateFaultLogged = false;  // a template without a blob is told once, not every spawn
};
