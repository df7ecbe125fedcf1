/*
 * Tests how a HUD widget shows and hides its object. Each frame the widget's Update() applies its
 * CanDisplay() rule to the object given to SetParentObject(), a child of the widget, while the
 * widget itself stays active and keeps updating. Small widgets with one rule each stand under a
 * HUD whose current actor supplies the conversation state. A table of cases enters and leaves each
 * condition and compares visibility before, during and after; further tests cover outside changes,
 * a widget with no object, the slide-in alert and allocations in steady frames.
 */
#include "ui/hud/hud_element.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/multiplayer/multiplayer.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation.h"
#include "support/allocation_counter.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_slide_in_alert.h"
#include "ui/menus/pause_receiver.h"

namespace {

using veyran::testing::PrintTo;

// Widgets with the visibility rules of the real kinds, each counting its frames so that a test can
// tell it kept running while hidden.
class CountingWidget : public HUD_Element {
public:
    int updates = 0;

protected:
    void Update() override {
        // The base update is what applies the visibility rule, so leaving out this call would
        // freeze the object's state while the count still rose.
        HUD_Element::Update();
        ++updates;
    }
};

// Hidden while the game is paused (the pause menu is over it).
class PauseWidget : public CountingWidget {
public:
    bool CanDisplay() const override { return !PauseReceiver::paused(); }
};

// Hidden while the HUD actor's conversation holds gameplay still, as the minimap, the waypoints and
// the form panel are.
class ConversationWidget : public CountingWidget {
public:
    // Looks the conversation up from the HUD's actor and keeps the reference, so that CanDisplay()
    // need not search in each frame. Without an actor the reference becomes null.
    void AssignActorBehaviours() override {
        Actor* actor = currentActor();
        _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
    }
    bool CanDisplay() const override {
        // With no conversation to ask, the widget is shown; it hides only when there is one and it
        // has stopped gameplay.
        const Actor_Conversation* conversation = _conversation.Get();
        return !(conversation && conversation->gameplayStopped());
    }

private:
    engine::Ref<Actor_Conversation> _conversation;
};

// Shown only while each player has a view of his own.
class SplitScreenWidget : public CountingWidget {
public:
    bool CanDisplay() const override { return Multiplayer::cameraSplit(); }
};

// A player with a conversation state, and his HUD holding one widget of each rule, each with the
// object it shows below its own.
class HUDElementTest : public veyran::testing::RuntimeTest {
public:  // the table's steps reach the fixture through the test object
    Actor* player = nullptr;
    Actor_Conversation* conversation = nullptr;
    HUD* hud = nullptr;

    void SetUp() override {
        engine::GameObject* object = engine::GameObject::Create("Jory");
        {
            // The conversation is added and listed among the actor's behaviours before the batch
            // closes, and well before the HUD receives the actor and its widgets look the
            // conversation up.
            engine::CreationBatch batch(engine::Runtime::Current().world());
            player = object->AddComponent<Actor>();
            conversation = object->AddComponent<Actor_Conversation>();
            player->SetActorBehaviours({conversation});
        }
        hud = engine::GameObject::Create("HUD")->AddComponent<HUD>();
        AddWidget<PauseWidget>("Pause");
        AddWidget<ConversationWidget>("Conversation");
        AddWidget<SplitScreenWidget>("Split");
        hud->SetCurrentActor(player);
        // Lets the rules apply once, so that tests start from settled visibility: the split-screen
        // widget is already hidden, as there is a single view.
        StepFrames(1);
    }

