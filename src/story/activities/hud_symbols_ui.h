#pragma once

#include "engine/core/object.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_step_data.h"
#include "ui/hud/hud_element.h"

class Actor_Conversation;

// The symbol hunt's panel on the HUD: on from the start of its mission until the step that puts it
// away begins, and hidden while the HUD's player is in a conversation that stops gameplay.
class HUD_SymbolsUI : public HUD_Element {
public:
    void AssignActorBehaviours() override;  // caches the HUD actor's conversation behaviour
    bool CanDisplay() const override;

    void SymbolsOn(MissionData* mission);
    void SymbolsOff(MissionStepData* step);

    bool symbolsActive() const { return _symbolsActive; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMissionWithSymbolUI(MissionData* mission) { _missionWithSymbolUI = mission; }
    void SetMissionStepToggleOff(MissionStepData* step) { _missionStepToggleOff = step; }

private:
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<MissionData> _missionWithSymbolUI;
    engine::Ref<MissionStepData> _missionStepToggleOff;
    bool _symbolsActive = false;
    engine::Ref<Actor_Conversation> _conversation;
};
