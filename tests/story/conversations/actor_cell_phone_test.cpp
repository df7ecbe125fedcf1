/*
 * Takes a phone call from the shared game event to a finished conversation. The event carries a
 * conversation prefab, a delay and a custom value ID; the lead player's phone queues it, counts
 * the delay and rings through the HUD, and pressing interact starts the conversation. The tests
 * step game time to just before and just after the moment a change is due. A second fixture adds a
 * saver that looks at the custom values some seconds after its start and raises the same event for
 * a call still pending.
 */
#include "story/conversations/actor_cell_phone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversation_world.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_emitter.h"
#include "engine/scene/prefab.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/localisation/lingva_data.h"
#include "player/input/input_system_character.h"
#include "story/conversations/cell_phone_saver.h"
#include "story/conversations/hud_cell_phone.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_extra_controls.h"

namespace {

using conversation_test::Type;
using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventTrigger;

constexpr const char* kCallValue = "Call.Elder";
constexpr const char* kRing = "event:/UI/Phone/Ring";

// A node that talks for a second of game time.
class TalkNode : public ConversationAction {
public:
    engine::Routine ActionRoutine() override {
        // The wait is in game time. StopAction then ends the node and, as it is the only one, the
        // conversation; without it a queued second call would never get its turn.
        co_await engine::WaitSeconds{1};
        StopAction();
    }
};

// The lead player with a phone, a conversation behaviour and his input; his HUD with the row of
// extra controls and the phone's ring; the shared phone-call event; and a call template: a light
// dialogue of one node that lasts a second.
class CellPhoneTest : public conversation_test::ConversationWorld {
protected:
    CellPhoneTest() {
        // The event is in the globals before any player or saver exists, and RaiseCall uses the
        // same asset. The player comes before the HUD, which is bound to his actor, and the last
        // frame lets the new components update once before a test begins.
        callEvent = engine::Assets::Create<GameEventData>("CellPhoneCall");
        globals->cellPhoneCallEvent = callEvent;
        call = CallTemplate("Elder Call");
        player = MakePhonePlayer("Jory");
        MakeHud(player.actor);
        StepFrames(1);
    }

    static engine::Prefab* CallTemplate(const std::string& name) {
        return engine::Assets::Create<engine::Prefab>(name, [](engine::GameObject& root) {
            auto* conversation = root.AddComponent<Conversation>();
            conversation->SetConversationType(Type::MissionDialogue);
            conversation->SetFadeToBlack(false);
            engine::GameObject* node = engine::GameObject::Create("Hello");
            node->transform().SetParent(&root.transform(), false);
            node->AddComponent<TalkNode>();
        });
    }

    conversation_test::Speaker MakePhonePlayer(const std::string& name) {
        conversation_test::Speaker s = MakeSpeaker(name, nullptr, true);
        // The phone joins the actor's list after the player and his input.
        auto* added = s.object->AddComponent<Actor_CellPhone>();
        s.actor->AddBehaviours({added});
        // Only the first phone is kept, so a second player made inside a test does not replace the
        // lead player's.
        if (!phone) phone = added;
        return s;
    }

    void MakeHud(Actor* actor) {
        engine::GameObject* root = engine::GameObject::Create("HUD");
        engine::GameObject* element = engine::GameObject::Create("Extra Controls");
        element->transform().SetParent(&root->transform(), false);
        engine::GameObject* row = engine::GameObject::Create("Row");
        row->transform().SetParent(&element->transform(), false);
        controls = element->AddComponent<HUD_ExtraControls>();
        controls->SetRow(row);
        controls->SetControlTemplate(
            engine::Assets::Create<engine::Prefab>("Control", [](engine::GameObject& c) {
                c.AddComponent<engine::Image>();
                c.AddComponent<engine::RichTextLabel>();
            }));
        engine::GameObject* phoneObject = engine::GameObject::Create("Cell Phone");
        phoneObject->transform().SetParent(&root->transform(), false);
        ring = phoneObject->AddComponent<HUD_CellPhone>();
        emitter = phoneObject->AddComponent<engine::AudioEmitter>();
        engine::AudioCatalog catalog;
        // A looping ring plays until it is stopped, so a silent emitter means the answer stopped
        // it. With a fade-out of 0 ms there is no tail to wait for before checking.
        catalog.events.push_back({.path = kRing, .looping = true, .fadeOutMs = 0});
        engine::Audio::LoadCatalog(catalog);
        emitter->eventPath = kRing;
        ring->SetRingingEmitter(emitter);
        ring->SetAnswerLingva(engine::Assets::Create<Corvo::Lingva::LingvaData>(
            "Text/Phone.Answer",
            std::vector{Corvo::Lingva::LingvaLine{Corvo::Lingva::LingvaLanguage::English, "Answer"}}));
        root->AddComponent<HUD>()->SetCurrentActor(actor);
    }

