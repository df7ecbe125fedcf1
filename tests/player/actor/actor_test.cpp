/*
 * Checks how an actor starts, calls, changes and ends its set of behaviours, by having each
 * behaviour write the calls it receives into one shared log and comparing that log with an exact
 * expected order. The fixture builds a hero actor inside a creation batch, so the behaviour list
 * is in place before anything wakes. Tests then empty the log with Take, step a frame or change
 * the set, and read the log again. The parameterised tests plant a hook in an update call, so that
 * the set changes in the middle of a pass, and compare both that pass and the next one.
 */
#include "player/actor/actor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor_behaviour.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using veyran::testing::PrintTo;
using veyran::testing::RuntimeTest;

using Calls = std::vector<std::string>;

// Writes "<label>.<call>" into a recorder shared by every behaviour of a test; a test may hook code
// into the frame calls to change the actor from inside a pass.
class Recorded : public ActorBehaviour {
public:
    // The recorder is borrowed, not owned, and must outlive the behaviour, because Terminate
    // writes to it as well.
    Recorded(std::string label, Calls* calls) : label_(std::move(label)), calls_(calls) {}

    // The base runs first, so a hook that goes through actor(), such as one that removes this
    // behaviour from its own actor, runs after the base has been given newActor.
    void InitializeBehaviour(Actor* newActor) override {
        ActorBehaviour::InitializeBehaviour(newActor);
        Note("Init");
        if (onInitialize) onInitialize();
    }
    // Start-up calls this twice for each behaviour, once in a pass over the whole list and once
    // just before its Init, so an onAssign hook must tolerate repeats.
    void AssignActorReferences(Actor* newActor) override {
        ActorBehaviour::AssignActorReferences(newActor);
        Note("Assign");
        if (onAssign) onAssign();
    }
    // The note goes in before the hook runs, so whatever the hook triggers shows up after this
    // behaviour's "Update" in the log.
    void UpdateBehaviour() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdateBehaviour() override { Note("Late"); }
    void FixedUpdateBehaviour() override { Note("Fixed"); }
    void TerminateBehaviour() override { Note("Terminate"); }
    void DebugBehaviour() override { Note("Debug"); }

    const std::string& label() const { return label_; }
    // Clears the initialised flag from outside while leaving the behaviour in the actor's list,
    // which lets a test tell "listed" from "called".
    void Uninitialise() { SetInitialized(false); }
    std::function<void()> onInitialize, onAssign, onUpdate;

private:
    // Tests filter the log by the ".Update", ".Fixed" and ".Late" part of these strings, so the
    // dot and the call names must stay in step with those filters.
    void Note(const char* call) { calls_->push_back(label_ + "." + call); }
    std::string label_;
    Calls* calls_;
};

// Distinct concrete types: the actor holds at most one behaviour of each.
template <int N>
class Kind : public Recorded {
public:
    using Recorded::Recorded;
};
using Alpha = Kind<0>;
using Beta = Kind<1>;
using Gamma = Kind<2>;

// A component of its own, called by the engine, to sit between actors in a frame pass.
class Plain : public engine::Component {
public:
    explicit Plain(Calls* calls) : calls_(calls) {}
    std::function<void()> onUpdate;

private:
    // Private here, yet the engine still reaches it by a virtual call through the base class. The
    // note comes before the hook for the same reason as in Recorded.
    void Update() override {
        calls_->push_back("P.Update");
        if (onUpdate) onUpdate();
    }
    Calls* calls_;
};

// Ability and FireAbility are the base and derived pair for the lookup tests: a search for Ability
// can be met by either, and the two still count as distinct concrete types in one actor.
class Ability : public Recorded {
public:
    using Recorded::Recorded;
};
class FireAbility : public Ability {
public:
    using Ability::Ability;
};

// The log is a member of this class while the runtime is inherited, so without the explicit reset
// in TearDown the log would be destroyed first and the terminating behaviours would write into a
// dead vector.
class ActorTest : public RuntimeTest {
protected:
    // Shutting the world down terminates the actors, which still write to the recorder.
    void TearDown() override { runtime.reset(); }

    // An actor on "Hero" whose behaviours the builder adds and lists; they wake together at the end.
    Actor* MakeActor(const std::function<std::vector<ActorBehaviour*>(engine::GameObject&)>& build) {
        // Set before the builder runs, because Child parents new objects to hero.
        hero = engine::GameObject::Create("Hero");
        // An actor refuses a new authored list once it has woken, so the list has to be set while
        // this batch is open. The batch closes when the function returns, after SetActorBehaviours
        // has run.
        engine::CreationBatch batch(world());
        Actor* actor = hero->AddComponent<Actor>();
        actor->SetActorBehaviours(build(*hero));
        return actor;
    }
    template <class T>
    T* Add(engine::GameObject& object, const char* label) {
        // Every behaviour gets the same recorder, so calls on different objects and different
        // actors form one ordered sequence.
        return object.AddComponent<T>(label, &calls);
    }
    // Needs hero to exist already: call it from inside a MakeActor builder or after MakeActor has
    // returned.
    engine::GameObject* Child(const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&hero->transform(), false);
        return child;
    }
    // Hands over the log and leaves it empty, so the next read holds only what happened in
    // between. A bare Take() is used to throw away start-up calls.
    Calls Take() { return std::exchange(calls, {}); }

    Calls calls;
    engine::GameObject* hero = nullptr;
};

