/*
 * Checks which animator triggers the Grolt driver sets. The first fixture takes on the form and
 * uses its roar and sniff through the ability buttons. The second builds a bare rig with a free
 * runner and raises that component's events by hand with different kinds of element. Both compare
 * whole sets of fired triggers, so a wrong extra trigger fails as well as an absent one; the sets
 * are cleared first, since triggers stay up until read.
 */
#include "presentation/animation/actor_animation_grolt.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "combat/damage/damage_info.h"
#include "forms/abilities/ability_world.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/free_run_balance_pole.h"
#include "player/traversal/free_run_landing_point.h"
#include "player/traversal/free_run_swing_pole.h"
#include "player/traversal/free_run_wall_point.h"
#include "presentation/animation/animation_world.h"
#include "support/printers.h"

namespace {

using animation_test::Fired;
using veyran::testing::CaseName;
using veyran::testing::PrintTo;

// The triggers FiredTriggers() looks at; one that is not listed here would go unnoticed by the set
// comparisons.
const char* const kGroltTriggers[] = {"Grolt/PointJump", "Grolt/BalancePoleJump", "Grolt/SwingPoleJump",
                                      "Grolt/PointLand", "Grolt/BalancePoleLand", "Grolt/SwingPoleLand",
                                      "Grolt/Drop",      "Grolt/Sniff",           "Grolt/Dig",
                                      "Grolt/Roar",      "Grolt/CancelRoar"};

// The form's triggers set since the last call, each cleared.
std::set<std::string> FiredTriggers(engine::Animator& animator) {
    // Fired clears what it reads, so calling this and ignoring the result is how the tests discard
    // earlier triggers.
    std::set<std::string> fired;
    for (const char* trigger : kGroltTriggers)
        if (Fired(animator, trigger)) fired.insert(trigger);
    return fired;
}

// ---- the shipped form: roar and sniff ---------------------------------------------------------------

class GroltAnimationTest : public ability_test::AbilityWorld {
protected:
    GroltAnimationTest() {
        Become("Grolt");
        driver = Ability<Actor_Animation_Grolt>();
    }
    engine::Animator& Model() const { return *driver->animator(); }

    // Belongs to the current form, so it has to be fetched again after a switch back; Model()
    // reads through it.
    Actor_Animation_Grolt* driver = nullptr;
};

TEST_F(GroltAnimationTest, ARoarCutShortByAHitPlaysTheRoarThenItsCancel) {
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->animator(), nullptr);
    FiredTriggers(Model());
    Ability1();
    EXPECT_EQ(FiredTriggers(Model()), std::set<std::string>{"Grolt/Roar"});
    StepSeconds(1);
    // After a second the roar has neither been triggered again nor been cancelled, so the cancel
    // below is due to the hit.
    EXPECT_TRUE(FiredTriggers(Model()).empty());
    DamageInfo hit;
    hit.amount = 1;
    health->DamageReceived(hit);
    // Asks only for the cancel and not for the whole set, so other triggers a hit may set do not
    // matter here.
    EXPECT_TRUE(Fired(Model(), "Grolt/CancelRoar"));
}

TEST_F(GroltAnimationTest, ASniffPlaysTheSniffAloneAndTheReturningFormPlaysItOnItsNewModel) {
    FiredTriggers(Model());
    Ability2();
    EXPECT_EQ(FiredTriggers(Model()), std::set<std::string>{"Grolt/Sniff"});
    StepSeconds(2);

    // The reference reads false once the holder is destroyed, which makes it possible to check
    // after the switch that the old holder is gone.
    const engine::Ref<engine::GameObject> oldHolder(driver->meshHolder());
    Become("Jory");
    EXPECT_FALSE(oldHolder);
    EXPECT_EQ(Ability<Actor_Animation_Grolt>(), nullptr);
    Become("Grolt");
    driver = Ability<Actor_Animation_Grolt>();
    ASSERT_NE(driver, nullptr);
    EXPECT_NE(driver->meshHolder(), nullptr);
    FiredTriggers(Model());
    Ability2();
    EXPECT_EQ(FiredTriggers(Model()), std::set<std::string>{"Grolt/Sniff"}) << "once: nothing listens twice";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Actor_Animation"), 0);
}

// ---- free running, by the kind of element -----------------------------------------------------------

enum class Kind { WallPoint, BalancePole, SwingPole, LandingPoint, Missing };
// One value for each of the free runner's four events that the test raises.
enum class Moment { MoveTo, JumpOff, Arrive, Drop };

struct FreeRunCase {
    std::string name;
    Moment moment;
    // The type of element handed to the event; Missing hands over null.
    Kind kind;
    // The exact set expected; an empty one means that no listed trigger may fire.
    std::set<std::string> fired;
};