    // The designers' way in: the shared event with its payload.
    void RaiseCall(engine::Prefab* prefab, float delay, const std::string& customValue = "") {
        // The payload is a list of named entries, the same three names as in the saver's trigger.
        // A null prefab still gets its entry, only with an empty reference, which is how a call
        // without a template is raised.
        GameEventTrigger trigger(callEvent);
        trigger.objects.push_back({"ConversationPrefab", engine::Ref<engine::Object>(prefab)});
        trigger.floats.push_back({"Delay", delay});
        trigger.strings.push_back({"CustomValueID", customValue});
        trigger.Trigger(false);
    }

    void Answer() {
        // The button is down for one frame and then released, so that the next Answer is a new
        // press; some tests answer twice.
        player.character->interact.UpdateButton(true);
        StepFrames(1);
        player.character->interact.UpdateButton(false);
    }
    bool Conversing() const { return player.conversation->conversing(); }
    bool Holds(GateState state) const { return player.actor->gates().Holds(state); }

    GameEventData* callEvent = nullptr;
    engine::Prefab* call = nullptr;
    conversation_test::Speaker player;
    Actor_CellPhone* phone = nullptr;
    HUD_ExtraControls* controls = nullptr;
    HUD_CellPhone* ring = nullptr;
    engine::AudioEmitter* emitter = nullptr;
};

// The queue entry outlives the ringing: it goes only when the conversation ends, so phoneQueued
// and inPhoneCall are both true while he talks.
TEST_F(CellPhoneTest, ACallIsQueuedRingsAfterItsDelayIsAnsweredAndLeavesWithItsConversation) {
    RaiseCall(call, 2, kCallValue);
    // No frame has passed yet, so the queue, the custom value and the gate have all changed while
    // the event was being raised.
    EXPECT_TRUE(phone->phoneQueued());
    EXPECT_EQ(CustomValues::GetCustomValue(kCallValue), 1) << "a save keeps the call pending";
    EXPECT_TRUE(Holds(GateState::PhoneQueued));
    EXPECT_FALSE(Holds(GateState::PhoneRinging));

    StepSeconds(1.9f);
    EXPECT_FALSE(ring->ringActive());
    StepSeconds(0.2f);
    EXPECT_TRUE(phone->cellPhoneRinging());
    EXPECT_TRUE(Holds(GateState::PhoneRinging));
    EXPECT_TRUE(ring->ringActive() && ring->CanDisplay());
    EXPECT_TRUE(emitter->IsPlaying());
    ASSERT_EQ(controls->controls().size(), 1u);
    const auto* label = controls->controls().front()->GetComponent<engine::RichTextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Answer");

    StepSeconds(3);  // a call that is not answered rings on
    EXPECT_TRUE(phone->cellPhoneRinging());

    Answer();
    EXPECT_TRUE(phone->inPhoneCall());
    EXPECT_TRUE(Holds(GateState::InPhoneCall));
    EXPECT_FALSE(ring->ringActive());
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_TRUE(controls->controls().empty());
    EXPECT_TRUE(Conversing()) << "the call's conversation runs for him";
    EXPECT_TRUE(phone->phoneQueued()) << "until its conversation ends";
    StepFrames(1);
    EXPECT_FALSE(phone->cellPhoneRinging());

    StepSeconds(1.5f);
    EXPECT_FALSE(Conversing());
    EXPECT_FALSE(phone->phoneQueued());
    EXPECT_FALSE(phone->inPhoneCall());
    EXPECT_EQ(CustomValues::GetCustomValue(kCallValue), 1) << "clearing it is the call's own business";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0) << Logged();
}

TEST_F(CellPhoneTest, TheDelayRunsOnlyWhileGameplayGoesOnAndASecondCallWaitsItsTurn) {
    Conversation* dialogue = MakeConversation(Type::MissionDialogue, false);
    AddNode<TalkNode>(dialogue);
    dialogue->StartConversation(player.actor);
    StepFrames(1);
    RaiseCall(call, 5);
    RaiseCall(CallTemplate("Second Call"), 2);
    // The two steps make 5.5 s, of which the dialogue takes about 1, so the first call has counted
    // some 4.5 of its 5 s and stays quiet. Another 0.8 s brings it to about 5.3 and it rings.
    StepSeconds(1.2f);
    ASSERT_FALSE(Conversing()) << "the dialogue of a second is over";
    StepSeconds(4.3f);
    EXPECT_FALSE(phone->cellPhoneRinging()) << "the dialogue's second did not count";
    StepSeconds(0.8f);
    EXPECT_TRUE(phone->cellPhoneRinging());

    Answer();
    StepSeconds(1.2f);  // the first call's conversation of a second, then its end
    // The call talked for about 1 of the 1.2 s, leaving the second call some 0.2 s counted. With
    // 1.5 more it has 1.7 of its 2 s and is still quiet; the last 0.6 takes it to about 2.3.
    ASSERT_FALSE(Conversing());
    ASSERT_EQ(phone->phoneCallQueue().size(), 1u);
    EXPECT_FALSE(phone->cellPhoneRinging());
    StepSeconds(1.5f);
    EXPECT_FALSE(phone->cellPhoneRinging()) << "the second counts its own full delay, after the first call";
    StepSeconds(0.6f);
    EXPECT_TRUE(phone->cellPhoneRinging());
}

