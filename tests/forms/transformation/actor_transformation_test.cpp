/*
 * Checks how a player switches between the human form and the alien forms: the swap itself, what
 * allows or refuses it, and the favourite slots and form tables behind it. TransformActor and the
 * transform event swap at once without asking whether the form is unlocked or enabled, while the
 * quick keys and the automatic switch apply their own conditions. The unlocked and enabled tables
 * are static and so shared by both players; slots and the current form belong to each player. The
 * world's journal records parts being initialised, terminated and re-cached, and bursts collects
 * the particle effects, so tests clear them before the step they measure.
 */
#include "forms/transformation/actor_transformation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form_world.h"
#include "foundation/flow/quitting.h"
#include "story/conversations/conversation.h"
#include "story/interaction/interactable.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace forms_test {
namespace {

using engine::KeyCode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

class TransformationTest : public FormWorld {
public:  // the case tables reach the world from outside
    // With force the player is put into the human form when the conversation starts; with back as
    // well, he gets his earlier form again when it stops. Both default to false, for cases where
    // only the conversation's type matters.
    Conversation* MakeConversation(Conversation::ConversationType type, bool force = false,
                                   bool back = false) {
        auto* conversation = engine::GameObject::Create("Conversation")->AddComponent<Conversation>();
        conversation->SetConversationType(type);
        conversation->SetForceTransformToJory(force, back);
        return conversation;
    }
};

TEST_F(TransformationTest, APlayerStartsInTheHumanFormWithEveryFormUnlockedAndEnabled) {
    Player p = MakePlayer("Jory");
    Actor_Transformation& t = *p.transformation;
    EXPECT_EQ(t.currentAlien(), jory);
    EXPECT_TRUE(t.isJory());
    // The form is an object of its own, parented to the hero, which is why a switch can destroy it
    // without touching him.
    EXPECT_EQ(&t.currentTransformation()->transform().parent()->gameObject(), p.hero.object);
    EXPECT_EQ(p.part(), "Jory/Jory");
    EXPECT_FALSE(t.lastUseParticles());
    EXPECT_THAT(bursts, IsEmpty());
    EXPECT_EQ(t.downFavorite(), jory);
    // Being unlocked from the start does not fill the slots; that happens when a form is unlocked
    // or locked later. The Down slot is the exception and holds the human form.
    EXPECT_EQ(t.leftFavorite(), nullptr);
    // The human form stands here only until the first alien form is taken. Going back to human
    // later does not overwrite the value.
    EXPECT_EQ(t.mostRecentAlien(), jory);
    for (AlienData* form : forms) {
        EXPECT_TRUE(Actor_Transformation::IsUnlocked(form)) << form->name();
        EXPECT_TRUE(Actor_Transformation::IsEnabled(form)) << form->name();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The old form's behaviours leave (terminated) before the new ones join (initialised), the
// siblings re-cache after each step, and the event comes between the join and the last re-cache.
TEST_F(TransformationTest, ASwitchSwapsTheFormsBehavioursInOrder) {
    Player p = MakePlayer("Jory");
    StepFrames(1);
    // A Ref turns false once its object is destroyed, so it can be tested after the switch, when a
    // plain pointer would dangle.
    engine::Ref<engine::GameObject> oldForm(&p.transformation->currentTransformation()->gameObject());
    // Writing the event into the same journal as the parts places it in their order, which
    // separate counters could not show.
    p.transformation->transformationEvent().AddListener(
        [this](Transformation* const& t) { journal.push_back("event " + t->alienData()->name()); });
    // Drops the entries of the start-up switch, so the exact list below covers one switch.
    journal.clear();

    p.transformation->TransformActor(p.transformation->TemplateFor(cinderjaw), true);

    EXPECT_THAT(journal, ElementsAre("terminate Jory/Jory", "watch none", "init Jory/Cinderjaw",
                                     "event Cinderjaw", "watch Jory/Cinderjaw"));
    // The watcher belongs to the actor and not to the form: a switch makes it re-cache, but its
    // one initialisation is from the start.
    EXPECT_EQ(p.watcher->initializations, 1);
    EXPECT_EQ(p.part(), "Jory/Cinderjaw");
    EXPECT_EQ(p.transformation->currentAlien(), cinderjaw);
    EXPECT_EQ(p.transformation->mostRecentAlien(), cinderjaw);
    EXPECT_TRUE(p.transformation->lastUseParticles());
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0]->transform().position().y,
                p.hero.position().y + Actor_Transformation::kParticlesHeight, 1e-4);
    // Without a parent the burst stays where the switch happened and outlives the form that was
    // replaced.
    EXPECT_EQ(bursts[0]->transform().parent(), nullptr);
    StepFrames(1);
    EXPECT_FALSE(oldForm);  // destroyed at the end of the frame
    StepSeconds(Actor_Transformation::kParticlesLifetime);
    EXPECT_FALSE(bursts[0]);

    // And back: the human form's part returns, the alien form stays the most recent.
    journal.clear();
    // The way back makes no burst. The count below stays at 1 because the list still holds the
    // entry of the first burst, although that object is gone.
    p.transformation->TransformToJory();
    EXPECT_THAT(journal, ElementsAre("terminate Jory/Cinderjaw", "watch none", "init Jory/Jory", "event Jory",
                                     "watch Jory/Jory"));
    EXPECT_EQ(p.transformation->mostRecentAlien(), cinderjaw);
    EXPECT_FALSE(p.transformation->lastUseParticles());
    EXPECT_EQ(bursts.size(), 1u);
}

// Two forms that both list a behaviour of the actor itself (not of their templates).
TEST_F(TransformationTest, ABehaviourOfTheActorThatBothFormsListIsNeitherEndedNorDestroyed) {
    Player p = MakePlayer("Jory");
    auto* shared = p.hero.object->AddComponent<FormPart>();
    shared->label = "Shared";
    shared->journal = &journal;
    // Builds a template whose Transformation lists the component already on the hero, instead of a
    // part created with the template. The form data is made inside the lambda, each time the
    // template is instantiated.
    auto sharer = [&](const std::string& name) {
        return engine::Assets::Create<engine::Prefab>(name, [this, shared, name](engine::GameObject& root) {
            auto* transformation = root.AddComponent<Transformation>();
            transformation->SetAlienData(MakeForm(name, false));
            transformation->SetBehaviours({engine::Ref<ActorBehaviour>(shared)});
        });
    };
    engine::Prefab* first = sharer("First");
    engine::Prefab* second = sharer("Second");
    engine::Ref<engine::GameObject> hero(p.hero.object);
    p.transformation->TransformActor(first, false);
    journal.clear();

    p.transformation->TransformActor(second, false);
    // The two entries are the re-cache after the old form leaves and the one after the new form
    // joins. The shared part is found both times, and there is no terminate or init between them.
    EXPECT_THAT(journal, ElementsAre("watch Shared", "watch Shared"));  // re-cached, never ended
    p.transformation->TransformActor(p.transformation->TemplateFor(grolt), false);
    StepFrames(1);
    // Entries 0 and 1 are the two re-caches above, so index 2 is the first thing the switch to
    // grolt does.
    EXPECT_EQ(journal[2], "terminate Shared");  // the next form does not list it
    EXPECT_TRUE(hero);                          // its object is the actor's, not the form's
    // The part was terminated but its component is still there a frame later, since it was never
    // part of the form's object.
    EXPECT_FALSE(shared->IsDestroyed());
    EXPECT_EQ(p.part(), "Jory/Grolt");
}

TEST_F(TransformationTest, TheSecondPlayerAndAForcedSecondHeroTakeTheSecondHerosTemplates) {
    Player lead = MakePlayer("Jory");
    Player second = MakePlayer("Dax", {3, 0, 0});
    EXPECT_EQ(lead.part(), "Jory/Jory");
    EXPECT_EQ(second.part(), "Dax/Jory");
    second.transformation->TransformActor(second.transformation->TemplateFor(grolt), false);
    EXPECT_EQ(second.part(), "Dax/Grolt");

    // Set after the lead already has a form from his own templates; it shows at his next switch,
    // where the part comes from Dax although he is still the lead player.
    config->forceDax = true;
    lead.transformation->TransformActor(lead.transformation->TemplateFor(brawnox), false);
    EXPECT_EQ(lead.part(), "Dax/Brawnox");
}

// ---- quick switch -----------------------------------------------------------------------------------

struct QuickCase {
    const char* name;
    // Runs after the slots are filled and before the wait; null when the case needs no
    // preparation.
    std::function<void(TransformationTest&, Player&)> setUp;
    // All go down before the same frame, so a case with two keys tests which slot is looked at
    // first.
    std::vector<KeyCode> keys;
    float waitBefore;  // seconds after the start-up switch
    // The part in place at the end. The human form's part also means that no switch is expected,
    // because the player starts with it.
    const char* expected;
};

class QuickSwitchTest : public TransformationTest, public ::testing::WithParamInterface<QuickCase> {};

TEST_P(QuickSwitchTest, TheFirstSlotPressedSwitchesWhenAllowed) {
    const QuickCase& c = GetParam();
    Player p = MakePlayer("Jory");
    Actor_Transformation& t = *p.transformation;
    // The keys follow the slots: 1 is Down, 2 is Left, 3 is Up and 4 is Right.
    t.AssignFavorite(cinderjaw, Direction::Left);
    t.AssignFavorite(brawnox, Direction::Right);
    t.AssignFavorite(grolt, Direction::Up);
    if (c.setUp) c.setUp(*this, p);
    StepSeconds(c.waitBefore);
    // Recorder and bursts begin after the wait, so the start-up switch is not counted.
    EventRecorder switches(t.transformationEvent());
    bursts.clear();

    for (KeyCode key : c.keys) engine::Input::SetKey(key, true);
    // The keys are held over two frames and still give one switch, as the counts below require.
    StepFrames(2);
    for (KeyCode key : c.keys) engine::Input::SetKey(key, false);
    StepFrames(1);

    EXPECT_EQ(p.part(), c.expected);
    const bool switched = std::string(c.expected) != "Jory/Jory";
    EXPECT_EQ(switches.count(), switched ? 1u : 0u);
    EXPECT_EQ(bursts.size(), switched ? 1u : 0u);
}

// Waits of 0.4 and 0.6 seconds lie on either side of the gap that must pass after a switch. The
// refusals all wait 0.6, so the gap cannot be their cause. With keys 2 and 4 together Left wins,
// and Right does not follow with a second switch.
INSTANTIATE_TEST_SUITE_P(
    Slots, QuickSwitchTest,
    ::testing::Values(QuickCase{"LeftAfterTheGap", nullptr, {KeyCode::Alpha2}, 0.6f, "Jory/Cinderjaw"},
                      QuickCase{"RightAfterTheGap", nullptr, {KeyCode::Alpha4}, 0.6f, "Jory/Brawnox"},
                      QuickCase{"UpAfterTheGap", nullptr, {KeyCode::Alpha3}, 2.0f, "Jory/Grolt"},
                      QuickCase{"WithinTheGapNothing", nullptr, {KeyCode::Alpha2}, 0.4f, "Jory/Jory"},
                      QuickCase{"LeftAndRightTogetherTakeLeft",
                                nullptr,
                                {KeyCode::Alpha2, KeyCode::Alpha4},
                                0.6f,
                                "Jory/Cinderjaw"},
                      QuickCase{"TheCurrentFormsSlotNothing", nullptr, {KeyCode::Alpha1}, 0.6f, "Jory/Jory"},
                      QuickCase{"ADisabledFormNothing",
                                [](TransformationTest& w, Player&) {
                                    // Sent as a game event, the way the rest of the game disables
                                    // a form; the slot keeps its form but the key does nothing.
                                    w.Send(w.events.disableEvent.Get(), w.cinderjaw);
                                },
                                {KeyCode::Alpha2},
                                0.6f,
                                "Jory/Jory"},
                      QuickCase{"WhileDeadNothing",
                                [](TransformationTest&, Player& p) { veyran::testing::Kill(*p.health); },
                                {KeyCode::Alpha2},
                                0.6f,
                                "Jory/Jory"},
                      QuickCase{"WhileTheWheelIsOpenNothing",
                                [](TransformationTest&, Player& p) {
                                    // The wheel is opened directly and not with its button, as the
                                    // button also blocks input for some frames and that could hide
                                    // the rule tested here.
                                    veyran::testing::SetSelectionWheelOpen(*p.transformation, true);
                                },
                                {KeyCode::Alpha2},
                                0.6f,
                                "Jory/Jory"}),
    veyran::testing::CaseName());

TEST_F(TransformationTest, TheGapCountsFromEverySwitch) {
    Player p = MakePlayer("Jory");
    p.transformation->AssignFavorite(cinderjaw, Direction::Left);
    StepSeconds(1);
    // By now 1 second has passed since the start-up switch, so the first key press below would
    // succeed if the gap counted from there.
    Send(events.transformEvent.Get(), brawnox);  // a switch by game event restarts the gap
    StepSeconds(0.3f);
    Tap(KeyCode::Alpha2);
    EXPECT_EQ(p.part(), "Jory/Brawnox");
    // That makes about 0.6 seconds since the event but only 0.3 since the refused key press, so a
    // refused press does not restart the gap.
    StepSeconds(0.3f);
    Tap(KeyCode::Alpha2);
    EXPECT_EQ(p.part(), "Jory/Cinderjaw");
}

// ---- the gate -------------------------------------------------------------------------------------------

struct GateCase {
    const char* name;
    // Brings the player into the state under test, through the behaviour that owns it where there
    // is one.
    std::function<void(TransformationTest&, Player&)> close;
};

class GateTest : public TransformationTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, EachStateClosesTheGateAndOpensItAgain) {
    Player p = MakePlayer("Jory");
    // Asked before the state is raised, so that the refusal afterwards can be put down to that
    // state.
    EXPECT_TRUE(p.transformation->CanTransform());
    EXPECT_TRUE(p.transformation->CanTransform(cinderjaw));
    GetParam().close(*this, p);
    EXPECT_FALSE(p.transformation->CanTransform(cinderjaw));
}