// ---- lookup ----------------------------------------------------------------------------------------

enum class Held { ExactOnly, SubclassOnly, SubclassThenExact, ExactThenSubclass, Neither };

struct LookupCase {
    const char* name;
    Held held;
    const char* expectedLabel;  // null: none
};

class ActorLookupTest : public ActorTest, public ::testing::WithParamInterface<LookupCase> {};

// The search is always for Ability. With the list {Sub, Exact} the answer must be "Exact" although
// it stands second; with only a FireAbility listed, the subclass is accepted.
TEST_P(ActorLookupTest, GetBehaviourPrefersTheExactTypeThenTheFirstSubclassInListOrder) {
    const LookupCase& c = GetParam();
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        switch (c.held) {
            case Held::ExactOnly:
                return {Add<Ability>(o, "Exact")};
            case Held::SubclassOnly:
                return {Add<FireAbility>(o, "Sub")};
            case Held::SubclassThenExact:
                return {Add<FireAbility>(o, "Sub"), Add<Ability>(o, "Exact")};
            case Held::ExactThenSubclass:
                return {Add<Ability>(o, "Exact"), Add<FireAbility>(o, "Sub")};
            case Held::Neither:
                return {Add<Alpha>(o, "A")};
        }
        // Each enumerator returns inside the switch; this gives the lambda a value on the path
        // behind it.
        return {};
    });
    Ability* found = actor->GetBehaviour<Ability>();
    // The null case has to leave early, since comparing a std::string with a null char pointer is
    // undefined.
    if (c.expectedLabel == nullptr) {
        EXPECT_EQ(found, nullptr);
        return;
    }
    // An ASSERT rather than an EXPECT, because the next line dereferences the result.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label(), c.expectedLabel);
    // A behaviour asks through its actor and gets the same answer.
    EXPECT_EQ(actor->actorBehaviours().front()->GetBehaviour<Ability>(), found);
}

// SubclassBeforeExact is the telling case: a plain first-match scan would return "Sub" there,
// while it would pass the other four.
INSTANTIATE_TEST_SUITE_P(
    Holdings, ActorLookupTest,
    ::testing::Values(LookupCase{"ExactOnly", Held::ExactOnly, "Exact"},
                      LookupCase{"SubclassOnly", Held::SubclassOnly, "Sub"},
                      LookupCase{"SubclassBeforeExact", Held::SubclassThenExact, "Exact"},
                      LookupCase{"ExactBeforeSubclass", Held::ExactThenSubclass, "Exact"},
                      LookupCase{"Neither", Held::Neither, nullptr}),
    veyran::testing::CaseName());

// ---- start-up and forwarding -----------------------------------------------------------------------

TEST_F(ActorTest, StartUpGivesEveryBehaviourItsReferencesBeforeAnyInitialises) {
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        return {Add<Alpha>(o, "A"), Add<Beta>(*Child("Form"), "B")};
    });
    // The first two entries are the pass that gives everyone references; after it each behaviour
    // is assigned once more and initialised before the next one's turn. B sits on a child object
    // and is treated like A.
    EXPECT_THAT(Take(), ElementsAre("A.Assign", "B.Assign", "A.Assign", "A.Init", "B.Assign", "B.Init"));
    EXPECT_TRUE(actor->initialized());
    EXPECT_EQ(actor->GetBehaviour<Beta>()->actor(), actor);
}

TEST_F(ActorTest, FrameCallsReachBehavioursInListOrderNotCreationOrder) {
    // A is created first but listed second, so the two possible orders give different logs.
    MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        Alpha* a = Add<Alpha>(o, "A");
        return {Add<Beta>(o, "B"), a};
    });
    Take();
    StepFrames(1);
    // One stepped frame holds one fixed pass, one update pass and one late pass, in that order.
    // The other tests rely on this when they spell out a whole frame.
    EXPECT_THAT(Take(), ElementsAre("B.Fixed", "A.Fixed", "B.Update", "A.Update", "B.Late", "A.Late"));
}

TEST_F(ActorTest, DebugStepFollowsEachBehavioursUpdateBeforeTheNextBehaviour) {
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        return {Add<Alpha>(o, "A"), Add<Beta>(o, "B")};
    });
    actor->SetDebug(true);
    StepFrames(1);
    // Drops the first frame after the switch, so the comparison below covers a frame that ran in
    // debug mode from start to end.
    Take();
    StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("A.Fixed", "B.Fixed", "A.Update", "A.Debug", "B.Update", "B.Debug",
                                    "A.Late", "B.Late"));
    actor->SetDebug(false);
    StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("A.Fixed", "B.Fixed", "A.Update", "B.Update", "A.Late", "B.Late"));
}