class GroltFreeRunTest : public animation_test::AnimationWorld,
                         public ::testing::WithParamInterface<FreeRunCase> {
protected:
    FreeRunElement* Element(Kind kind) {
        // The element gets no further setup, because only its type decides the trigger.
        engine::GameObject* object = engine::GameObject::Create("Element");
        switch (kind) {
            case Kind::WallPoint:
                return object->AddComponent<FreeRun_WallPoint>();
            case Kind::BalancePole:
                return object->AddComponent<FreeRun_BalancePole>();
            case Kind::SwingPole:
                return object->AddComponent<FreeRun_SwingPole>();
            case Kind::LandingPoint:
                return object->AddComponent<FreeRun_LandingPoint>();
            case Kind::Missing:
                // Falls through to the null return, which stands for an event raised without an
                // element.
                break;
        }
        return nullptr;
    }
};

// The free runner's own events, raised with each kind of element: the driver tells the kinds apart
// in the order wall point, balance pole, swing pole, landing point.
TEST_P(GroltFreeRunTest, EachMomentPlaysTheTriggerOfItsElementsKind) {
    Floor();
    // Set by the lambda below, which captures it by reference, so it is only usable once MakeRig
    // has run the lambda.
    Actor_FreeRunning* freeRunning = nullptr;
    animation_test::Rig rig = MakeRig<Actor_Animation_Grolt>(animation_test::RigOptions().With(
        [&](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            // The component is kept for raising its events and also joins the actor's behaviours,
            // as the rig's other behaviours do.
            behaviours.push_back(freeRunning = object.AddComponent<Actor_FreeRunning>());
        }));
    StepFrames(2);
    // Discards what the first two frames may have set, so the comparison sees only the answer to
    // the event.
    FiredTriggers(*rig.animator);
    FreeRunElement* element = Element(GetParam().kind);
    switch (GetParam().moment) {
        case Moment::MoveTo:
            // No element is really approached: the event alone is raised, and the triggers are
            // read without a frame in between.
            freeRunning->beginMoveToElementEvent().Invoke(element);
            break;
        case Moment::JumpOff:
            freeRunning->jumpOffElementEvent().Invoke(element);
            break;
        case Moment::Arrive:
            freeRunning->arriveAtElementEvent().Invoke(element);
            break;
        case Moment::Drop:
            freeRunning->dropEvent().Invoke(element);
            break;
    }
    EXPECT_EQ(FiredTriggers(*rig.animator), GetParam().fired);
}

// Moving to and jumping off share a jump trigger for wall points and poles, while arriving has its
// own landing ones. The landing point is the exception: moving to it or arriving plays nothing,
// and jumping off it plays the drop. Without an element, moving and jumping off play nothing, but
// a drop still plays, as it does not depend on the kind.
INSTANTIATE_TEST_SUITE_P(
    Moments, GroltFreeRunTest,
    ::testing::Values(
        FreeRunCase{"MoveToWallPoint", Moment::MoveTo, Kind::WallPoint, {"Grolt/PointJump"}},
        FreeRunCase{"MoveToBalancePole", Moment::MoveTo, Kind::BalancePole, {"Grolt/BalancePoleJump"}},
        FreeRunCase{"MoveToSwingPole", Moment::MoveTo, Kind::SwingPole, {"Grolt/SwingPoleJump"}},
        FreeRunCase{"MoveToLandingPoint", Moment::MoveTo, Kind::LandingPoint, {}},
        FreeRunCase{"MoveToNothing", Moment::MoveTo, Kind::Missing, {}},
        FreeRunCase{"JumpOffWallPoint", Moment::JumpOff, Kind::WallPoint, {"Grolt/PointJump"}},
        FreeRunCase{"JumpOffBalancePole", Moment::JumpOff, Kind::BalancePole, {"Grolt/BalancePoleJump"}},
        FreeRunCase{"JumpOffSwingPole", Moment::JumpOff, Kind::SwingPole, {"Grolt/SwingPoleJump"}},
        FreeRunCase{"JumpOffLandingPoint", Moment::JumpOff, Kind::LandingPoint, {"Grolt/Drop"}},
        FreeRunCase{"JumpOffNothing", Moment::JumpOff, Kind::Missing, {}},
        FreeRunCase{"ArriveAtWallPoint", Moment::Arrive, Kind::WallPoint, {"Grolt/PointLand"}},
        FreeRunCase{"ArriveAtBalancePole", Moment::Arrive, Kind::BalancePole, {"Grolt/BalancePoleLand"}},
        FreeRunCase{"ArriveAtSwingPole", Moment::Arrive, Kind::SwingPole, {"Grolt/SwingPoleLand"}},
        FreeRunCase{"ArriveAtLandingPoint", Moment::Arrive, Kind::LandingPoint, {}},
        FreeRunCase{"DropFromBalancePole", Moment::Drop, Kind::BalancePole, {"Grolt/Drop"}},
        FreeRunCase{"DropFromNothing", Moment::Drop, Kind::Missing, {"Grolt/Drop"}}),
    CaseName());

}  // namespace