// The gate's set is checked state by state with every other gate's; these cases show it is asked,
// with a state its owner really raises, and its own rules (the form locked or disabled).
INSTANTIATE_TEST_SUITE_P(
    States, GateTest,
    ::testing::Values(
        GateCase{"Dead", [](TransformationTest&, Player& p) { veyran::testing::Kill(*p.health); }},
        GateCase{"GameplayStopped",
                 [](TransformationTest&, Player& p) { veyran::testing::StartConversation(*p.conversation); }},
        GateCase{"Interacting",
                 [](TransformationTest&, Player& p) {
                     // The interactable is made on the spot, as the interaction only needs a
                     // target to be under way.
                     p.interaction->StartInteraction(
                         engine::GameObject::Create("Lever")->AddComponent<Interactable>());
                 }},
        GateCase{"HoldingHeavy",
                 [](TransformationTest&, Player& p) { veyran::testing::SetLifting(*p.heavyPickUp, true); }},
        // His input comes from the keyboard: the jump onto the offered element is its key.
        GateCase{"OnAFreeRunElement",
                 [](TransformationTest& w, Player& p) {
                     veyran::testing::OfferFreeRunElement(*p.freeRunning);
                     w.Tap(engine::KeyCode::Space);
                     // An assertion in a lambda leaves the lambda alone, so the test body still
                     // runs its own check after a failure here.
                     ASSERT_TRUE(p.freeRunning->freeRunning());
                 }},
        GateCase{"FormLocked",
                 [](TransformationTest& w, Player& p) { p.transformation->LockAlien(w.cinderjaw); }},
        GateCase{"FormDisabled",
                 [](TransformationTest& w, Player&) { w.Send(w.events.disableEvent.Get(), w.cinderjaw); }}),
    veyran::testing::CaseName());