TEST_F(CellPhoneTest, ARingingCallWaitsWhileHeIsBusyAndOnlyTheLeadPlayerTakesCalls) {
    conversation_test::Speaker second = MakePhonePlayer("Dax");
    StepFrames(1);
    RaiseCall(call, 0);
    StepFrames(1);
    EXPECT_TRUE(phone->cellPhoneRinging());
    EXPECT_FALSE(second.actor->GetBehaviour<Actor_CellPhone>()->phoneQueued()) << "not the lead player";

    // A light conversation leaves the game running (the call stays rung) but holds the answer back.
    Conversation* quip = MakeConversation(Type::MissionQuip, false);
    AddNode<TalkNode>(quip);
    quip->StartConversation(player.actor);
    StepFrames(2);
    ASSERT_TRUE(Conversing());
    // The phone and the HUD keep separate ringing states. The phone's drops while he is talking,
    // and with it the chance to answer, but the call keeps its place and can be answered after the
    // quip.
    EXPECT_FALSE(phone->cellPhoneRinging());
    EXPECT_TRUE(ring->ringActive()) << "the HUD rings on";
    Answer();
    EXPECT_FALSE(phone->inPhoneCall()) << "interact does not answer now";
    StepSeconds(1.2f);
    ASSERT_FALSE(Conversing());
    EXPECT_TRUE(phone->cellPhoneRinging());
    Answer();
    EXPECT_TRUE(phone->inPhoneCall());
}

TEST_F(CellPhoneTest, ACallWithNothingToSayIsDroppedWithAnErrorAndTheNextOneComes) {
    RaiseCall(nullptr, 0);
    EXPECT_FALSE(phone->phoneQueued()) << "no template, no call";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "a call without a conversation template"), 1u) << Logged();

    // A prefab without a Conversation is accepted into the queue, unlike the null one above, and
    // is gone once he has tried to answer it.
    auto* silent = engine::Assets::Create<engine::Prefab>("Silent Call", [](engine::GameObject&) {});
    RaiseCall(silent, 0);
    RaiseCall(call, 1);
    StepFrames(1);
    Answer();
    EXPECT_EQ(phone->phoneCallQueue().size(), 1u) << "the silent call left the queue";
    EXPECT_FALSE(phone->inPhoneCall());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the call has no conversation to start"), 1u) << Logged();
    StepSeconds(1.1f);
    EXPECT_TRUE(phone->cellPhoneRinging()) << "the real call counted its delay and rings";
    Answer();
    EXPECT_TRUE(Conversing());
}

// ---- the saver ---------------------------------------------------------------------------------------

class CellPhoneSaverTest : public CellPhoneTest {
protected:
    CellPhoneSaver* MakeSaver(bool withSlot = true) {
        auto* saver = engine::GameObject::Create("Cell Phone Saver")->AddComponent<CellPhoneSaver>();
        GameEventTrigger trigger(callEvent);
        // The prefab slot is sent empty on purpose: the saver fills it with the prefab paired with
        // the pending value. With withSlot false there is no entry to fill, so the call cannot be
        // raised.
        if (withSlot) trigger.objects.push_back({"ConversationPrefab", nullptr});
        trigger.floats.push_back({"Delay", 1});
        trigger.strings.push_back({"CustomValueID", kCallValue});
        saver->SetPhoneTrigger({trigger});
        // The pair that is not pending comes first, so a saver that just took the first entry
        // would queue `other` and fail the test.
        saver->SetIDPairs({{"Call.Other", other}, {kCallValue, call}});
        return saver;
    }
    engine::Prefab* other = CallTemplate("Other Call");
};

TEST_F(CellPhoneSaverTest, APendingCallIsQueuedAgainThreeSecondsAfterTheStartOnce) {
    CustomValues::SetCustomValue(kCallValue, 1);
    CellPhoneSaver* saver = MakeSaver();
    // 2.9 s and then 3.1 s lie on either side of the three-second wait. The trigger's own delay of
    // 1 s starts only once the call is queued.
    StepSeconds(2.9f);
    EXPECT_FALSE(phone->phoneQueued());
    StepSeconds(0.2f);
    ASSERT_TRUE(phone->phoneQueued());
    EXPECT_TRUE(saver->checked());
    EXPECT_EQ(phone->phoneCallQueue().front().callPrefab.Get(), call) << "the pair whose value is 1";
    EXPECT_FLOAT_EQ(phone->phoneCallQueue().front().totalDelay, 1) << "its delay applies again";
    StepSeconds(5);
    EXPECT_EQ(phone->phoneCallQueue().size(), 1u) << "once per start";
}

TEST_F(CellPhoneSaverTest, NoPendingCallQueuesNothingAndABrokenTriggerSaysWhy) {
    MakeSaver();
    StepSeconds(3.5f);
    EXPECT_FALSE(phone->phoneQueued());

    CustomValues::SetCustomValue(kCallValue, 1);
    // The first saver has already made its one check during the 3.5 s above, so the value set just
    // now concerns only this one.
    MakeSaver(false);
    StepSeconds(3.5f);
    EXPECT_FALSE(phone->phoneQueued());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot be queued again"), 1u) << Logged();
}

}  // namespace
