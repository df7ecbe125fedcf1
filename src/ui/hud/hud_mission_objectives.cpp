/*
 * Polls the mission log each frame and writes the goals of the current step into a fixed set of
 * line objects. ShowCurrentStep finds the step, fills the labels and ticks, and starts LineReveal
 * for a line whose goal differs from the one in _currentGoals. LineReveal hides the line, brings
 * it back and runs SwapHeaders once each way. Two flags decide visibility: _missionBoxActive is
 * worked out again each frame, and _disableMissionBox follows the conversation events. The
 * per-line vectors share one index and are brought to one length in Start.
 */
#include "ui/hud/hud_mission_objectives.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localisation/lingva.h"
#include "foundation/localisation/lingva_auto_assigner.h"
#include "foundation/utility/animation_curves.h"
#include "foundation/utility/ui_animations.h"
#include "player/actor/actor.h"
#include "story/activities/cutscenes.h"
#include "story/conversations/actor_conversation.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_instance.h"
#include "story/missions/missions.h"

namespace {

using Corvo::Common::Utility::AnimationCurves;
using Corvo::Common::Utility::UIAnimations;

// Takes a pointer to member so that one helper serves each curve. Without an AnimationCurves
// instance it returns a default-constructed curve.
engine::AnimationCurve Curve(engine::AnimationCurve AnimationCurves::*which) {
    const AnimationCurves* curves = AnimationCurves::instance();
    return curves ? curves->*which : engine::AnimationCurve{};
}

}  // namespace

// Has to be called before Start, which trims these lists and sizes the goal, font and material
// lists that are indexed alongside them.
void HUD_MissionObjectives::SetLines(std::vector<engine::Ref<engine::GameObject>> objectiveObjects,
                                     std::vector<engine::Ref<engine::GameObject>> checkObjects,
                                     std::vector<engine::Ref<engine::RichTextLabel>> objectiveTexts) {
    _objectiveObjects = std::move(objectiveObjects);
    _checkObjects = std::move(checkObjects);
    _objectiveTexts = std::move(objectiveTexts);
}

void HUD_MissionObjectives::Start() {
    if (_checkObjects.size() != _objectiveObjects.size() ||
        _objectiveTexts.size() != _objectiveObjects.size())
        engine::Log::Error(
            "HUD_MissionObjectives: {} lines with {} ticks and {} labels; only complete lines are used",
            _objectiveObjects.size(), _checkObjects.size(), _objectiveTexts.size());
    // The shortest list sets the line count: 4 lines with 3 ticks and 4 labels leave 3 usable
    // lines, so one index is valid in all three lists.
    const size_t lines = std::min({_objectiveObjects.size(), _checkObjects.size(), _objectiveTexts.size()});
    _objectiveObjects.resize(lines);
    _checkObjects.resize(lines);
    _objectiveTexts.resize(lines);
    // Fonts are remembered before the first UpdateFont, which may replace them on the labels. A
    // missing label still adds an empty entry, to keep the indices in step.
    for (const engine::Ref<engine::RichTextLabel>& text : _objectiveTexts) {
        _baseFonts.push_back(text ? text->font() : engine::Ref<engine::FontAsset>{});
        _baseMaterials.push_back(text ? text->fontSharedMaterial() : engine::Ref<engine::FontMaterial>{});
    }
    _currentGoals.assign(lines, nullptr);
    Corvo::Lingva::Lingva::languageUpdatedEvent().AddListener(this, &HUD_MissionObjectives::UpdateFont);
    UpdateFont();
    if (_headerCG) _headerCG->SetAlpha(1);
    if (_headerNewCG) _headerNewCG->SetAlpha(0);
}

void HUD_MissionObjectives::UpdateFont() {
    const bool rightToLeft =
        Corvo::Lingva::Lingva::currentLanguage() == Corvo::Lingva::LingvaLanguage::Arabic;
    for (size_t i = 0; i < _objectiveTexts.size(); ++i) {
        engine::RichTextLabel* text = _objectiveTexts[i].Get();
        if (!text) continue;
        // Assigning from the remembered base, not from the label's present font, keeps one
        // language's choice from becoming the starting point for the next.
        LingvaAutoAssigner::AssignFont(text, _baseFonts[i], _baseMaterials[i]);
        text->SetIsRightToLeftText(rightToLeft);
    }
}

void HUD_MissionObjectives::AssignActorBehaviours() {
    Actor* actor = currentActor();
    Actor_Conversation* conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
    if (conversation == _conversation.Get()) return;  // a transformation of the same actor
    // The listeners move with the actor: left on the old conversation, they would let a character
    // no longer shown here hide and show this box.
    if (Actor_Conversation* previous = _conversation.Get()) {
        previous->startConversationEvent().RemoveListener(this, &HUD_MissionObjectives::ConversationStarted);
        previous->stopConversationEvent().RemoveListener(this, &HUD_MissionObjectives::ConversationStopped);
    }
    _conversation = conversation;
    if (conversation) {
        conversation->startConversationEvent().AddListener(this, &HUD_MissionObjectives::ConversationStarted);
        conversation->stopConversationEvent().AddListener(this, &HUD_MissionObjectives::ConversationStopped);
    }
}

// Kept in a flag of its own because _missionBoxActive is overwritten on each update and would lose
// it.
void HUD_MissionObjectives::ConversationStarted(Conversation*) {
    _disableMissionBox = true;
}
void HUD_MissionObjectives::ConversationStopped(Conversation*) {
    _disableMissionBox = false;
}

void HUD_MissionObjectives::Update() {
    // The base update runs before the step is looked up, so a CanDisplay call made from it sees
    // the _missionBoxActive of the previous frame.
    HUD_Element::Update();
    ShowCurrentStep();
}

