#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_receiver.h"
#include "foundation/gameevents/game_event_trigger.h"

// The fountain's statues: each statue has one symbol chosen on it at a time, and once every statue
// shows its chosen symbol the door button's trigger fires, the statues' waypoints go and Jory's
// message shows (again at every further choice while all stay chosen). How a statue reports its
// symbol is the authored wiring's: it calls Trigger. An empty list of symbols is refused with one
// error when the receiver is created; ids that match no record are ignored.
class EventReceiver_FountainSymbols : public GameEventReceiver {
public:
    struct Symbol {
        std::string id;        // the symbol
        std::string statueId;  // the statue it is chosen on
        bool currentlySelected = false;
        engine::Ref<engine::GameObject> symbol;  // shown exactly while selected
    };

    void Awake() override;
    // The first record of `statueID` is selected when its id is `symbolID`, else cleared.
    void Trigger(const std::string& statueID, const std::string& symbolID);

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<Symbol>& symbolsToCollect() const { return _symbolsToCollect; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSymbolsToCollect(std::vector<Symbol> symbols) { _symbolsToCollect = std::move(symbols); }
    void SetDoorButtonEventTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _doorButtonEventTrigger = std::move(trigger);
    }
    void SetStatueWaypoints(std::vector<engine::Ref<engine::GameObject>> waypoints) {
        _statueWaypoints = std::move(waypoints);
    }
    void SetJoryMessage(engine::GameObject* message) { _joryMessage = message; }

private:
    std::vector<Symbol> _symbolsToCollect;
    Corvo::Common::GameEvents::GameEventTrigger _doorButtonEventTrigger;
    std::vector<engine::Ref<engine::GameObject>> _statueWaypoints;
    engine::Ref<engine::GameObject> _joryMessage;
};
