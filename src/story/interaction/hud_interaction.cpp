/*
 * Looks up the actor's behaviours, or clears them when there is no actor, and switches the marker
 * off in each update.
 */
#include "story/interaction/hud_interaction.h"

#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_interaction.h"

void HUD_Interaction::AssignActorBehaviours() {
    Actor* actor = currentActor();
    _interaction = actor ? actor->GetBehaviour<Actor_Interaction>() : nullptr;
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
}

bool HUD_Interaction::CanDisplay() const {
    const Actor_Conversation* talk = _conversation.Get();
    return !(talk && talk->gameplayStopped());
}

void HUD_Interaction::Update() {
    HUD_Element::Update();
    // Testing activeSelf first means SetActive is called only when something has switched the
    // marker on.
    if (engine::RectTransform* marker = _marker.Get(); marker && marker->gameObject().activeSelf())
        marker->gameObject().SetActive(false);
}
