/*
 * Keeps the collected marks, the lit panel and the saved count in step. Awake creates the count if
 * needed, catches up with it and then listens for changes; ReceiveEvent marks a symbol and raises
 * the count. Nothing here clears a mark, so a count that falls leaves the marks as they are.
 */
#include "story/activities/event_receiver_symbol_ui.h"

#include <algorithm>

#include "engine/core/log.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "story/activities/symbol_holder_controller.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;

namespace {

// A trigger without event data is skipped, which makes each of the hunt's triggers optional.
void Fire(const GameEventTrigger& trigger) {
    if (trigger.gameEventData.Get()) trigger.Trigger(true);
}

}  // namespace

void EventReceiver_SymbolUI::Awake() {
    GameEventReceiver::Awake();
    if (_symbolsToCollect.empty() || !_symbolController.Get()) {
        engine::Log::Error(
            "EventReceiver_SymbolUI on \"{}\": it has {}; the hunt is refused and counts nothing.",
            gameObject().name(), _symbolsToCollect.empty() ? "no symbols" : "no symbol panel");
        // Leaves before the count is created or listened to, and with _authored false ReceiveEvent
        // ignores its events.
        return;
    }
    _authored = true;
    // Set only when absent: the count is the hunt's saved progress.
    if (!CustomValues::values().Contains(kSymbolsFound)) CustomValues::SetCustomValue(kSymbolsFound, 0);
    // Called directly because a count that already existed may have no further update to announce.
    CatchUpWithTheCount();
    CustomValues::valueUpdatedEvent().AddListener(this, &EventReceiver_SymbolUI::CatchUpWithTheCount);
}

void EventReceiver_SymbolUI::OnDestroy() {
    CustomValues::valueUpdatedEvent().RemoveListener(this, &EventReceiver_SymbolUI::CatchUpWithTheCount);
}

void EventReceiver_SymbolUI::Collect(Symbol& record) {
    record.collected = true;
    if (SymbolHolder_Controller* panel = _symbolController.Get()) panel->EnableSymbol(record.id);
}

// Example: with a count of 3 and the first and fourth of five records marked, found starts at 2;
// the first is skipped, the second is marked and found reaches 3. A count above the list's size
// marks every record and the loop simply ends.
void EventReceiver_SymbolUI::CatchUpWithTheCount() {
    const int32_t saved = CustomValues::GetCustomValue(kSymbolsFound);
    auto found = std::count_if(_symbolsToCollect.begin(), _symbolsToCollect.end(),
                               [](const Symbol& record) { return record.collected; });
    for (Symbol& record : _symbolsToCollect) {
        if (found >= saved) return;
        if (record.collected) continue;
        Collect(record);
        ++found;
    }
}

void EventReceiver_SymbolUI::ReceiveEvent(const GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    if (!_authored || payload.GetString("EventID") != _eventID) return;
    const std::string id = payload.GetString("Id");
    const auto record = std::find_if(_symbolsToCollect.begin(), _symbolsToCollect.end(),
                                     [&id](const Symbol& symbol) { return symbol.id == id; });
    // A repeated send stops here, so the same symbol cannot raise the count twice.
    if (record == _symbolsToCollect.end() || record->collected) return;
    // Marked before the count is raised: if the raise calls CatchUpWithTheCount through the update
    // event, the marks already match the new count and no extra symbol is taken.
    Collect(*record);
    CustomValues::AddToCustomValue(kSymbolsFound, 1);
    const bool allFound = std::all_of(_symbolsToCollect.begin(), _symbolsToCollect.end(),
                                      [](const Symbol& symbol) { return symbol.collected; });
    if (!allFound) {
        Fire(_pauseEventTrigger);
        return;
    }
    Fire(_symbolHuntCompleteTrigger);
    Fire(_fountainStartTrigger);
}