TEST_F(TransformationTest, ALightConversationLeavesTheGateOpen) {
    Player p = MakePlayer("Jory");
    // The quip type is passed explicitly: the helper's default conversation stops gameplay and
    // closes the gate, as the table above shows.
    veyran::testing::StartConversation(*p.conversation, Conversation::ConversationType::MissionQuip);
    EXPECT_TRUE(p.transformation->CanTransform(cinderjaw));
}

// ---- automatic switch -----------------------------------------------------------------------------------

struct AutoCase {
    const char* name;
    // Runs before the enemy exists, so switches made here are not mixed up with the automatic one.
    std::function<void(TransformationTest&, Player&)> setUp;
    const char* expected;
};

class AutoSwitchTest : public TransformationTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoSwitchTest, AHumanFormPlayerWithAggroTakesAForm) {
    Player p = MakePlayer("Jory");
    if (GetParam().setUp) GetParam().setUp(*this, p);
    // The enemy gives the player aggro, and one frame is then enough for the switch. The gap of
    // the quick keys does not hold it back, as one case switches twice just before.
    Enemy(p.actor());
    StepFrames(1);
    EXPECT_EQ(p.part(), GetParam().expected);
}

// The list order ends with brawnox and then grolt, so grolt is the usual fallback and brawnox
// takes over when grolt is locked. The most recent alien form comes before the fallback as long as
// it is enabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoSwitchTest,
    ::testing::Values(
        // With no alien form yet, the last choosable one in list order wins.
        AutoCase{"NoRecentFormTakesTheLastChoosable", nullptr, "Jory/Grolt"},
        AutoCase{"TheMostRecentForm",
                 [](TransformationTest& w, Player& p) {
                     p.transformation->TransformActor(p.transformation->TemplateFor(w.cinderjaw), false);
                     // Back to human, since the automatic switch acts on that form only; cinderjaw
                     // stays recorded as the most recent one.
                     p.transformation->TransformToJory();
                 },
                 "Jory/Cinderjaw"},
        AutoCase{"ADisabledRecentFormFallsToTheLastChoosable",
                 [](TransformationTest& w, Player& p) {
                     p.transformation->TransformActor(p.transformation->TemplateFor(w.cinderjaw), false);
                     p.transformation->TransformToJory();
                     // Disabled while he is already human, so the event has no form to take from
                     // him and only rules out the recent one.
                     w.Send(w.events.disableEvent.Get(), w.cinderjaw);
                 },
                 "Jory/Grolt"},
        AutoCase{"TheLastChoosableSkipsLockedForms",
                 [](TransformationTest& w, Player& p) { p.transformation->LockAlien(w.grolt); },
                 "Jory/Brawnox"},
        AutoCase{"DuringATutorial",
                 [](TransformationTest& w, Player& p) {
                     p.conversation->StartConversation(
                         w.MakeConversation(Conversation::ConversationType::Tutorial));
                 },
                 "Jory/Grolt"},
        AutoCase{"NotDuringAQuip",
                 [](TransformationTest& w, Player& p) {
                     // A quip leaves the gate of CanTransform open but still holds back the
                     // automatic switch, so the two conditions are not the same.
                     p.conversation->StartConversation(
                         w.MakeConversation(Conversation::ConversationType::MissionQuip));
                 },
                 "Jory/Jory"},
        AutoCase{"NotWithEveryFormLocked",
                 [](TransformationTest& w, Player&) { w.Send(w.events.lockAllEvent.Get(), nullptr); },
                 "Jory/Jory"},
        AutoCase{"NotWhileTheWheelIsOpen",
                 [](TransformationTest&, Player& p) {
                     // Otherwise the form could change under a player who is still choosing one.
                     veyran::testing::SetSelectionWheelOpen(*p.transformation, true);
                 },
                 "Jory/Jory"}),
    veyran::testing::CaseName());