TEST_F(ActorTest, BehaviourAppendedDuringAnUpdatePassIsUpdatedInThatPass) {
    Alpha* a = nullptr;
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        a = Add<Alpha>(o, "A");
        return {a, Add<Beta>(o, "B")};
    });
    // Creating a component on the hero does not put it in the actor's list. C stays unassigned and
    // uninitialised until AddBehaviour is called.
    Gamma* c = Add<Gamma>(*hero, "C");
    a->onUpdate = [&] {
        actor->AddBehaviour(c);
        a->onUpdate = nullptr;
    };
    Take();
    StepFrames(1);
    // C is assigned and initialised at once, inside A's update and so ahead of B.Update, but its
    // own update waits for its place at the end of the list.
    EXPECT_THAT(Take(), ElementsAre("A.Fixed", "B.Fixed", "A.Update", "C.Assign", "C.Init", "B.Update",
                                    "C.Update", "A.Late", "B.Late", "C.Late"));
}

// What a behaviour's update does to the set while the update pass walks it.
enum class Change { AddNewcomer, RemoveItself, RemoveAnEarlierOne, RemoveAStranger };

// One change made from inside an update call, with the log expected from that pass and from the
// following one, when the set has settled.
struct ChangeInPassCase {
    const char* name;
    bool destroyedFirst;  // the list starts with a behaviour destroyed without being removed
    Change change;
    Calls updatePass;  // the calls of the frame's update pass
    Calls nextFrame;   // the update pass of the frame after
};

class ActorChangeInPassTest : public ActorTest, public ::testing::WithParamInterface<ChangeInPassCase> {};

// A change inside a behaviour's call (an add or remove rebuilds the index) must not shift the
// behaviours the pass has yet to reach onto indices it has already passed.
TEST_P(ActorChangeInPassTest, EveryLiveBehaviourIsCalledOnceInThePassThatChangedTheSet) {
    const ChangeInPassCase& c = GetParam();
    Alpha* a = nullptr;
    Beta* b = nullptr;
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        a = Add<Alpha>(o, "A");
        b = Add<Beta>(o, "B");
        std::vector<ActorBehaviour*> list{a, b};
        // D goes to the front, so A and B start at indices 1 and 2. Destroying D later leaves an
        // emptied entry at index 0, and every behaviour moves down by one when a rebuild drops it.
        if (c.destroyedFirst) list.insert(list.begin(), Add<Kind<3>>(*Child("Doomed"), "D"));
        return list;
    });
    Gamma* extra = Add<Gamma>(*hero, "C");
    // In the remove cases C is listed from the start, so there is always a behaviour after the
    // changer that a shifted index could skip.
    if (c.change != Change::AddNewcomer) actor->AddBehaviour(extra);
    // After that add: its rebuild would have dropped the entry before the frame.
    if (c.destroyedFirst) engine::DestroyImmediate(&actor->GetBehaviour<Kind<3>>()->gameObject());
    // Only RemoveAnEarlierOne is driven by B, since the behaviour it removes must already have had
    // its turn in the pass.
    Recorded* changer = c.change == Change::RemoveAnEarlierOne ? static_cast<Recorded*>(b) : a;
    bool changed = false;
    changer->onUpdate = [&] {
        // The hook fires in every frame, but the change happens in the first one only, so the
        // second frame shows the settled set.
        if (std::exchange(changed, true)) return;
        switch (c.change) {
            case Change::AddNewcomer:
                // The list is [emptied, A, B] with A at index 1. Adding C and dropping the emptied
                // entry gives [A, B, C], where B has moved to index 1; a pass that simply went on
                // to index 2 would skip B and call C.
                actor->AddBehaviour(extra);
                break;
            case Change::RemoveItself:
            case Change::RemoveAnEarlierOne:  // B removes A, which is behind it
                // When A removes itself from [A, B, C], B moves from index 1 to 0. When B removes
                // A, C moves from index 2 to 1. In both cases a bare index increment would miss
                // the behaviour that moved.
                actor->RemoveBehaviour(a);
                break;
            case Change::RemoveAStranger:
                // S was never in the list, yet it is still terminated, and the rebuild that
                // follows drops D's emptied entry in the middle of the pass.
                actor->RemoveBehaviour(Add<Kind<4>>(*hero, "S"));
                break;
        }
    };
    Take();
    StepFrames(1);  // the fixed step comes first; the changes happen in the update pass
    Calls frame = Take();
    Calls update;
    // Filters out the fixed and late passes but keeps Assign, Init and Terminate, because their
    // position among the updates is what the case checks.
    for (const std::string& call : frame)
        if (call.find(".Fixed") == std::string::npos && call.find(".Late") == std::string::npos)
            update.push_back(call);
    EXPECT_EQ(update, c.updatePass);
    StepFrames(1);
    Calls next;
    for (const std::string& call : Take())
        if (call.find(".Update") != std::string::npos) next.push_back(call);
    EXPECT_EQ(next, c.nextFrame);
    // Each live behaviour logs one update per frame, so the list length can equal that count only
    // if no emptied entry is left. With D destroyed and A, B and C alive, both are 3.
    EXPECT_EQ(actor->actorBehaviours().size(), c.nextFrame.size()) << "emptied entries are dropped";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ActorChangeInPassTest,
    ::testing::Values(ChangeInPassCase{"AddBehindADestroyedOne",
                                       true,
                                       Change::AddNewcomer,
                                       {"A.Update", "C.Assign", "C.Init", "B.Update", "C.Update"},
                                       {"A.Update", "B.Update", "C.Update"}},
                      ChangeInPassCase{"RemoveItself",
                                       false,
                                       Change::RemoveItself,
                                       {"A.Update", "A.Terminate", "B.Update", "C.Update"},
                                       {"B.Update", "C.Update"}},
                      ChangeInPassCase{"RemoveAnEarlierOne",
                                       false,
                                       Change::RemoveAnEarlierOne,
                                       {"A.Update", "B.Update", "A.Terminate", "C.Update"},
                                       {"B.Update", "C.Update"}},
                      ChangeInPassCase{"RemoveAStrangerBehindADestroyedOne",
                                       true,
                                       Change::RemoveAStranger,
                                       {"A.Update", "S.Terminate", "B.Update", "C.Update"},
                                       {"A.Update", "B.Update", "C.Update"}}),
    [](const ::testing::TestParamInfo<ChangeInPassCase>& info) { return std::string(info.param.name); });

