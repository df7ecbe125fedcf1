/*
 * Applies the parameter trigger found on its own object, both on entry and when a group calls for
 * it again.
 */
#include "presentation/audio/trigger_object_fmod_action.h"

#include <string>

#include "engine/scene/game_object.h"
#include "foundation/utility/scrivo.h"

void TriggerObject_FmodAction::Awake() {
    _fmodTrigger = gameObject().GetComponent<engine::AudioParameterTrigger>();
}

void TriggerObject_FmodAction::TriggerAction(Actor* actor) {
    // The base action raises the enter event first, so a listening group has recorded this volume
    // before its parameters apply.
    TriggerObject::TriggerAction(actor);
    TriggerParameters();
}

void TriggerObject_FmodAction::TriggerParameters() {
    if (engine::AudioParameterTrigger* trigger = _fmodTrigger.Get()) trigger->Apply();
    Corvo::Common::Utility::Scrivo::Log("FMOD", "Playing " + gameObject().name());
}