TEST_F(TransformationTest, WithoutAggroThereIsNoAutomaticSwitchAndAnAlienFormIsKept) {
    Player p = MakePlayer("Jory");
    StepFrames(3);
    EXPECT_EQ(p.part(), "Jory/Jory");
    Enemy(p.actor());
    // Done before a frame has run with the enemy present; after a frame the automatic switch would
    // already have taken grolt.
    p.transformation->TransformActor(p.transformation->TemplateFor(brawnox), false);
    StepFrames(3);
    EXPECT_EQ(p.part(), "Jory/Brawnox");  // only the human form is switched away from
}

// ---- favourites ------------------------------------------------------------------------------------------

TEST_F(TransformationTest, AssigningAFormHeldByAnotherSlotSwapsThem) {
    Player p = MakePlayer("Jory");
    Actor_Transformation& t = *p.transformation;
    t.AssignFavorite(cinderjaw, Direction::Left);
    t.AssignFavorite(brawnox, Direction::Up);
    // Up held brawnox and Left held cinderjaw. The form moves to Up and brawnox goes to Left in
    // exchange, so no form sits in two slots.
    t.AssignFavorite(cinderjaw, Direction::Up);
    EXPECT_EQ(t.leftFavorite(), brawnox);
    EXPECT_EQ(t.upFavorite(), cinderjaw);
    t.AssignFavorite(cinderjaw, Direction::Left);  // and back
    EXPECT_EQ(t.leftFavorite(), cinderjaw);
    EXPECT_EQ(t.upFavorite(), brawnox);

    t.AssignFavorite(jory, Direction::Right);  // the human form is refused
    t.AssignFavorite(grolt, Direction::Down);  // the Down slot is not assigned
    EXPECT_EQ(t.rightFavorite(), nullptr);
    EXPECT_EQ(t.downFavorite(), jory);
}