// What a call in one frame pass does to another actor, or to a later behaviour of its own actor.
enum class Reach {
    AddToTheOtherActor,
    RemoveFromTheOtherActor,
    DestroyInTheOtherActor,
    DestroyASwitchedOffOneInTheOtherActor,  // disabled beforehand: it is still called until then
    // Turns off the actor component itself, and with it all of its calls; switching off a single
    // behaviour does not stop that behaviour's calls.
    SwitchOffTheOtherActor,
    // B1 stays in the list but loses its initialised flag before its turn comes.
    UninitialiseALaterSibling,
    DebugItsOwnActor,
    DebugTheOtherActor,
    AddToItsOwnActor,
};
enum class Caller { FirstBehaviour, LastBehaviour, PlainComponent };  // A1, B2, P

// A case names who makes the change, what it is, and the effect at three moments: right after it,
// in the rest of that pass, and in the next frame.
struct ReachCase {
    const char* name;
    Caller caller;
    Reach reach;
    size_t otherListRightAfter;  // the other actor's list length just after the change
    Calls updatePass;            // the update pass of the frame of the change
    Calls nextFrame;             // the update pass of the frame after
};

class ActorReachTest : public ActorTest, public ::testing::WithParamInterface<ReachCase> {};

// Two actors with a plain component between them in the frame: the pass makes each call as things
// stand when its turn comes, and the second time round agrees.
TEST_P(ActorReachTest, ChangeMadeInAPassReachesTheCallsStillToComeInIt) {
    const ReachCase& c = GetParam();
    Alpha* a1 = nullptr;
    Beta* b1 = nullptr;
    Actor* first = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        a1 = Add<Alpha>(o, "A1");
        b1 = Add<Beta>(o, "B1");
        return {a1, b1};
    });
    // Created between the two actors; the expected passes have P between B1 and A2.
    Plain* plain = engine::GameObject::Create("Plain")->AddComponent<Plain>(&calls);
    engine::GameObject* rival = engine::GameObject::Create("Rival");
    Actor* other = nullptr;
    Alpha* a2 = nullptr;
    Beta* b2 = nullptr;
    {
        // MakeActor would overwrite hero, so the second actor is built by hand, with a batch of
        // its own to keep its list settable before it wakes.
        engine::CreationBatch batch(world());
        other = rival->AddComponent<Actor>();
        a2 = Add<Alpha>(*rival, "A2");
        b2 = Add<Beta>(*rival, "B2");
        other->SetActorBehaviours({a2, b2});
    }
    // Both add cases add to the second actor: for AddToItsOwnActor the caller is B2, which already
    // belongs to it. Otherwise C sits on the hero, so a behaviour joins an actor on a different
    // object.
    Gamma* newcomer = Add<Gamma>(c.reach == Reach::AddToItsOwnActor ? *rival : *hero, "C");
    if (c.reach == Reach::DestroyASwitchedOffOneInTheOtherActor) b2->SetEnabled(false);
    StepFrames(1);

    size_t otherListRightAfter = 0;
    auto change = [&] {
        switch (c.reach) {
            case Reach::AddToTheOtherActor:
            case Reach::AddToItsOwnActor:
                other->AddBehaviour(newcomer);
                break;
            case Reach::RemoveFromTheOtherActor:
                other->RemoveBehaviour(a2);
                break;
            case Reach::DestroyInTheOtherActor:
            case Reach::DestroyASwitchedOffOneInTheOtherActor:
                // Destroys only the B2 component and does not tell the actor. A2 on the same
                // object keeps running, and the list length stays at 2 because the entry is
                // emptied, not removed.
                engine::DestroyImmediate(b2);
                break;
            case Reach::SwitchOffTheOtherActor:
                other->SetEnabled(false);
                break;
            case Reach::UninitialiseALaterSibling:
                b1->Uninitialise();
                break;
            case Reach::DebugItsOwnActor:
                first->SetDebug(true);
                break;
            case Reach::DebugTheOtherActor:
                other->SetDebug(true);
                break;
        }
        // Read inside the hook, because once the pass has finished it would no longer show whether
        // the list was changed at once or tidied up later. A removal from the other actor expects
        // 1 here.
        otherListRightAfter = other->actorBehaviours().size();
    };
    // The change runs once only, so the second frame repeats the pass with nothing new happening
    // in it.
    bool changed = false;
    auto once = [&] {
        if (!std::exchange(changed, true)) change();
    };
    switch (c.caller) {
        case Caller::FirstBehaviour:
            a1->onUpdate = once;
            break;
        case Caller::LastBehaviour:
            b2->onUpdate = once;
            break;
        case Caller::PlainComponent:
            plain->onUpdate = once;
            break;
    }
    // Keeps Debug, Assign, Init and Terminate along with the updates, and like Take it empties the
    // log, so it reads each frame once.
    auto updatePass = [&] {
        Calls pass;
        for (const std::string& call : Take())
            if (call.find(".Fixed") == std::string::npos && call.find(".Late") == std::string::npos)
                pass.push_back(call);
        return pass;
    };
    Take();
    StepFrames(1);
    EXPECT_EQ(updatePass(), c.updatePass);
    EXPECT_EQ(otherListRightAfter, c.otherListRightAfter) << "no pass walks the other actor's list";
    StepFrames(1);
    EXPECT_EQ(updatePass(), c.nextFrame);
}

