/*
 * Implements the pieces of a puzzle room that react to touch, use or the beat. Touch pieces run
 * the base trigger first, then pass the effect to the actor's puzzle behaviour or to the current
 * room. The trance tile also subscribes to the room's beat, and each beat switches its collider
 * and its lit object together.
 */
#include "story/activities/thrum_tiles.h"

#include "player/actor/actor.h"
#include "story/activities/actor_lord_thrum.h"

using Corvo::Common::GameEvents::GameEventTrigger;

bool ThrumBeatPattern::Active(const std::vector<bool>& pattern, int32_t beat) {
    if (pattern.empty()) return false;
    const auto length = static_cast<int32_t>(pattern.size());
    // The second modulo brings negative beats into range: with length 4, beat -1 gives -1, then 3,
    // while beat 6 gives 2.
    return pattern[static_cast<size_t>(((beat % length) + length) % length)];
}

Actor_LordThrum* LordThrumOf(Actor* actor) {
    return actor ? actor->GetBehaviour<Actor_LordThrum>() : nullptr;
}

void Thrum_BoogieTile::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (Actor_LordThrum* player = LordThrumOf(actor)) player->AddToBoogieTileQueue(this);
}

void Thrum_Exit::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (!ThrumPuzzle::inPuzzle()) return;
    for (const GameEventTrigger& trigger : _triggers) trigger.Trigger(true);
    // The room is fetched again because the triggers have just run and may have ended it.
    if (ThrumPuzzle* room = ThrumPuzzle::current()) room->LeavePuzzle();
}

void Thrum_FinalLever::Interact(Actor* actor) {
    Interactable::Interact(actor);
    if (!ThrumPuzzle::inPuzzle()) return;
    for (const GameEventTrigger& trigger : _triggers) trigger.Trigger(true);
    // Fetched after the triggers for the same reason as in Thrum_Exit.
    if (ThrumPuzzle* room = ThrumPuzzle::current()) room->FinishPuzzle();
}

void Thrum_TeleportTile::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    Actor_LordThrum* player = LordThrumOf(actor);
    if (!player) return;
    player->StartTeleport();
    for (const GameEventTrigger& trigger : _triggersOnTeleport) trigger.Trigger(true);
}

void Thrum_TranceTile::Update() {
    Initialize();
}

void Thrum_TranceTile::Initialize() {
    // Repeated every frame, so a tile that is running before a room becomes current still gets
    // subscribed, and a later room is picked up too.
    ListenToCurrentBeat(this);
}

void Thrum_TranceTile::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (Actor_LordThrum* player = LordThrumOf(actor)) player->StartTrance();
}

void Thrum_TranceTile::ReceiveBeat(int32_t beat) {
    if (_activeBeats.empty()) {
        _noBeats.Error("Thrum_TranceTile \"{}\" has no active beats; it stays dark. Give it a beat pattern.",
                       gameObject().name());
    }
    // An empty pattern comes through here as inactive, so the tile is switched off and not left in
    // its last state.
    const bool active = ThrumBeatPattern::Active(_activeBeats, beat);
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(active);
    if (engine::GameObject* shown = _beatActiveObject.Get()) shown->SetActive(active);
}
