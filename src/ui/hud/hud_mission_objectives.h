#pragma once

#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/font_material.h"
#include "engine/ui/rich_text_label.h"
#include "story/missions/mission_step_data.h"
#include "ui/hud/hud_element.h"

class Actor_Conversation;
class Conversation;

// The objectives box: the goals of the running mission's current step, one line each, with a tick
// for every goal already met. A line whose goal changes hides for a moment, then grows back in while
// the header swaps to its "new objective" look. Hidden outside missions, in cutscenes and while the
// HUD's actor is in a conversation.
class HUD_MissionObjectives : public HUD_Element {
public:
    static constexpr float kRevealDelay = 3;    // game seconds a changed line stays hidden
    static constexpr float kNewHeaderTime = 3;  // game seconds the new header shows after the reveal
    static constexpr float kFadeSpeed = 2;      // 1 / seconds of each header fade and of the line's growth
    static constexpr float kRevealStartScale = 3;

    bool CanDisplay() const override { return _missionBoxActive && !_disableMissionBox; }
    void AssignActorBehaviours() override;  // listens to the new actor's conversations

    // ---- Queries ----------------------------------------------------------------------------------
    bool missionBoxActive() const { return _missionBoxActive; }
    bool disableMissionBox() const { return _disableMissionBox; }
    // The goal each line shows, none for an unused line; as many as there are lines.
    const std::vector<const MissionStepData::MissionGoal*>& currentGoals() const { return _currentGoals; }

    // ---- Authoring --------------------------------------------------------------------------------
    // One entry per line, in the same order: the line object, its tick and its label. The line
    // objects' parent carries the layout that stacks them.
    void SetLines(std::vector<engine::Ref<engine::GameObject>> objectiveObjects,
                  std::vector<engine::Ref<engine::GameObject>> checkObjects,
                  std::vector<engine::Ref<engine::RichTextLabel>> objectiveTexts);
    void SetHeaders(engine::CanvasGroup* header, engine::CanvasGroup* headerNew) {
        _headerCG = header;
        _headerNewCG = headerNew;
    }

protected:
    void Update() override;

private:
    void Start() override;
    void UpdateFont();
    void ShowCurrentStep();
    void ConversationStarted(Conversation* conversation);
    void ConversationStopped(Conversation* conversation);
    engine::Routine LineReveal(size_t line);
    engine::Routine SwapHeaders(bool toNew);

    std::vector<engine::Ref<engine::GameObject>> _objectiveObjects;
    std::vector<engine::Ref<engine::GameObject>> _checkObjects;
    std::vector<engine::Ref<engine::RichTextLabel>> _objectiveTexts;
    engine::Ref<engine::CanvasGroup> _headerCG;
    engine::Ref<engine::CanvasGroup> _headerNewCG;
    // Compared by address only: a goal is the same goal when it is the same entry of the same step.
    std::vector<const MissionStepData::MissionGoal*> _currentGoals;
    std::vector<engine::Ref<engine::FontAsset>> _baseFonts;
    std::vector<engine::Ref<engine::FontMaterial>> _baseMaterials;
    engine::Ref<Actor_Conversation> _conversation;  // of the HUD's actor, listened to
    bool _missionBoxActive = false;
    bool _disableMissionBox = false;
    engine::LogOnce _tooManyGoals;
};