// The two debug cases show where a pass takes its mode. A1 switching on its own actor sees no
// Debug call until the next frame, while the other actor's pass has not begun yet and so logs
// A2.Debug in the same frame.
INSTANTIATE_TEST_SUITE_P(
    Reaches, ActorReachTest,
    ::testing::Values(
        ReachCase{"AddToTheOtherActor",
                  Caller::FirstBehaviour,
                  Reach::AddToTheOtherActor,
                  3,
                  {"A1.Update", "C.Assign", "C.Init", "B1.Update", "P.Update", "A2.Update", "B2.Update",
                   "C.Update"},
                  {"A1.Update", "B1.Update", "P.Update", "A2.Update", "B2.Update", "C.Update"}},
        ReachCase{"RemoveFromTheOtherActor",
                  Caller::FirstBehaviour,
                  Reach::RemoveFromTheOtherActor,
                  1,
                  {"A1.Update", "A2.Terminate", "B1.Update", "P.Update", "B2.Update"},
                  {"A1.Update", "B1.Update", "P.Update", "B2.Update"}},
        ReachCase{"PlainComponentRemovesFromTheOtherActor",
                  Caller::PlainComponent,
                  Reach::RemoveFromTheOtherActor,
                  1,
                  {"A1.Update", "B1.Update", "P.Update", "A2.Terminate", "B2.Update"},
                  {"A1.Update", "B1.Update", "P.Update", "B2.Update"}},
        ReachCase{"DestroyInTheOtherActor",
                  Caller::FirstBehaviour,
                  Reach::DestroyInTheOtherActor,
                  2,
                  {"A1.Update", "B1.Update", "P.Update", "A2.Update"},
                  {"A1.Update", "B1.Update", "P.Update", "A2.Update"}},
        ReachCase{"DestroyASwitchedOffOneInTheOtherActor",
                  Caller::FirstBehaviour,
                  Reach::DestroyASwitchedOffOneInTheOtherActor,
                  2,
                  {"A1.Update", "B1.Update", "P.Update", "A2.Update"},
                  {"A1.Update", "B1.Update", "P.Update", "A2.Update"}},
        ReachCase{"SwitchOffTheOtherActor",
                  Caller::FirstBehaviour,
                  Reach::SwitchOffTheOtherActor,
                  2,
                  {"A1.Update", "B1.Update", "P.Update"},
                  {"A1.Update", "B1.Update", "P.Update"}},
        ReachCase{"UninitialiseALaterSibling",
                  Caller::FirstBehaviour,
                  Reach::UninitialiseALaterSibling,
                  2,
                  {"A1.Update", "P.Update", "A2.Update", "B2.Update"},
                  {"A1.Update", "P.Update", "A2.Update", "B2.Update"}},
        // An actor's update pass keeps the mode it began in.
        ReachCase{"DebugItsOwnActor",
                  Caller::FirstBehaviour,
                  Reach::DebugItsOwnActor,
                  2,
                  {"A1.Update", "B1.Update", "P.Update", "A2.Update", "B2.Update"},
                  {"A1.Update", "A1.Debug", "B1.Update", "B1.Debug", "P.Update", "A2.Update", "B2.Update"}},
        ReachCase{"DebugTheOtherActor",
                  Caller::FirstBehaviour,
                  Reach::DebugTheOtherActor,
                  2,
                  {"A1.Update", "B1.Update", "P.Update", "A2.Update", "A2.Debug", "B2.Update", "B2.Debug"},
                  {"A1.Update", "B1.Update", "P.Update", "A2.Update", "A2.Debug", "B2.Update", "B2.Debug"}},
        ReachCase{"LastCallOfThePassAddsToItsOwnActor",
                  Caller::LastBehaviour,
                  Reach::AddToItsOwnActor,
                  3,
                  {"A1.Update", "B1.Update", "P.Update", "A2.Update", "B2.Update", "C.Assign", "C.Init",
                   "C.Update"},
                  {"A1.Update", "B1.Update", "P.Update", "A2.Update", "B2.Update", "C.Update"}}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST_F(ActorTest, BehaviourRemovedDuringStartUpLeavesTheRestToInitialise) {
    Alpha* a = nullptr;
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        a = Add<Alpha>(o, "A");
        // The builder runs before anything wakes, so the hook is in place when start-up
        // initialises A.
        a->onInitialize = [&] { a->actor()->RemoveBehaviour(a); };
        return {a, Add<Beta>(o, "B"), Add<Gamma>(o, "C")};
    });
    // All three get references first. A's Init then shrinks [A, B, C] to [B, C], which moves B
    // from index 1 to 0; start-up must still give B and C their turn.
    EXPECT_THAT(Take(), ElementsAre("A.Assign", "B.Assign", "C.Assign", "A.Assign", "A.Init", "A.Terminate",
                                    "B.Assign", "B.Init", "C.Assign", "C.Init"));
    EXPECT_TRUE(actor->initialized());
    EXPECT_EQ(actor->actorBehaviours().size(), 2u);
}

