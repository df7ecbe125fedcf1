/*
 * Runs real missions through the mission log and checks what the objectives box makes of them: one
 * line per goal, a delayed reveal for new goals, ticks for met ones, and when the whole box hides.
 * The fixture builds an actor with a conversation and a HUD with three lines, and assigns the
 * actor once the widgets are wired. Tests set a step's goals first, start or switch the mission,
 * step frames and read the line objects and labels. A parameterised suite covers the states that
 * keep the box hidden.
 */
#include "ui/hud/hud_mission_objectives.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/animation_curves.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/activities/cutscenes.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation.h"
#include "story/missions/mission_fixture.h"
#include "story/missions/mission_instance.h"
#include "support/printers.h"
#include "ui/hud/hud.h"

namespace missions_test {
namespace {

using engine::LogLevel;
using veyran::testing::CaseName;

// A player with a HUD whose objectives box has `kLines` lines, over the live mission log.
class HUDMissionObjectivesTest : public MissionsTest {
protected:
    // Must stay below the five goals of the overflow test; the expected lists of shown lines also
    // have this many entries.
    static constexpr int kLines = 3;

    void SetUp() override {
        MissionsTest::SetUp();
        engine::Assets::Create<Corvo::Common::Utility::AnimationCurves>();
        engine::GameObject* object = engine::GameObject::Create("Jory");
        {
            // The batch spans the creation of all three components and the list of behaviours, so
            // the actor already has its behaviours when the batch closes.
            engine::CreationBatch batch(world());
            actor = object->AddComponent<Actor>();
            conversation = object->AddComponent<Actor_Conversation>();
            actor->SetActorBehaviours({object->AddComponent<Actor_Player>(), conversation});
        }
        engine::GameObject* root = engine::GameObject::Create("HUD");
        root->AddComponent<engine::RectTransform>();
        hud = root->AddComponent<HUD>();
        engine::GameObject* widget = Child(root, "Objectives");
        box = widget->AddComponent<HUD_MissionObjectives>();
        boxObject = Child(widget, "Box");
        box->SetParentObject(boxObject);
        header = Child(boxObject, "Header")->AddComponent<engine::CanvasGroup>();
        headerNew = Child(boxObject, "Header New")->AddComponent<engine::CanvasGroup>();
        engine::GameObject* list = Child(boxObject, "Lines");
        // These three lists run in parallel: index i is the object, the tick and the label of the
        // same line. The fixture's own vectors are filled in the same order, so a test's labels[i]
        // belongs to goal i.
        std::vector<engine::Ref<engine::GameObject>> lineObjects, tickObjects;
        std::vector<engine::Ref<engine::RichTextLabel>> labelObjects;
        for (int i = 0; i < kLines; ++i) {
            engine::GameObject* line = Child(list, "Line");
            line->AddComponent<engine::RectTransform>();
            line->AddComponent<engine::CanvasGroup>();
            lines.push_back(line);
            ticks.push_back(Child(line, "Tick"));
            labels.push_back(Child(line, "Label")->AddComponent<engine::RichTextLabel>());
            lineObjects.push_back(line);
            tickObjects.push_back(ticks.back());
            labelObjects.push_back(labels.back());
        }
        box->SetLines(lineObjects, tickObjects, labelObjects);
        box->SetHeaders(header, headerNew);
        StepFrames(1);
        // The box follows the conversation of this actor, so the conversation test depends on the
        // assignment.
        hud->AssignToActor(actor);
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent->transform(), false);
        return child;
    }

    // The text doubles as a template, in which {0} becomes the current value and {1} the needed
    // one: "Apples {0}/{1}" with 2 needed reads "Apples 0/2" at first. With no value ID the goal
    // has no progress to follow.
    static MissionStepData::MissionGoal Goal(const std::string& text, const std::string& customValueID = {},
                                             int32_t valueNeeded = 0) {
        MissionStepData::MissionGoal goal;
        goal.uiTooltipLingva = engine::Assets::Create<Corvo::Lingva::LingvaData>(
            text, std::vector<Corvo::Lingva::LingvaLine>{{Corvo::Lingva::LingvaLanguage::English, text}});
        goal.customValueID = customValueID;
        goal.valueNeeded = valueNeeded;
        return goal;
    }

    // A running main mission whose first step has `goals`.
    MissionData* Running(std::vector<MissionStepData::MissionGoal> goals) {
        MissionData* mission = Mission("Errand");
        // The goals go in before the start, so the first step already has them when it becomes
        // current.
        mission->missionSteps[0]->goals = std::move(goals);
        Missions::StartMission(mission);
        return mission;
    }

