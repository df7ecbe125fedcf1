#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_receiver.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "story/activities/symbol_holder_controller.h"

// The symbol hunt: its event, sent with the hunt's "EventID" and a symbol's "Id", finds that symbol
// once. Each new one lights on the HUD panel and adds one to the custom value "SymbolHunt.symbols";
// while some are still to find the pause trigger fires, and the last one fires the completion trigger
// and then the fountain's start trigger.
//
// The count is the hunt's saved progress: a receiver made while the value exists keeps it, and
// whenever the value is ahead of the symbols found in this scene (made on a continued game, or the
// saved values loaded after it) the first symbols of the list are taken as found, up to the count,
// and lit on the panel; the saved count names how many were found, not which. A receiver without a
// panel or without symbols is refused with one error when it is made.
class EventReceiver_SymbolUI : public GameEventReceiver {
public:
    static constexpr const char* kSymbolsFound = "SymbolHunt.symbols";

    struct Symbol {
        std::string id;
        bool collected = false;
        engine::Ref<engine::GameObject> symbol;
    };

    void Awake() override;
    void OnDestroy() override;
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<Symbol>& symbolsToCollect() const { return _symbolsToCollect; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSymbolsToCollect(std::vector<Symbol> symbols) { _symbolsToCollect = std::move(symbols); }
    void SetEventID(std::string id) { _eventID = std::move(id); }
    void SetSymbolController(SymbolHolder_Controller* controller) { _symbolController = controller; }
    void SetPauseEventTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _pauseEventTrigger = std::move(trigger);
    }
    void SetSymbolHuntCompleteTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _symbolHuntCompleteTrigger = std::move(trigger);
    }
    void SetFountainStartTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _fountainStartTrigger = std::move(trigger);
    }

private:
    void Collect(Symbol& record);  // marked and lit; the count is the caller's
    void CatchUpWithTheCount();

    std::vector<Symbol> _symbolsToCollect;
    std::string _eventID;
    engine::Ref<SymbolHolder_Controller> _symbolController;
    Corvo::Common::GameEvents::GameEventTrigger _pauseEventTrigger;
    Corvo::Common::GameEvents::GameEventTrigger _symbolHuntCompleteTrigger;
    Corvo::Common::GameEvents::GameEventTrigger _fountainStartTrigger;
    bool _authored = false;
};