// Two ways of switching a behaviour off that must come out the same: neither takes it out of the
// actor's calls.
struct SwitchedOffCase {
    const char* name;
    bool disableComponent;  // else the behaviour's own object is deactivated
};

class ActorSwitchedOffTest : public ActorTest, public ::testing::WithParamInterface<SwitchedOffCase> {};

TEST_P(ActorSwitchedOffTest, SwitchedOffBehaviourStillReceivesEveryForwardedCall) {
    Beta* b = nullptr;
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        // B gets an object of its own, so deactivating that object leaves the hero and its actor
        // active.
        b = Add<Beta>(*Child("Form"), "B");
        return {Add<Alpha>(o, "A"), b};
    });
    if (GetParam().disableComponent)
        b->SetEnabled(false);
    else
        b->gameObject().SetActive(false);
    // Debug mode is on so that the single expected frame covers all four kinds of forwarded call.
    actor->SetDebug(true);
    Take();
    StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("A.Fixed", "B.Fixed", "A.Update", "A.Debug", "B.Update", "B.Debug",
                                    "A.Late", "B.Late"));
}

INSTANTIATE_TEST_SUITE_P(Ways, ActorSwitchedOffTest,
                         ::testing::Values(SwitchedOffCase{"DisabledComponent", true},
                                           SwitchedOffCase{"InactiveObject", false}),
                         veyran::testing::CaseName());

// ---- changing the set ------------------------------------------------------------------------------

TEST_F(ActorTest, AddingABehaviourTwiceAppendsAndInitialisesItOnce) {
    Actor* actor = MakeActor(
        [&](engine::GameObject& o) -> std::vector<ActorBehaviour*> { return {Add<Alpha>(o, "A")}; });
    Beta* b = Add<Beta>(*hero, "B");
    Take();
    actor->AddBehaviour(b);
    actor->AddBehaviour(b);
    // The list form must apply the same duplicate check as the single add; a repeat is ignored
    // without another Assign or Init.
    actor->AddBehaviours({b});
    EXPECT_THAT(Take(), ElementsAre("B.Assign", "B.Init"));
    EXPECT_EQ(actor->actorBehaviours().size(), 2u);
    EXPECT_EQ(actor->actorBehaviourDictionary().count(std::type_index(typeid(Beta))), 1u);
}

TEST_F(ActorTest, RemovingABehaviourTerminatesItWhetherOrNotTheActorHeldIt) {
    Beta* b = nullptr;
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        b = Add<Beta>(o, "B");
        return {Add<Alpha>(o, "A"), b};
    });
    Gamma* stranger = Add<Gamma>(*hero, "C");
    Take();
    actor->RemoveBehaviour(b);
    actor->RemoveBehaviour(stranger);
    // Termination happens inside RemoveBehaviour, and it happens for the stranger too, though the
    // actor never listed it.
    EXPECT_THAT(Take(), ElementsAre("B.Terminate", "C.Terminate"));
    EXPECT_EQ(actor->GetBehaviour<Beta>(), nullptr);
    EXPECT_EQ(actor->actorBehaviourDictionary().size(), 1u);
    StepFrames(1);
    // B and C still exist as components on the hero; they get no frame calls because the actor no
    // longer holds them.
    EXPECT_THAT(Take(), ElementsAre("A.Fixed", "A.Update", "A.Late"));
}

