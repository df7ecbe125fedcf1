/*
 * Keeps a flag that two mission events switch, on at the start of one mission and off at the
 * setting of one step, and lets the panel show while it is set. The listeners stay from Awake to
 * OnDestroy, so the flag does not depend on the panel being visible.
 */
#include "story/activities/hud_symbols_ui.h"

#include "player/actor/actor.h"
#include "story/conversations/actor_conversation.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_step_data.h"
#include "story/missions/missions.h"

void HUD_SymbolsUI::Awake() {
    Missions::missionStartEvent().AddListener(this, &HUD_SymbolsUI::SymbolsOn);
    Missions::missionSetStepEvent().AddListener(this, &HUD_SymbolsUI::SymbolsOff);
}

void HUD_SymbolsUI::OnDestroy() {
    Missions::missionStartEvent().RemoveListener(this, &HUD_SymbolsUI::SymbolsOn);
    Missions::missionSetStepEvent().RemoveListener(this, &HUD_SymbolsUI::SymbolsOff);
}

void HUD_SymbolsUI::AssignActorBehaviours() {
    const Actor* actor = currentActor();
    // Without an actor the cached conversation is null, and CanDisplay then goes by the flag
    // alone.
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
}

bool HUD_SymbolsUI::CanDisplay() const {
    if (const Actor_Conversation* conversation = _conversation.Get();
        conversation && conversation->gameplayStopped())
        return false;
    return _symbolsActive;
}

void HUD_SymbolsUI::SymbolsOn(MissionData* mission) {
    // The null test keeps an unset mission from matching a null argument.
    if (mission && mission == _missionWithSymbolUI.Get()) _symbolsActive = true;
}

void HUD_SymbolsUI::SymbolsOff(MissionStepData* step) {
    if (step && step == _missionStepToggleOff.Get()) _symbolsActive = false;
}