void HUD_MissionObjectives::ShowCurrentStep() {
    // Cleared first, so each early return below leaves the box hidden. Those returns do not touch
    // _currentGoals, so coming back to the same step after a cutscene reveals nothing anew.
    _missionBoxActive = false;
    if (!Missions::InMission() || Cutscenes::inCutscene()) return;
    const Missions::MissionLogEntry* running = nullptr;
    // The first mission in log order that is in progress and not passive wins; others running
    // beside it are not shown.
    for (const Missions::MissionLogEntry& entry : Missions::missionLog()) {
        const MissionData* mission = entry.missionData.Get();
        if (entry.missionState == Missions::MissionState::InProgress && mission &&
            mission->missionType != MissionType::Passive) {
            running = &entry;
            break;
        }
    }
    const MissionInstance* instance = running ? running->missionInstance.Get() : nullptr;
    const MissionStepData* step = instance ? instance->currentStep() : nullptr;
    if (!step || step->goals.empty()) return;
    _missionBoxActive = true;

    const size_t lines = _objectiveObjects.size();
    if (step->goals.size() > lines)
        _tooManyGoals.Error(
            "HUD_MissionObjectives: step \"{}\" has {} goals but the box has {} lines; the rest are "
            "not shown",
            step->name(), step->goals.size(), lines);
    // With 5 goals and 3 lines, the first 3 goals are shown; with 2 goals, the third line is
    // hidden by the last loop.
    const size_t shown = std::min(step->goals.size(), lines);
    for (size_t i = 0; i < shown; ++i) {
        const MissionStepData::MissionGoal& goal = step->goals[i];
        // Rewritten each frame, so a tooltip whose text changes stays current without a new
        // reveal.
        if (engine::RichTextLabel* text = _objectiveTexts[i].Get())
            text->SetText(Missions::GetGoalTooltip(step, static_cast<int>(i)));
        // The goal is stored before the routine starts; otherwise the next frame would see a
        // difference again and start another reveal.
        if (_currentGoals[i] != &goal) {
            _currentGoals[i] = &goal;
            StartRoutine(LineReveal(i));
        }
        // A goal without a customValueID never gets a tick, whatever IsGoalComplete would say.
        if (engine::GameObject* tick = _checkObjects[i].Get())
            tick->SetActive(!goal.customValueID.empty() &&
                            Missions::IsGoalComplete(step, static_cast<int>(i)));
    }
    // A hidden line forgets its goal, so that a longer step later reveals it again.
    for (size_t i = shown; i < lines; ++i) {
        _currentGoals[i] = nullptr;
        if (engine::GameObject* line = _objectiveObjects[i].Get()) line->SetActive(false);
    }
}

// For a goal that changes at 0 s, the line is hidden until 3 s, the new header fades in from then,
// and the normal header starts to return at 6 s.
engine::Routine HUD_MissionObjectives::LineReveal(size_t line) {
    engine::Ref<engine::GameObject> object = _objectiveObjects[line];
    if (!object) co_return;
    object->SetActive(false);
    co_await engine::WaitSeconds{kRevealDelay};
    // The object may have been destroyed during the wait, so the reference is tested again before
    // use.
    if (!object) co_return;
    object->SetActive(true);
    // SwapHeaders changes only alpha, so the new header's object has to be active for the fade to
    // be seen.
    if (_headerNewCG) _headerNewCG->gameObject().SetActive(true);
    StartRoutine(SwapHeaders(true));
    const engine::Vector3 startScale(kRevealStartScale, kRevealStartScale, kRevealStartScale);
    auto* rect = object->GetComponent<engine::RectTransform>();
    // The line starts at three times its size and settles to normal. It also fades in when it has
    // both a canvas group and a rect transform; otherwise it is only scaled.
    if (auto* group = object->GetComponent<engine::CanvasGroup>(); group && rect)
        StartRoutine(UIAnimations::MoveFadeScale(group, rect, Curve(&AnimationCurves::easeOut), 0, 1, {0, 0},
                                                 startScale, engine::Vector3(1, 1, 1), kFadeSpeed, nullptr));
    else
        StartRoutine(UIAnimations::Scale(object.Get(), Curve(&AnimationCurves::easeOut), startScale,
                                         engine::Vector3(1, 1, 1), kFadeSpeed, false, nullptr));
    engine::Transform* parent = object->transform().parent();
    auto* layout = parent ? parent->gameObject().GetComponent<engine::LayoutGroup>() : nullptr;
    // The layout is marked dirty on each frame of the header time, which covers the 1 / 2 = 0.5 s
    // of scaling, so the lines are stacked again as this one changes.
    for (float elapsed = 0; !engine::TimeReached(elapsed, kNewHeaderTime);
         elapsed += engine::Time::deltaTime()) {
        if (layout) layout->SetDirty();
        co_await engine::NextFrame{};
    }
    StartRoutine(SwapHeaders(false));
}

// Starts the two opposite fades side by side and ends at once, without waiting for them. Either
// header may be missing.
engine::Routine HUD_MissionObjectives::SwapHeaders(bool toNew) {
    const engine::AnimationCurve ease = Curve(&AnimationCurves::ease);
    if (_headerCG)
        StartRoutine(UIAnimations::Fade(_headerCG.Get(), ease, toNew ? 1 : 0, toNew ? 0 : 1, kFadeSpeed,
                                        false, nullptr));
    if (_headerNewCG)
        StartRoutine(UIAnimations::Fade(_headerNewCG.Get(), ease, toNew ? 0 : 1, toNew ? 1 : 0, kFadeSpeed,
                                        false, nullptr));
    co_return;
}