TEST_F(ActorTest, SecondInitializeActorInitialisesOnlyTheBehavioursAddedSince) {
    // A spawner sets an actor up and initialises it before its object goes live; the actor's own
    // start-up then meets one behaviour that was listed after that.
    hero = engine::GameObject::Create("Hero");
    // Inactive before the actor is added, so the actor does not wake and no creation batch is
    // needed.
    hero->SetActive(false);
    Actor* actor = hero->AddComponent<Actor>();
    Alpha* a = Add<Alpha>(*hero, "A");
    actor->SetActorBehaviours({a});
    actor->InitializeActor();
    // An explicit InitializeActor gives one Assign and one Init. The extra pass of references over
    // the whole list belongs to waking up.
    EXPECT_THAT(Take(), ElementsAre("A.Assign", "A.Init"));
    // Still accepted although the actor is initialised: what closes the list is waking, not
    // initialising.
    actor->SetActorBehaviours({a, Add<Beta>(*hero, "B")});
    hero->SetActive(true);
    // Waking assigns A and B, then runs the initialise step again. A is skipped there because it
    // is already initialised, so only B gets a second Assign and an Init.
    EXPECT_THAT(Take(), ElementsAre("A.Assign", "B.Assign", "B.Assign", "B.Init"));
}

TEST_F(ActorTest, DestroyingTheActorsObjectTerminatesEveryBehaviourInListOrder) {
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        return {Add<Beta>(*Child("Form"), "B"), Add<Alpha>(o, "A"), Add<Gamma>(o, "C")};
    });
    // C is terminated here, by the removal, and must not be terminated a second time when the
    // actor goes.
    actor->RemoveBehaviour(actor->GetBehaviour<Gamma>());
    Take();
    engine::Destroy(hero);
    EXPECT_THAT(calls, IsEmpty()) << "destruction waits for the end of the frame";
    StepFrames(1);
    // The doomed actor still runs its whole last frame, and the terminations come after the late
    // pass, in list order B, A rather than in order of type or object depth.
    EXPECT_THAT(Take(), ElementsAre("B.Fixed", "A.Fixed", "B.Update", "A.Update", "B.Late", "A.Late",
                                    "B.Terminate", "A.Terminate"));
}

TEST_F(ActorTest, BehaviourDestroyedWithoutRemovalIsNeverCalledAgain) {
    Beta* b = nullptr;
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        b = Add<Beta>(*Child("Form"), "B");
        return {Add<Alpha>(o, "A"), b};
    });
    engine::DestroyImmediate(&b->gameObject());
    // Discards whatever start-up and the destruction logged, so only the frame is compared.
    Take();
    StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("A.Fixed", "A.Update", "A.Late"));
    // The refresh is what drops the emptied entry; before it the frame calls merely pass the entry
    // over.
    actor->RefreshDictionary();
    EXPECT_EQ(actor->actorBehaviours().size(), 1u);
    EXPECT_EQ(actor->GetBehaviour<Beta>(), nullptr);
}

TEST_F(ActorTest, ReplacementForADestroyedBehaviourIsAddedEvenAtItsOldAddress) {
    Beta* b = nullptr;
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        b = Add<Beta>(*Child("Form"), "B");
        return {Add<Alpha>(o, "A"), b};
    });
    engine::DestroyImmediate(b);
    StepFrames(1);  // the destroyed behaviour's memory is released at the end of this frame
    // The allocator tends to hand the same block to an object of the same size.
    Beta* replacement = Add<Beta>(*hero, "B2");
    Take();
    // If the replacement does land on the old address, an actor that compared bare addresses would
    // take it for a behaviour it already holds, and would neither add nor initialise it.
    actor->AddBehaviour(replacement);
    EXPECT_THAT(Take(), ElementsAre("B2.Assign", "B2.Init"));
    EXPECT_EQ(actor->GetBehaviour<Beta>(), replacement);
    StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("A.Fixed", "B2.Fixed", "A.Update", "B2.Update", "A.Late", "B2.Late"));
}

// ---- failures --------------------------------------------------------------------------------------

TEST_F(ActorTest, AuthoredListWithTwoBehavioursOfOneTypeLogsOnceAndStopsStartUp) {
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        // The third entry repeats the type of the first but sits on a child object: uniqueness is
        // by concrete type across the whole list, not per object.
        return {Add<Alpha>(o, "A"), Add<Beta>(o, "B"), Add<Alpha>(*Child("Form"), "A2")};
    });
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Actor \"Hero\" holds a second behaviour of type Kind<0> (on \"Form\")"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Mend the actor's authored behaviour list"));
    EXPECT_FALSE(actor->initialized());
    // The rebuild stopped at the second one: the types before it are indexed, none after.
    EXPECT_EQ(actor->actorBehaviourDictionary().size(), 2u);
    // Nothing was initialised, so nothing is called per frame either.
    StepFrames(1);
    // Nothing has been taken from the log before this point, so an empty result also proves that
    // start-up made no Assign or Init call.
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ActorTest, AddingASecondBehaviourOfOneTypeLogsAndLeavesItUninitialised) {
    Actor* actor = MakeActor(
        [&](engine::GameObject& o) -> std::vector<ActorBehaviour*> { return {Add<Alpha>(o, "A")}; });
    Alpha* twin = Add<Alpha>(*hero, "Twin");
    Take();
    actor->AddBehaviour(twin);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Actor \"Hero\" holds a second behaviour of type Kind<0>"));
    EXPECT_FALSE(twin->initialized());
    StepFrames(1);
    // The failed add leaves A working as before, and the twin, never initialised, gets no frame
    // calls.
    EXPECT_THAT(Take(), ElementsAre("A.Fixed", "A.Update", "A.Late"));
}