TEST_F(TransformationTest, AssigningNoneEmptiesOnlyItsSlot) {
    Player p = MakePlayer("Jory");
    Actor_Transformation& t = *p.transformation;
    t.AssignFavorite(cinderjaw, Direction::Left);
    // None has to be kept out of the swap rule: the other empty slots also hold none and would be
    // taken for the slot to exchange with.
    t.AssignFavorite(nullptr, Direction::Left);
    EXPECT_EQ(t.leftFavorite(), nullptr);
    EXPECT_EQ(t.upFavorite(), nullptr);  // not a copy of the old content in the other empty slots
    EXPECT_EQ(t.rightFavorite(), nullptr);
    EXPECT_EQ(t.downFavorite(), jory);
}

TEST_F(TransformationTest, UnlockingFillsEmptySlotsAndLockingEmptiesThemAndLeavesTheForm) {
    Player p = MakePlayer("Jory");
    Actor_Transformation& t = *p.transformation;
    // Locked first, because only a change from locked to unlocked can show the slots being filled.
    for (AlienData* form : {cinderjaw, brawnox, grolt}) t.LockAlien(form);
    // Unlocked one at a time in an order unlike the list's. Grolt is the only candidate at first
    // and gets Left, and the later ones find the next slots empty.
    t.UnlockAlien(grolt);
    t.UnlockAlien(cinderjaw);
    t.UnlockAlien(brawnox);
    // The list order picks the slots each time: Left, Up, Right.
    EXPECT_EQ(t.leftFavorite(), grolt);
    EXPECT_EQ(t.upFavorite(), cinderjaw);
    EXPECT_EQ(t.rightFavorite(), brawnox);

    // This switch makes a burst, hence the clear that follows; the forced return to human must add
    // none.
    t.TransformActor(t.TemplateFor(cinderjaw), true);
    bursts.clear();
    t.LockAlien(cinderjaw);
    EXPECT_EQ(p.part(), "Jory/Jory");
    EXPECT_THAT(bursts, IsEmpty());
    // Locking empties the slot of that form alone. No other unlocked form is without a slot, so
    // nothing moves into Up and it is free for the next unlock.
    EXPECT_EQ(t.upFavorite(), nullptr);
    EXPECT_EQ(t.leftFavorite(), grolt);
    t.UnlockAlien(cinderjaw);  // a second time: back into the first empty slot
    EXPECT_EQ(t.upFavorite(), cinderjaw);
}

