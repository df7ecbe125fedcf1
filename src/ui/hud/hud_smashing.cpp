/*
 * Takes the smashing ability and conversation from the current actor, blocks display while that
 * conversation stops gameplay, and switches the marker off in Update.
 */
#include "ui/hud/hud_smashing.h"

#include "forms/abilities/actor_smashing.h"
#include "player/actor/actor.h"
#include "story/conversations/actor_conversation.h"

void HUD_Smashing::AssignActorBehaviours() {
    Actor* actor = currentActor();
    _smashing = actor ? actor->GetBehaviour<Actor_Smashing>() : nullptr;
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
}

// With no actor or no conversation behaviour nothing blocks the element, so the answer is true.
bool HUD_Smashing::CanDisplay() const {
    const Actor_Conversation* conversation = _conversation.Get();
    return !(conversation && conversation->gameplayStopped());
}

Actor_Smashing* HUD_Smashing::smashing() const {
    return _smashing.Get();
}

void HUD_Smashing::Update() {
    HUD_Element::Update();
    if (engine::GameObject* marker = _marker.Get(); marker && marker->activeSelf()) marker->SetActive(false);
}
