/*
 * Counts a time down in Update and reports its start and its end through Announce. _timerActive
 * gates the counting: ActivateTimer reloads the time left, PauseTimer and ResumeTimer only flip
 * the flag, and EndTimer clears both, whether the time ran out or a caller ended it.
 */
#include "story/missions/mission_timer.h"

#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/conversations/actor_conversation.h"

namespace {

bool AnyPlayerGameplayStopped() {
    for (const engine::Ref<Actor>& held : Actor_Player::players())
        if (const Actor* player = held.Get())
            if (const Actor_Conversation* conversation = player->GetBehaviour<Actor_Conversation>();
                conversation && conversation->gameplayStopped())
                return true;
    return false;
}

}  // namespace

void Mission_Timer::Start() {
    if (_activateOnStart) ActivateTimer();
}

void Mission_Timer::Update() {
    if (!_timerActive || AnyPlayerGameplayStopped()) return;
    _currentTime -= engine::Time::deltaTime();
    // EndTimer clears the flag, so the next frame returns early unless something has set the timer
    // going again.
    if (!engine::TimeExceeds(_currentTime, 0)) EndTimer();
}

void Mission_Timer::ActivateTimer() {
    _timerActive = true;
    // Flag and time are set before Announce, so a listener sees a running timer with its full
    // time.
    _currentTime = _time;
    Announce(true, _timerStartedEvents);
}

void Mission_Timer::PauseTimer() {
    _timerActive = false;
}

void Mission_Timer::ResumeTimer() {
    _timerActive = true;
}

void Mission_Timer::EndTimer() {
    _timerActive = false;
    _currentTime = 0;
    Announce(false, _timerOverEvents);
}

void Mission_Timer::Announce(bool enable, const Corvo::Common::GameEvents::GameEventTriggerList& triggers) {
    using Corvo::Common::GameEvents::GameEventManager;
    // Without the global references or their timer event only the shared announcement is skipped;
    // the timer's own triggers still fire.
    if (const GlobalReferences* globals = GlobalReferences::instance(); globals && globals->timerEvent) {
        Corvo::Common::GameEvents::GameEventInfo payload;
        payload.PutBool("Enable", enable);
        payload.PutObject("TimerObject", &gameObject());
        GameEventManager::Invoke(globals->timerEvent.Get(), payload);
    }
    // One by one, not as a list: each waits its own delay from now instead of after the one before.
    for (const Corvo::Common::GameEvents::GameEventTrigger& trigger : triggers) trigger.Trigger(true);
}
