/*
 * Runs three timed boosts, for power, health and luck, each with a time left, a full duration and
 * a strength in the shared state. BoostOf maps an item to its boost, UseConsumable starts it, and
 * CountdownRoutine lowers the timers each frame and zeroes the strength of one that has run out.
 * UseConsumable does not look at the time left, so a caller that must not overwrite a running
 * boost asks CanUseConsumable first.
 */
#include "progression/economy/consumables.h"

#include <algorithm>

#include "engine/core/timer.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/startup.h"
#include "engine/runtime/time.h"
#include "foundation/flow/quitting.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/conversations/actor_conversation.h"

engine::ManagerState<Consumables::State> Consumables::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Consumables.AddListener",
                                &Consumables::AddListener);

// A timer runs out past 0 so that "time left" and "running" stay apart on the frame a boost ends.
constexpr float kTimerFloor = -1;

void CountDown(float& timer, float step) {
    // With 0.01 left, a step of 0.02 gives -0.01; further steps go down to -1 and stay there.
    timer = std::max(kTimerFloor, timer - step);
}
}  // namespace

void Consumables::AddListener() {
    Quitting::quitToMenuEvent().AddListener(&Consumables::QuitReceived);
    // A second countdown beside a running one would take each frame's step off twice.
    if (engine::Routines::IsRunning(state->countdown)) return;
    state->countdown = Corvo::Common::Utility::CoroutineRunner::RunCoroutine(CountdownRoutine());
}

Consumables::Boost Consumables::BoostOf(const ItemData* item) {
    const GlobalReferences* globals = item ? GlobalReferences::instance() : nullptr;
    if (!globals) return {};
    // Items are matched by pointer, so a copy of one of these assets would not be recognised as a
    // consumable.
    if (item == globals->powerConsumableItem.Get()) return {Stat::Power, kNormalTime, kNormalStrength};
    if (item == globals->healthConsumableItem.Get()) return {Stat::Health, kNormalTime, kNormalStrength};
    if (item == globals->luckConsumableItem.Get()) return {Stat::Luck, kNormalTime, kNormalStrength};
    if (item == globals->xlPowerConsumableItem.Get()) return {Stat::Power, kXLTime, kXLStrength};
    if (item == globals->xlHealthConsumableItem.Get()) return {Stat::Health, kXLTime, kXLStrength};
    if (item == globals->xlLuckConsumableItem.Get()) return {Stat::Luck, kXLTime, kXLStrength};
    return {};
}

bool Consumables::IsConsumable(const ItemData* item) {
    return BoostOf(item).stat != Stat::None;
}

bool Consumables::CanUseConsumable(const ItemData* item) {
    switch (BoostOf(item).stat) {
        case Stat::Power:
            // The normal and XL items of a stat share one timer, so a running normal power boost
            // also blocks the XL one, while health and luck items stay usable.
            return !engine::TimeExceeds(state->powerTimer, 0);
        case Stat::Health:
            return !engine::TimeExceeds(state->healthTimer, 0);
        case Stat::Luck:
            return !engine::TimeExceeds(state->luckTimer, 0);
        case Stat::None:
            break;
    }
    // An item that gives no boost has no timer to wait for.
    return true;
}

void Consumables::UseConsumable(ItemData* item) {
    State& s = *state;
    const Boost boost = BoostOf(item);
    switch (boost.stat) {
        case Stat::Power:
            // The time is assigned, not added: an item used with 5 seconds left starts its full
            // duration again and those 5 seconds are lost.
            s.powerTimer = s.powerMaxTime = boost.time;
            s.powerStrength = boost.strength;
            break;
        case Stat::Health:
            s.healthTimer = s.healthMaxTime = boost.time;
            s.healthStrength = boost.strength;
            break;
        case Stat::Luck:
            s.luckTimer = s.luckMaxTime = boost.time;
            s.luckStrength = boost.strength;
            break;
        case Stat::None:
            break;
    }
    // Raised after the timers are set, so listeners see the new boost, and raised also for an item
    // that gives none.
    s.useConsumableEvent.Invoke(item);
}

bool Consumables::TimersCountingDown() {
    const Actor* lead = Actor_Player::leadPlayer();
    // Without a lead player the boosts keep the time they have left.
    if (!lead) return false;
    const Actor_Conversation* conversation = lead->GetBehaviour<Actor_Conversation>();
    return !(conversation && conversation->gameplayStopped());
}

engine::Routine Consumables::CountdownRoutine() {
    for (;;) {
        co_await engine::NextFrame{};
        State& s = *state;
        if (TimersCountingDown()) {
            const float step = engine::Time::deltaTime();  // 0 while game time is frozen
            CountDown(s.powerTimer, step);
            CountDown(s.healthTimer, step);
            CountDown(s.luckTimer, step);
        }
        // These checks stand outside the condition above, so a strength is cleared in the same
        // pass in which its timer runs out, and an expired one is cleared even while the countdown
        // is held.
        if (!engine::TimeExceeds(s.powerTimer, 0)) s.powerStrength = 0;
        if (!engine::TimeExceeds(s.healthTimer, 0)) s.healthStrength = 0;
        if (!engine::TimeExceeds(s.luckTimer, 0)) s.luckStrength = 0;
    }
}

void Consumables::QuitReceived() {
    State& s = *state;
    // A timer of 0 already counts as not running, so every boost can be used again at once. The
    // full durations keep their last values until the next use.
    s.powerTimer = s.healthTimer = s.luckTimer = 0;
    s.powerStrength = s.healthStrength = s.luckStrength = 0;
}