    // Adds a widget under the given HUD, or under the fixture's own when none is given. The box
    // has to be the widget's first child, since Shown() finds it by that position.
    template <class T>
    T* AddWidget(const std::string& name, HUD* to = nullptr) {
        engine::GameObject* widget = engine::GameObject::Create(name);
        widget->transform().SetParent(&(to ? to : hud)->transform(), false);
        auto* element = widget->AddComponent<T>();
        engine::GameObject* shown = engine::GameObject::Create(name + " box");
        shown->transform().SetParent(&widget->transform(), false);
        element->SetParentObject(shown);
        return element;
    }
    static engine::GameObject* Shown(const HUD_Element* element) {
        // Gives null for a widget with no child, so a caller that dereferences the result needs a
        // widget made by AddWidget().
        return element->transform().GetChild(0) ? &element->transform().GetChild(0)->gameObject() : nullptr;
    }

    void Talk(Conversation::ConversationType type) {
        auto* made = engine::GameObject::Create("Conversation")->AddComponent<Conversation>();
        // The type decides whether gameplay stops, so it is set before the conversation starts.
        made->SetConversationType(type);
        conversation->StartConversation(made);
    }
};

// One row of the table: how to find the widget, how to enter and leave the condition, and the
// visibility expected outside and inside it. shownBefore is also what must hold again after leave.
struct RuleCase {
    std::string name;
    std::function<CountingWidget*(HUD&)> widget;
    std::function<void(HUDElementTest&)> enter, leave;
    bool shownBefore, shownDuring;
};

class HUDElementRule : public HUDElementTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(HUDElementRule, TheWidgetFollowsItsRuleEveryFrameAndKeepsRunningWhileHidden) {
    const RuleCase& c = GetParam();
    CountingWidget* widget = c.widget(*hud);
    ASSERT_NE(widget, nullptr);
    engine::GameObject* shown = Shown(widget);
    EXPECT_EQ(shown->activeSelf(), c.shownBefore);

