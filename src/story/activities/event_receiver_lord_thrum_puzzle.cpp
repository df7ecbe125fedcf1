/*
 * Turns three game events into actions on the puzzle rooms: one creates a room from the payload's
 * template, the other two run their triggers and then end the current room. Each hands the payload
 * to the base receiver before its own checks.
 */
#include "story/activities/event_receiver_lord_thrum_puzzle.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "story/activities/thrum_door.h"
#include "story/activities/thrum_puzzle.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventTrigger;

void EventReceiver_LoadLordThrumPuzzle::ReceiveEvent(const GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    const engine::Prefab* room = payload.GetObject<engine::Prefab>("RegionPrefab");
    if (!room) return;
    engine::Instantiate(*room, {ThrumDoor::kRoomOrigin, 0, ThrumDoor::kRoomOrigin}, engine::math::Identity());
}

void EventReceiver_LordThrumPuzzleAbandon::ReceiveEvent(const GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    // Outside a room the triggers are held back too, not just the abandoning.
    if (!ThrumPuzzle::inPuzzle()) return;
    for (const GameEventTrigger& trigger : _triggers) trigger.Trigger(true);
    if (ThrumPuzzle* room = ThrumPuzzle::current()) room->AbandonPuzzle();
}

void EventReceiver_LordThrumPuzzleFinish::ReceiveEvent(const GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    if (!ThrumPuzzle::inPuzzle()) return;
    for (const GameEventTrigger& trigger : _triggers) trigger.Trigger(true);
    // The room is looked up after the triggers have run, so one that they already ended is not
    // finished through an old pointer.
    if (ThrumPuzzle* room = ThrumPuzzle::current()) room->FinishPuzzle();
}