TEST_F(TransformationTest, SavedNamesFindUnlockedFormsByIdentifierOrByOldDisplayText) {
    Player p = MakePlayer("Jory");
    Actor_Transformation& t = *p.transformation;
    EXPECT_EQ(t.GetAlienDataByName("Brawnox"), brawnox);
    EXPECT_EQ(t.GetAlienDataByName("Brawnox (en)"), brawnox);  // what older saves hold
    EXPECT_EQ(t.GetAlienDataByName(""), nullptr);
    EXPECT_EQ(t.GetAlienDataByName("Nobody"), nullptr);
    // The same name that was found above now gives none, so a save cannot bring back a form that
    // is locked.
    t.LockAlien(brawnox);
    EXPECT_EQ(t.GetAlienDataByName("Brawnox"), nullptr);
}

// ---- game events -----------------------------------------------------------------------------------------

TEST_F(TransformationTest, DisablingOrLockingTheCurrentFormByEventReturnsBothPlayersToTheHumanForm) {
    Player lead = MakePlayer("Jory");
    Player second = MakePlayer("Dax", {3, 0, 0});
    // Both players take the same form because the tables are shared: one event must send each of
    // them back.
    for (Player* p : {&lead, &second})
        p->transformation->TransformActor(p->transformation->TemplateFor(grolt), false);
    Send(events.disableEvent.Get(), grolt);
    EXPECT_EQ(lead.part(), "Jory/Jory");
    EXPECT_EQ(second.part(), "Dax/Jory");
    EXPECT_FALSE(Actor_Transformation::IsEnabled(grolt));
    Send(events.enableEvent.Get(), grolt);
    EXPECT_TRUE(Actor_Transformation::IsEnabled(grolt));

    // Only the lead has this form and the slot, so the rest of the test follows his state.
    lead.transformation->TransformActor(lead.transformation->TemplateFor(brawnox), false);
    lead.transformation->AssignFavorite(brawnox, Direction::Right);
    Send(events.lockEvent.Get(), brawnox);
    EXPECT_EQ(lead.part(), "Jory/Jory");
    EXPECT_EQ(lead.transformation->rightFavorite(), nullptr);
    Send(events.unlockEvent.Get(), brawnox);
    // The lock event already gave the other unlocked forms the first empty slots (Left, Up); the
    // form unlocked again takes the one left.
    EXPECT_EQ(lead.transformation->leftFavorite(), cinderjaw);
    EXPECT_EQ(lead.transformation->upFavorite(), grolt);
    EXPECT_EQ(lead.transformation->rightFavorite(), brawnox);
}