    // Going round twice catches a widget that reacts to the first change and then stays stuck.
    for (int time = 0; time < 2; ++time) {  // and the second time
        c.enter(*this);
        EXPECT_EQ(shown->activeSelf(), c.shownBefore) << "changes only with the next frame";
        StepFrames(1);
        EXPECT_EQ(shown->activeSelf(), c.shownDuring);
        const int updates = widget->updates;
        StepFrames(3);
        // Three frames must add exactly three updates, also when the object is hidden; this would
        // fail if hiding switched off the widget itself.
        EXPECT_EQ(widget->updates, updates + 3);
        c.leave(*this);
        StepFrames(1);
        EXPECT_EQ(shown->activeSelf(), c.shownBefore);
    }
}

// Returns the base pointer whatever T is, so every instantiation has the one signature that
// RuleCase::widget takes.
template <class T>
CountingWidget* Find(HUD& hud) {
    return hud.GetElement<T>();
}

void Pause(HUDElementTest&) {
    PauseReceiver::Pause();
}
void Unpause(HUDElementTest&) {
    PauseReceiver::Unpause();
}
void Split(HUDElementTest&) {
    Multiplayer::BeginMultiplayer();
}
void Unsplit(HUDElementTest&) {
    Multiplayer::EndMultiplayer();
}

// The type is a template argument so that each instantiation can be named as a plain function
// taking just the fixture, as RuleCase::enter requires.
template <Conversation::ConversationType type>
void Talk(HUDElementTest& test) {
    test.Talk(type);
}
void StopTalking(HUDElementTest& test) {
    test.conversation->StopConversation();
}

// Two rows expect no change at all. The quip shows that a conversation alone does not hide the
// widget, only one that stops gameplay, and the last row shows that pausing does not affect a
// widget whose rule does not ask about it.
INSTANTIATE_TEST_SUITE_P(
    HUD, HUDElementRule,
    ::testing::Values(RuleCase{"Paused", &Find<PauseWidget>, &Pause, &Unpause, true, false},
                      RuleCase{"InAMissionDialogue", &Find<ConversationWidget>,
                               &Talk<Conversation::ConversationType::MissionDialogue>, &StopTalking, true,
                               false},
                      RuleCase{"InACutscene", &Find<ConversationWidget>,
                               &Talk<Conversation::ConversationType::Cutscene>, &StopTalking, true, false},
                      RuleCase{"InAQuipThatLeavesGameplayRunning", &Find<ConversationWidget>,
                               &Talk<Conversation::ConversationType::MissionQuip>, &StopTalking, true, true},
                      RuleCase{"SplitScreen", &Find<SplitScreenWidget>, &Split, &Unsplit, false, true},
                      RuleCase{"PausedDoesNotHideAConversationWidget", &Find<ConversationWidget>, &Pause,
                               &Unpause, true, true}),
    veyran::testing::CaseName());

TEST_F(HUDElementTest, AShownObjectHiddenFromOutsideIsShownAgainWhileTheRuleHolds) {
    engine::GameObject* shown = Shown(hud->GetElement<PauseWidget>());
    // The rule's answer stays true throughout, so the object comes back only if the widget
    // compares with the object's real state rather than with its own last answer.
    shown->SetActive(false);
    StepFrames(1);
    EXPECT_TRUE(shown->activeSelf());
}

TEST_F(HUDElementTest, AWidgetWithoutAnObjectToShowNeverChangesVisibility) {
    // This widget gets no SetParentObject() call. Its rule turns false with the pause, yet neither
    // it nor its child may be switched off, and it still updates in both frames.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<PauseWidget>();
    engine::GameObject* below = engine::GameObject::Create("Below");
    below->transform().SetParent(&bare->transform(), false);
    PauseReceiver::Pause();
    StepFrames(2);
    EXPECT_TRUE(below->activeSelf());
    EXPECT_TRUE(bare->gameObject().activeSelf());
    EXPECT_EQ(bare->updates, 2);
}

TEST_F(HUDElementTest, ASlideInAlertIsShownWhileItsBoxIsActive) {
    HUD_SlideInAlert* alert = AddWidget<HUD_SlideInAlert>("Alerts");
    // No one has set the popup box yet, so this first check covers the alert's starting state,
    // which is shown.
    StepFrames(1);
    EXPECT_TRUE(Shown(alert)->activeSelf());
    alert->SetPopupBoxActive(false);
    StepFrames(1);
    EXPECT_FALSE(Shown(alert)->activeSelf());
    alert->SetPopupBoxActive(true);
    StepFrames(1);
    EXPECT_TRUE(Shown(alert)->activeSelf());
}

// A second player HUD of forty widgets beside the first, the conversation widgets hidden by a
// dialogue and the split-screen ones by the single view.
TEST_F(HUDElementTest, ASteadyFrameOfTwoFullHUDsAllocatesNothing) {
    HUD* second = engine::GameObject::Create("HUD P2")->AddComponent<HUD>();
    // This one and thirteen rounds of three make 1 + 13 * 3 = 40, the count checked at the end.
    AddWidget<PauseWidget>("Pause", second);
    for (int i = 0; i < 13; ++i) {
        AddWidget<PauseWidget>("Pause", second);
        AddWidget<ConversationWidget>("Conversation", second);
        AddWidget<SplitScreenWidget>("Split", second);
    }
    // Both HUDs follow the same actor, so the single Talk() below hides the conversation widgets
    // of both.
    second->SetCurrentActor(player);
    StepFrames(2);
    Talk(Conversation::ConversationType::MissionDialogue);
    // The dialogue's visibility changes happen in these frames, before counting starts, so that
    // only unchanging frames are measured.
    StepFrames(2);
    {
        // Scoped so that the count covers the ten frames and none of the setup or the later
        // checks.
        veyran::testing::AllocationCounter allocations;
        StepFrames(10);
        EXPECT_EQ(allocations.count(), 0);
    }
    // Confirms that the frames measured really had hidden widgets in them.
    EXPECT_FALSE(Shown(second->GetElement<ConversationWidget>())->activeSelf());
    EXPECT_EQ(second->hudElements().size(), 40u);
}

}  // namespace
