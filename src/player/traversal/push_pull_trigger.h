#pragma once

#include "engine/core/object.h"
#include "engine/core/vector2_int.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

class PushPullBox;
class PushPullGrid;

// A goal cell of a push-and-pull board: once its crate stands on it and no player is holding a
// crate, it fires its designer events, once while its scene stays loaded. A goal without a crate,
// or not on a board, never fires.
class PushPullTrigger : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetBox(PushPullBox* box);
    void SetGameEventTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _gameEventTriggers = std::move(triggers);
    }

    // ---- Board (called by the grid at its start) --------------------------------------------------
    void Initialize(PushPullGrid* grid);
    void SetCurrentCoords(engine::Vector2Int cell) { _currentCoords = cell; }

    // ---- Queries and commands ---------------------------------------------------------------------
    PushPullBox* box() const;
    engine::Vector2Int currentCoords() const { return _currentCoords; }
    bool triggered() const { return _triggered; }
    void Trigger();  // marks it fired and runs its trigger list

private:
    void Update() override;
    static bool AnyPlayerHoldsACrate();

    engine::Ref<PushPullBox> _box;  // authored: the crate it waits for
    Corvo::Common::GameEvents::GameEventTriggerList _gameEventTriggers;
    engine::Ref<PushPullGrid> _parentGrid;
    engine::Vector2Int _currentCoords{0, 0};
    bool _triggered = false;
};