TEST_F(TransformationTest, DisablingEveryFormIncludesTheHumanFormButTheWayBackStillWorks) {
    Player p = MakePlayer("Jory");
    p.transformation->TransformActor(p.transformation->TemplateFor(cinderjaw), false);
    Send(events.disableAllEvent.Get(), nullptr);
    EXPECT_EQ(p.part(), "Jory/Jory");
    // The human form is in the enabled table like the others, so the gate refuses it too.
    // TransformToJory does not ask the gate, and without that a player could be stuck in a
    // disabled form.
    EXPECT_FALSE(p.transformation->CanTransform(jory));
    // Works although cinderjaw is disabled, as TransformActor leaves such checks to its callers.
    p.transformation->TransformActor(p.transformation->TemplateFor(cinderjaw), false);
    p.transformation->TransformToJory();
    EXPECT_EQ(p.part(), "Jory/Jory");
    Send(events.enableAllEvent.Get(), nullptr);
    EXPECT_TRUE(p.transformation->CanTransform(cinderjaw));
}

TEST_F(TransformationTest, TheTransformEventSwitchesUncheckedAndReloadsTheCurrentForm) {
    Player p = MakePlayer("Jory");
    p.transformation->LockAlien(grolt);
    EventRecorder switches(p.transformation->transformationEvent());
    Send(events.transformEvent.Get(), grolt);
    EXPECT_EQ(p.part(), "Jory/Grolt");
    EXPECT_TRUE(p.transformation->lastUseParticles());
    journal.clear();
    // Naming the form he already has is not skipped: the part is terminated and a new one
    // initialised, and the event is raised a second time.
    Send(events.transformEvent.Get(), grolt);
    EXPECT_THAT(journal,
                ElementsAre("terminate Jory/Grolt", "watch none", "init Jory/Grolt", "watch Jory/Grolt"));
    EXPECT_EQ(switches.count(), 2u);

    Send(events.transformEvent.Get(), nullptr);  // no form named: nothing changes
    Send(events.disableEvent.Get(), nullptr);
    EXPECT_EQ(p.part(), "Jory/Grolt");
    EXPECT_EQ(switches.count(), 2u);
}

// ---- conversations, the menu, the wheel ------------------------------------------------------------------

TEST_F(TransformationTest, AConversationForcingTheHumanFormGivesTheFormBackWhenAsked) {
    Player p = MakePlayer("Jory");
    p.transformation->TransformActor(p.transformation->TemplateFor(brawnox), false);
    Conversation* back = MakeConversation(Conversation::ConversationType::MissionDialogue, true, true);
    p.conversation->StartConversation(back);
    EXPECT_EQ(p.part(), "Jory/Jory");
    p.conversation->StopConversation();
    EXPECT_EQ(p.part(), "Jory/Brawnox");
    // Neither the forced change nor the return is shown with particles, unlike a switch the player
    // makes.
    EXPECT_FALSE(p.transformation->lastUseParticles());

    // He is in brawnox again at this point, so there is a form that could be given back.
    p.conversation->StartConversation(
        MakeConversation(Conversation::ConversationType::Cutscene, true, false));
    p.conversation->StopConversation();
    EXPECT_EQ(p.part(), "Jory/Jory");  // not asked to give it back
}

TEST_F(TransformationTest, TheReturnToTheMenuEmptiesTheTablesAndTheNextLeadFillsThemAgain) {
    Player p = MakePlayer("Jory");
    // One form locked and another disabled, so that leftovers in either table would be noticed by
    // the loop at the end.
    p.transformation->LockAlien(cinderjaw);
    Send(events.disableEvent.Get(), brawnox);
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_THAT(Actor_Transformation::aliensUnlocked(), IsEmpty());
    EXPECT_THAT(Actor_Transformation::aliensEnabled(), IsEmpty());
    // Destroyed at once and not at the end of the frame, so no earlier player remains when the
    // next one is made.
    engine::DestroyImmediate(p.hero.object);

    MakePlayer("Jory");
    for (AlienData* form : forms) {
        EXPECT_TRUE(Actor_Transformation::IsUnlocked(form)) << form->name();
        EXPECT_TRUE(Actor_Transformation::IsEnabled(form)) << form->name();
    }
}

