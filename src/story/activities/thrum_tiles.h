#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"
#include "story/activities/thrum_puzzle.h"
#include "story/interaction/interactable.h"

class Actor_LordThrum;

// A beat pattern: a piece is active on beat b when the flag at b modulo the pattern's length is
// set. An empty pattern is an authoring error: the piece that owns it reports it once and stays
// inactive (the sound patterns of a speaker may be empty on purpose, and are never asked).
struct ThrumBeatPattern {
    static bool Active(const std::vector<bool>& pattern, int32_t beat);
};

// The puzzle-room behaviour of the actor that set off a piece, or none (an actor without one is
// ignored by every piece).
Actor_LordThrum* LordThrumOf(Actor* actor);

// The pieces that follow the room's beat call this every frame: while a room is current, the
// piece's ReceiveBeat listens to that room's beat (a repeat subscription adds nothing).
template <class Piece>
void ListenToCurrentBeat(Piece* piece) {
    if (ThrumPuzzle* room = ThrumPuzzle::current()) room->beatEvent().AddListener(piece, &Piece::ReceiveBeat);
}

// Touched, the player dances a step across it (queued behind the tiles he is dancing).
class Thrum_BoogieTile : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;
};

// Touched while a room is current: its triggers, then the room is left.
class Thrum_Exit : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;
    Corvo::Common::GameEvents::GameEventTriggerList _triggers;
};

// The lever at a room's end: used while a room is current, its triggers run and the room is finished.
class Thrum_FinalLever : public Interactable {
public:
    void Interact(Actor* actor) override;
    Corvo::Common::GameEvents::GameEventTriggerList _triggers;
};

// Touched, the player pauses for a teleport; its triggers move him.
class Thrum_TeleportTile : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnTeleport;
};

// A floor tile that lights on its active beats; touched while lit, it puts the player in a trance.
// On its other beats its volume is off.
class Thrum_TranceTile : public TriggerObject {
public:
    void Update() override;     // Initialize
    virtual void Initialize();  // listens to the current room's beat
    void TriggerAction(Actor* actor) override;
    void ReceiveBeat(int32_t beat);

    void SetCollider(engine::Collider* collider) { _collider = collider; }
    void SetBeatActiveObject(engine::GameObject* object) { _beatActiveObject = object; }
    void SetActiveBeats(std::vector<bool> beats) { _activeBeats = std::move(beats); }

private:
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::GameObject> _beatActiveObject;
    std::vector<bool> _activeBeats;
    engine::LogOnce _noBeats;
};
