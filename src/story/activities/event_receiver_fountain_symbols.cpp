/*
 * Keeps one choice per statue and decides after each report whether the door opens. Trigger
 * updates a single record and then counts the whole list, so the outcome depends on the state of
 * all records and not on the order of the choices.
 */
#include "story/activities/event_receiver_fountain_symbols.h"

#include <algorithm>

#include "engine/core/log.h"
#include "foundation/gameevents/game_event_manager.h"

void EventReceiver_FountainSymbols::Awake() {
    GameEventReceiver::Awake();
    if (_symbolsToCollect.empty())
        engine::Log::Error(
            "EventReceiver_FountainSymbols on \"{}\": it has no symbols; no statue can open the door.",
            gameObject().name());
}

void EventReceiver_FountainSymbols::Trigger(const std::string& statueID, const std::string& symbolID) {
    // The search stops at the first match, so a second record for the same statue would not be
    // updated here.
    const auto statue =
        std::find_if(_symbolsToCollect.begin(), _symbolsToCollect.end(),
                     [&statueID](const Symbol& record) { return record.statueId == statueID; });
    if (statue == _symbolsToCollect.end()) return;
    // A wrong symbol also undoes an earlier right one.
    statue->currentlySelected = statue->id == symbolID;
    if (engine::GameObject* shown = statue->symbol.Get()) shown->SetActive(statue->currentlySelected);

    const auto selected = std::count_if(_symbolsToCollect.begin(), _symbolsToCollect.end(),
                                        [](const Symbol& record) { return record.currentlySelected; });
    // With four records, three selected stop here. An empty list cannot pass as 0 of 0, because
    // the search above has already returned.
    if (static_cast<size_t>(selected) < _symbolsToCollect.size()) return;
    if (_doorButtonEventTrigger.gameEventData.Get()) _doorButtonEventTrigger.Trigger(true);
    for (const engine::Ref<engine::GameObject>& waypoint : _statueWaypoints)
        if (engine::GameObject* shown = waypoint.Get()) shown->SetActive(false);
    if (engine::GameObject* message = _joryMessage.Get()) message->SetActive(true);
}
