/*
 * Puts an actor that enters the volume back at a reset point through a routine of three steps:
 * fade to black, teleport, fade back in. A real-time wait separates the steps, so the move falls
 * between the two fades. The fades apply to players only, while the teleport applies to whatever
 * actor carries the teleport behaviour.
 */
#include "story/missions/trigger_object_mission_bounds.h"

#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/multiplayer/multiplayer.h"

namespace {

using Trigger = Corvo::Common::GameEvents::GameEventTrigger;

// The fast fade of this player's view: his own half of a split screen, else the whole screen.
void Fade(const Actor_Player& player, bool toBlack) {
    const GlobalReferences* globals = GlobalReferences::instance();
    if (!globals) return;
    const Trigger* trigger = nullptr;
    // The split triggers need both multiplayer and a split camera; two players sharing one view
    // get the whole-screen fade.
    if (Multiplayer::multiplayer() && Multiplayer::cameraSplit()) {
        if (player.isLeadPlayer())
            trigger = toBlack ? &globals->fadeToBlackFastP1Trigger : &globals->fadeFromBlackFastP1Trigger;
        else
            trigger = toBlack ? &globals->fadeToBlackFastP2Trigger : &globals->fadeFromBlackFastP2Trigger;
    } else {
        trigger = toBlack ? &globals->fadeToBlackFastTrigger : &globals->fadeFromBlackFastTrigger;
    }
    trigger->Trigger(true);
}

}  // namespace

void TriggerObject_MissionBounds::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (actor && !actor->IsDestroyed()) StartRoutine(PutBackRoutine(actor));
}

// Holds the actor by Ref across the waits and looks it up again after each one, since it may be
// gone by then.
engine::Routine TriggerObject_MissionBounds::PutBackRoutine(engine::Ref<Actor> actor) {
    if (const Actor_Player* player = actor ? actor->GetBehaviour<Actor_Player>() : nullptr)
        Fade(*player, true);
    co_await engine::WaitRealSeconds{kFadeSeconds};

    if (Actor* live = actor.Get()) {
        if (Actor_Teleport* teleport = live->GetBehaviour<Actor_Teleport>()) {
            if (const PositionData* position = _resetPosition.Get())
                teleport->Teleport(position->position, position->angle, false, false);
            else if (const engine::GameObject* object = _resetObject.Get())
                teleport->Teleport(object->transform().position(), object->transform().eulerAngles().y, false,
                                   false);
        }
    }
    // The second wait runs even if nothing was moved, so the black lasts equally long either way.
    co_await engine::WaitRealSeconds{kFadeSeconds};

    if (const Actor_Player* player = actor ? actor->GetBehaviour<Actor_Player>() : nullptr)
        Fade(*player, false);
}
