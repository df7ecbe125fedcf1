/*
 * Writes the user's index into each stored trigger and only then executes the list, so the events
 * carry the current user.
 */
#include "story/interaction/interactable_player_based.h"

#include <algorithm>
#include <cstdint>

#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor_player.h"

namespace {

// An empty player list or a null actor also gives 1.
int32_t PlayerIndexOf(const Actor* actor) {
    const auto& players = Actor_Player::players();
    return !players.empty() && actor && players.front().Get() == actor ? 0 : 1;
}

}  // namespace

void Interactable_PlayerBased::Interact(Actor* actor) {
    Interactable::Interact(actor);
    const int32_t index = PlayerIndexOf(actor);
    for (Corvo::Common::GameEvents::GameEventTrigger& trigger : _gameEventsToTrigger) {
        // The list persists between uses, so an existing entry is overwritten; appending each time
        // would pile up duplicates.
        auto pair = std::find_if(trigger.ints.begin(), trigger.ints.end(),
                                 [](const auto& held) { return held.id == kPlayerIndex; });
        if (pair != trigger.ints.end())
            pair->value = index;
        else
            trigger.ints.push_back({kPlayerIndex, index});
    }
    Corvo::Common::GameEvents::GameEventManager::Execute(_gameEventsToTrigger);
}