    bool Shown() const { return boxObject->activeSelf(); }
    std::vector<bool> LinesShown() const {
        std::vector<bool> shown;
        for (engine::GameObject* line : lines) shown.push_back(line->activeSelf());
        return shown;
    }

    Actor* actor = nullptr;
    Actor_Conversation* conversation = nullptr;
    HUD* hud = nullptr;
    HUD_MissionObjectives* box = nullptr;
    engine::GameObject* boxObject = nullptr;
    engine::CanvasGroup* header = nullptr;
    engine::CanvasGroup* headerNew = nullptr;
    std::vector<engine::GameObject*> lines;
    std::vector<engine::GameObject*> ticks;
    std::vector<engine::RichTextLabel*> labels;
};

TEST_F(HUDMissionObjectivesTest, ListsTheStepsGoalsRevealsThemAfterAPauseAndTicksTheMetOnes) {
    EXPECT_EQ(header->alpha(), 1);
    EXPECT_EQ(headerNew->alpha(), 0);
    Running({Goal("Apples {0}/{1}", "Errand.Apples", 2), Goal("Talk to the baker")});
    // Two frames are enough to fill in the texts but far too few for the reveal delay to pass.
    StepFrames(2);

    EXPECT_TRUE(Shown());
    EXPECT_EQ(labels[0]->text(), "Apples 0/2");
    EXPECT_EQ(labels[1]->text(), "Talk to the baker");
    EXPECT_EQ(LinesShown(), (std::vector<bool>{false, false, false})) << "the new lines wait hidden";
    // The extra second lets the lines finish growing, yet ends before the header's new look has
    // run its time.
    StepSeconds(HUD_MissionObjectives::kRevealDelay + 1);
    EXPECT_EQ(LinesShown(), (std::vector<bool>{true, true, false})) << "one line per goal";
    EXPECT_NEAR(headerNew->alpha(), 1, 1e-4) << "the header shows its new-objective look";
    EXPECT_NEAR(header->alpha(), 0, 1e-4);
    EXPECT_NEAR(lines[0]->transform().localScale().x, 1, 1e-4) << "grown back to its size";
    StepSeconds(HUD_MissionObjectives::kNewHeaderTime);
    EXPECT_NEAR(headerNew->alpha(), 0, 1e-4) << "and swaps back";
    EXPECT_NEAR(header->alpha(), 1, 1e-4);

    EXPECT_FALSE(ticks[0]->activeSelf());
    EXPECT_FALSE(ticks[1]->activeSelf());
    // This reaches the needed value of 2, so one frame later both the count and the tick must
    // follow.
    CustomValues::SetCustomValue("Errand.Apples", 2);
    StepFrames(1);
    EXPECT_EQ(labels[0]->text(), "Apples 2/2");
    EXPECT_TRUE(ticks[0]->activeSelf());
    EXPECT_FALSE(ticks[1]->activeSelf()) << "a goal without a value is never ticked";
    EXPECT_EQ(LinesShown(), (std::vector<bool>{true, true, false})) << "progress does not reveal again";
}

TEST_F(HUDMissionObjectivesTest, ALineKeepsItsPlaceForTheSameGoalAndRevealsANewOne) {
    MissionData* mission = Running({Goal("Find the cat")});
    // Waits out the delay, the growth and the header swap, so no part of the first reveal is still
    // running when the step is set again.
    StepSeconds(HUD_MissionObjectives::kRevealDelay + HUD_MissionObjectives::kNewHeaderTime + 1);
    ASSERT_EQ(LinesShown(), (std::vector<bool>{true, false, false}));

    Missions::SetMissionStep(mission->missionSteps[0].Get());  // the same step again
    StepFrames(2);
    // A reveal starts by hiding its line, so a repeated one would show up here as a hidden first
    // line.
    EXPECT_EQ(LinesShown(), (std::vector<bool>{true, false, false}));

    // Both texts are new, so even the line that is already on screen has to hide and be revealed
    // again for its new goal.
    mission->missionSteps[1]->goals = {Goal("Bring it home"), Goal("Feed it")};
    Missions::SetMissionStep(mission->missionSteps[1].Get());
    StepFrames(2);
    EXPECT_EQ(labels[0]->text(), "Bring it home");
    EXPECT_EQ(LinesShown(), (std::vector<bool>{false, false, false}));
    StepSeconds(HUD_MissionObjectives::kRevealDelay + 1);
    EXPECT_EQ(LinesShown(), (std::vector<bool>{true, true, false}));

    // Back to one goal and on to two again: the second line comes back with a reveal of its own.
    Missions::SetMissionStep(mission->missionSteps[0].Get());
    StepSeconds(HUD_MissionObjectives::kRevealDelay + 1);
    // The first step has a single goal, so the second line is dropped and not left behind with its
    // old text.
    EXPECT_EQ(LinesShown(), (std::vector<bool>{true, false, false}));
    Missions::SetMissionStep(mission->missionSteps[1].Get());
    StepSeconds(HUD_MissionObjectives::kRevealDelay + 1);
    EXPECT_EQ(LinesShown(), (std::vector<bool>{true, true, false}));
}

TEST_F(HUDMissionObjectivesTest, AStepWithMoreGoalsThanLinesShowsTheFirstOnesAndSaysSo) {
    // The capture has to exist before the mission starts, since the error is logged while the
    // goals are being listed.
    engine::LogCapture log;
    Running({Goal("One"), Goal("Two"), Goal("Three"), Goal("Four"), Goal("Five")});
    StepSeconds(HUD_MissionObjectives::kRevealDelay + 1);

    EXPECT_TRUE(Shown());
    EXPECT_EQ(LinesShown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(labels[2]->text(), "Three");
    // The list of goals is itself cut to the number of lines, so code that walks it cannot index
    // past the last line.
    EXPECT_EQ(box->currentGoals().size(), static_cast<size_t>(kLines));
    EXPECT_EQ(log.Count(LogLevel::Error, "has 5 goals but the box has 3 lines"), 1)
        << "once, not every frame";
}

// ---- when the box hides ---------------------------------------------------------------------------

class HUDMissionObjectivesHiddenTest;

struct HiddenCase {
    std::string name;
    std::function<void(HUDMissionObjectivesHiddenTest&)> arrange;
};

// The helpers are public because the lambdas in the case list are not members and could not reach
// the protected ones of the fixture.
class HUDMissionObjectivesHiddenTest : public HUDMissionObjectivesTest,
                                       public ::testing::WithParamInterface<HiddenCase> {
public:
    // A mission of `type` with one goal: given, or also started.
    void WithOneGoal(MissionType type, bool start) {
        MissionData* mission = Mission("Errand", type);
        mission->missionSteps[0]->goals = {Goal("Go")};
        if (start)
            Missions::StartMission(mission);
        else
            Missions::GiveMission(mission);
    }
    // The mission does start here; only its step has nothing to list.
    void WithNoGoals() { Running({}); }
};

TEST_P(HUDMissionObjectivesHiddenTest, HidesTheBox) {
    GetParam().arrange(*this);
    StepFrames(2);
    // Both must be off in these cases: the flag that says there is a mission to show, and the
    // object itself. The conversation test below differs, as it hides the object and leaves the
    // flag on.
    EXPECT_FALSE(box->missionBoxActive());
    EXPECT_FALSE(Shown());
}

// Between them the cases cover a missing mission, one that is given but not started, a step
// without goals, a passive mission and a cutscene.
INSTANTIATE_TEST_SUITE_P(
    Cases, HUDMissionObjectivesHiddenTest,
    ::testing::Values(
        HiddenCase{"NoMission", [](HUDMissionObjectivesHiddenTest&) {}},
        HiddenCase{"OnlyGiven",
                   [](HUDMissionObjectivesHiddenTest& t) { t.WithOneGoal(MissionType::Main, false); }},
        HiddenCase{"EmptyGoals", [](HUDMissionObjectivesHiddenTest& t) { t.WithNoGoals(); }},
        HiddenCase{"PassiveMission",
                   [](HUDMissionObjectivesHiddenTest& t) { t.WithOneGoal(MissionType::Passive, true); }},
        HiddenCase{"Cutscene",
                   [](HUDMissionObjectivesHiddenTest& t) {
                       t.WithOneGoal(MissionType::Main, true);
                       // Set after the start, so the box has to hide for a mission that it would
                       // otherwise show.
                       Cutscenes::SetInCutscene(true);
                   }}),
    CaseName());

TEST_F(HUDMissionObjectivesTest, HidesDuringTheActorsConversationAndComesBackAfterIt) {
    Running({Goal("Go")});
    StepFrames(2);
    ASSERT_TRUE(Shown());

    auto* talk = engine::GameObject::Create("Talk")->AddComponent<Conversation>();
    talk->SetConversationType(Conversation::ConversationType::MissionQuip);
    // The talk uses the conversation component of the HUD's own actor, so it is this actor's talk
    // that hides the box.
    talk->AddActor(conversation);
    conversation->StartConversation(talk);
    StepFrames(1);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(box->missionBoxActive()) << "the mission still runs";

    conversation->StopConversation();
    // One frame is enough, because the box returns with the talk's end and does not wait for the
    // reveal delay.
    StepFrames(1);
    EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace missions_test