TEST_F(ActorTest, EmptyEntryOfTheAuthoredListIsLoggedAndLeftOut) {
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        return {Add<Alpha>(o, "A"), nullptr, Add<Beta>(o, "B")};
    });
    // Entries are counted from zero, so the null in second place is reported as entry 1. Unlike a
    // repeated type, an empty entry does not stop start-up.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Actor \"Hero\": entry 1 of the authored behaviour list is empty"));
    EXPECT_EQ(actor->actorBehaviours().size(), 2u);
    EXPECT_TRUE(actor->initialized());
}

TEST_F(ActorTest, AuthoringTheListOfAWokenActorIsRefused) {
    Actor* actor = MakeActor(
        [&](engine::GameObject& o) -> std::vector<ActorBehaviour*> { return {Add<Alpha>(o, "A")}; });
    actor->SetActorBehaviours({Add<Beta>(*hero, "B")});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "can only be authored before the actor wakes"));
    // The new list is refused as a whole: Alpha is still the one entry, and Beta was not merged
    // in.
    ASSERT_EQ(actor->actorBehaviours().size(), 1u);
    EXPECT_NE(actor->GetBehaviour<Alpha>(), nullptr);
}

// ---- swapping a set of behaviours ------------------------------------------------------------------

// The form switch's order of operations: old set out and terminated, its objects destroyed,
// references re-cached, new set added and initialised one by one, references re-cached again.
TEST_F(ActorTest, SwappingAFormsBehavioursLeavesEveryBehaviourHoldingTheNewForm) {
    Alpha* core = nullptr;
    Ability* oldAbility = nullptr;
    engine::GameObject* oldForm = nullptr;
    Actor* actor = MakeActor([&](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
        core = Add<Alpha>(o, "Core");
        oldForm = Child("OldForm");
        oldAbility = Add<Ability>(*oldForm, "OldAbility");
        return {core, oldAbility, Add<Beta>(*oldForm, "OldSound")};
    });
    // The core caches whichever ability the current form brings, as a behaviour does in its
    // reference pass.
    engine::Ref<Ability> cachedAbility;
    core->onAssign = [&] { cachedAbility = core->GetBehaviour<Ability>(); };
    // Start-up already made its reference passes before the hook was installed, so one more is run
    // by hand to fill the cache.
    actor->AssignActorReferences();
    ASSERT_EQ(cachedAbility, oldAbility);

    engine::GameObject* newForm = Child("NewForm");
    FireAbility* newAbility = Add<FireAbility>(*newForm, "NewAbility");
    Gamma* newSound = Add<Gamma>(*newForm, "NewSound");
    // A newcomer finds the newcomer before it through the list scan: the dictionary still describes
    // the set as it was before the add.
    engine::Ref<Ability> soundSawAbility;
    bool dictionaryHadNewAbility = true;
    // Runs during the AddBehaviours call below, after NewAbility has been added and before the
    // refresh, the one moment when the list and the dictionary differ.
    newSound->onInitialize = [&] {
        soundSawAbility = newSound->GetBehaviour<Ability>();
        dictionaryHadNewAbility =
            actor->actorBehaviourDictionary().count(std::type_index(typeid(FireAbility))) > 0;
    };
    Take();

    // Removal comes before the form is destroyed, so the old behaviours are still alive to receive
    // Terminate, in the order given here.
    actor->RemoveBehaviours({oldAbility, actor->GetBehaviour<Beta>()});
    engine::DestroyImmediate(oldForm);
    actor->RefreshDictionary();
    actor->AssignActorReferences();
    // Between the sets the actor holds no ability, so Core's lookup must return null rather than
    // keep the destroyed one.
    EXPECT_EQ(cachedAbility, nullptr);
    // The newcomers are assigned and initialised one at a time, but Core is not told about them;
    // only the last AssignActorReferences lets it cache the new ability.
    actor->AddBehaviours({newAbility, newSound});
    actor->RefreshDictionary();
    actor->AssignActorReferences();

    EXPECT_THAT(Take(), ElementsAre("OldAbility.Terminate", "OldSound.Terminate", "Core.Assign",
                                    "NewAbility.Assign", "NewAbility.Init", "NewSound.Assign",
                                    "NewSound.Init", "Core.Assign", "NewAbility.Assign", "NewSound.Assign"));
    EXPECT_EQ(soundSawAbility, newAbility);
    EXPECT_FALSE(dictionaryHadNewAbility);
    // Core asked for Ability and was given a FireAbility, so the swap also depends on lookup
    // accepting a subclass.
    EXPECT_EQ(cachedAbility, newAbility);
    EXPECT_EQ(actor->GetBehaviour<FireAbility>(), newAbility);
    StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("Core.Fixed", "NewAbility.Fixed", "NewSound.Fixed", "Core.Update",
                                    "NewAbility.Update", "NewSound.Update", "Core.Late", "NewAbility.Late",
                                    "NewSound.Late"));
}

}  // namespace