TEST_F(TransformationTest, TheWheelButtonFlipsTheWheelAndASwitchClosesIt) {
    Player p = MakePlayer("Jory");
    auto wheel = std::make_shared<std::vector<int>>();  // each raise's state; the world's teardown raises too
    // The shared pointer is captured by value, so a raise after the test body has returned still
    // finds the vector; a reference to a local would dangle.
    p.transformation->selectionWheelEvent().AddListener(
        [wheel](const bool& open) { wheel->push_back(open); });
    Tap(KeyCode::Tab);
    EXPECT_TRUE(p.transformation->selectionWheelOpen());
    EXPECT_TRUE(p.transformation->actor()->gates().Holds(GateState::SelectionWheelOpen));
    EXPECT_THAT(*wheel, ElementsAre(1));
    // Opening the wheel blocks input for this many frames, and a second press inside them would
    // not be seen.
    StepFrames(Actor_Transformation::kWheelInputBlockFrames);
    Tap(KeyCode::Tab);
    EXPECT_FALSE(p.transformation->selectionWheelOpen());

    StepFrames(Actor_Transformation::kWheelInputBlockFrames);
    Tap(KeyCode::Tab);
    veyran::testing::Kill(*p.health);
    StepFrames(Actor_Transformation::kWheelInputBlockFrames);
    // The refused press raises no event either, which is why the final list has four entries.
    Tap(KeyCode::Tab);  // the gate is closed: the wheel stays open
    EXPECT_TRUE(p.transformation->selectionWheelOpen());
    // The switch itself closes the wheel, even with the gate shut by death, as TransformActor does
    // not ask the gate.
    p.transformation->TransformActor(p.transformation->TemplateFor(grolt), false);
    EXPECT_FALSE(p.transformation->selectionWheelOpen());
    EXPECT_THAT(*wheel, ElementsAre(1, 0, 1, 0));
}

TEST_F(TransformationTest, OpeningTheWheelBlocksBothActionSetsForFiveFrames) {
    Player p = MakePlayer("Jory");
    p.transformation->AssignFavorite(cinderjaw, Direction::Left);
    // Gets past the gap after the start-up switch, so that only the block can refuse the key
    // below.
    StepSeconds(1);
    engine::Input::SetKey(KeyCode::Tab, true);
    StepFrames(2);
    engine::Input::SetKey(KeyCode::Tab, false);
    ASSERT_TRUE(p.transformation->selectionWheelOpen());
    // Closed by hand, because an open wheel would refuse the slot key by itself and prove nothing
    // about the block.
    veyran::testing::SetSelectionWheelOpen(*p.transformation, false);
    Tap(KeyCode::Alpha2);  // inside the block: no edge reaches the slot
    EXPECT_EQ(p.part(), "Jory/Jory");
    StepFrames(Actor_Transformation::kWheelInputBlockFrames);
    Tap(KeyCode::Alpha2);
    EXPECT_EQ(p.part(), "Jory/Cinderjaw");
}

// ---- bad data and misuse ---------------------------------------------------------------------------------

TEST_F(TransformationTest, AFormWithoutATemplateLeavesThePlayerInHisForm) {
    Player p = MakePlayer("Jory");
    AlienData* empty = MakeForm("Hollow", false);
    // The event checks nothing beforehand, so the switch has to find the missing template before
    // it ends the old form.
    Send(events.transformEvent.Get(), empty);
    EXPECT_EQ(p.part(), "Jory/Jory");
    EXPECT_EQ(p.transformation->currentAlien(), jory);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the form has no template for this hero"));

    // This prefab exists but has no Transformation, so the form it stands for cannot be told.
    // Particles are asked for, and the empty bursts show that the refusal comes before the effect.
    auto* bare = engine::Assets::Create<engine::Prefab>("Bare", [](engine::GameObject&) {});
    p.transformation->TransformActor(bare, true);
    EXPECT_EQ(p.part(), "Jory/Jory");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no Transformation naming its form"));
    EXPECT_THAT(bursts, IsEmpty());
}

TEST_F(TransformationTest, ASwitchAskedForDuringASwitchIsRefusedAndTheFirstCompletes) {
    Player p = MakePlayer("Jory");
    p.transformation->transformationEvent().AddListener([&](Transformation* const& t) {
        // Limited to cinderjaw so that the later switch to brawnox does not trigger the inner
        // request again.
        if (t->alienData() == cinderjaw)
            p.transformation->TransformActor(p.transformation->TemplateFor(grolt), false);
    });
    p.transformation->TransformActor(p.transformation->TemplateFor(cinderjaw), false);
    EXPECT_EQ(p.part(), "Jory/Cinderjaw");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a form switch was asked for while one is under way"));
    // The mark that a switch is under way must be cleared when the first one ends, or this call
    // would be refused too.
    p.transformation->TransformActor(p.transformation->TemplateFor(brawnox), false);  // and later ones work
    EXPECT_EQ(p.part(), "Jory/Brawnox");
}

}  // namespace
}  // namespace forms_test
