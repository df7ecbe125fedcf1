/*
 * Drives the shipped hero in the Voltgrit form, and a bare rig, to check that attacks and ability
 * events reach the animation driver. Attacks started on the runner bring the weapon out, pick its
 * mesh and scale it up; a pause long enough to end the combo reverses that. The overload and
 * grapple events are invoked directly and read back as animator triggers through Fired, which
 * clears what it reads. The driver belongs to the current form, so a test that switches forms has
 * to fetch it again before using the helpers.
 */
#include "presentation/animation/actor_animation_voltgrit.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "combat/attacks/attack.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/prefab.h"
#include "forms/abilities/ability_world.h"
#include "forms/abilities/actor_overload.h"
#include "player/traversal/actor_grapple.h"
#include "presentation/animation/animation_world.h"
#include "support/printers.h"

namespace {

using animation_test::Fired;
using veyran::testing::CaseName;
using veyran::testing::PrintTo;

// A fixed-length swing; a follow-up may start after 0.2 s.
const engine::Prefab* Swing(const std::string& name) {
    // A name already registered returns its existing prefab, so calling Swing("Jab") for every
    // combo creates one asset.
    if (const auto* found = engine::Assets::Find<engine::Prefab>(name)) return found;
    return engine::Assets::Create<engine::Prefab>(name, [](engine::GameObject& root) {
        Attack* attack = root.AddComponent<Attack>();
        attack->SetTimeMode(Attack::TimeMode::Fixed);
        attack->SetLength(0.4f);
        attack->SetComboStartTime(0.2f);
    });
}

// The shipped hero in the electric form with an attack runner, his driver read back from the model.
class VoltgritAnimationTest : public ability_test::AbilityWorld {
protected:
    // Fatal gtest assertions can't be used in a constructor, so a missing driver is left for the
    // test bodies to check.
    VoltgritAnimationTest() {
        Become("Voltgrit");
        driver = Ability<Actor_Animation_Voltgrit>();
    }
    engine::Animator& Model() const { return *driver->animator(); }
    float WeaponScale() const { return driver->weapon()->transform().localScale().y; }
    // Compared by address: two combos have the same shape when the filter shares the same mesh
    // object.
    const engine::Mesh* Shape() const {
        return driver->weapon()->GetComponent<engine::MeshFilter>()->sharedMesh().get();
    }

    Actor_Animation_Voltgrit* driver = nullptr;
};

TEST_F(VoltgritAnimationTest, ACombosWeaponGrowsInWithOneShapeAndShrinksAwayAfterIt) {
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->weapon(), nullptr);
    ASSERT_GE(driver->weaponMeshes().size(), 2u);
    EXPECT_FALSE(driver->weaponActive());
    EXPECT_EQ(WeaponScale(), 0) << "put away from the start";

    runner->StartAttack(Swing("Jab"));
    EXPECT_TRUE(driver->weaponActive());
    const engine::Mesh* shape = Shape();
    ASSERT_NE(shape, nullptr);
    StepFrames(1);
    EXPECT_NEAR(WeaponScale(), 12 * kFrame, 1e-4f) << "a twelfth of the way per second";
    // Lands the second attack after Jab's 0.2 s combo start but before its 0.4 s end, so it
    // continues the combo.
    StepSeconds(0.25f);
    runner->StartAttack(Swing("Cross"));
    EXPECT_EQ(Shape(), shape) << "the same shape for the whole combo";
    StepSeconds(0.3f);
    EXPECT_GT(WeaponScale(), 0.99f);

    // Past 0.666 s without an attack the cancel puts it away.
    StepSeconds(0.8f);
    // Cross began 1.1 s ago; less its 0.4 s swing, that leaves 0.7 s idle, just over the limit.
    EXPECT_FALSE(driver->weaponActive());
    // The active flag drops first and the scale follows over later frames, hence the extra wait.
    StepSeconds(0.5f);
    EXPECT_LT(WeaponScale(), 0.01f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Actor_Animation"), 0);
}

TEST_F(VoltgritAnimationTest, EachNewComboDrawsItsShapeAfresh) {
    std::set<const engine::Mesh*> shapes;
    for (int combo = 0; combo < 12; ++combo) {
        runner->StartAttack(Swing("Jab"));
        shapes.insert(Shape());
        // 0.4 s of swing and 0.8 s idle end the combo; otherwise the next Jab would continue it
        // and keep the shape.
        StepSeconds(1.2f);
        ASSERT_FALSE(driver->weaponActive());
    }
    // A draw may repeat the one before, so only two distinct shapes are asked of twelve combos.
    // With even odds between two meshes, all twelve would match once in 2048 runs.
    EXPECT_GE(shapes.size(), 2u);
    for (const engine::Mesh* shape : shapes) {
        bool listed = false;
        for (const auto& mesh : driver->weaponMeshes()) listed = listed || mesh.get() == shape;
        EXPECT_TRUE(listed);
    }
}

// ---- overload and grapple ---------------------------------------------------------------------------

struct SignalCase {
    std::string name;
    std::function<void(Actor_Overload&, Actor_Grapple&)> raise;
    // Has to be one of kVoltgritTriggers, or the checking loop never looks for it.
    const char* trigger;
};

class VoltgritSignalTest : public VoltgritAnimationTest, public ::testing::WithParamInterface<SignalCase> {};

const char* const kVoltgritTriggers[] = {"Voltgrit/OverloadStart", "Voltgrit/OverloadOverload",
                                         "Voltgrit/Grapple", "Voltgrit/Reset"};

// The abilities' own events each play their one trigger.
TEST_P(VoltgritSignalTest, EachAbilityMomentPlaysItsTrigger) {
    Actor_Overload* overload = Ability<Actor_Overload>();
    Actor_Grapple* grapple = Ability<Actor_Grapple>();
    ASSERT_NE(overload, nullptr);
    ASSERT_NE(grapple, nullptr);
    // Called only to clear triggers left from taking the form; the results are dropped on purpose.
    for (const char* trigger : kVoltgritTriggers) Fired(Model(), trigger);
    // No frame is stepped before the check, so the driver must set the trigger within the event
    // call itself.
    GetParam().raise(*overload, *grapple);
    for (const char* trigger : kVoltgritTriggers)
        EXPECT_EQ(Fired(Model(), trigger), std::string(trigger) == GetParam().trigger) << trigger;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, VoltgritSignalTest,
    ::testing::Values(
        SignalCase{"OverloadBegins",
                   [](Actor_Overload& o, Actor_Grapple&) { o.overloadBeginEvent().Invoke(); },
                   "Voltgrit/OverloadStart"},
        SignalCase{"Overloaded",
                   [](Actor_Overload& o, Actor_Grapple&) { o.overloadOverloadEvent().Invoke(); },
                   "Voltgrit/OverloadOverload"},
        SignalCase{"OverloadEnds",
                   [](Actor_Overload& o, Actor_Grapple&) { o.overloadCancelEvent().Invoke(); },
                   "Voltgrit/Reset"},
        SignalCase{"GrappleShot",
                   [](Actor_Overload&, Actor_Grapple& g) { g.shootGrappleEvent().Invoke(nullptr); },
                   "Voltgrit/Grapple"},
        SignalCase{"GrappleComplete",
                   [](Actor_Overload&, Actor_Grapple& g) { g.grappleCompleteEvent().Invoke(); },
                   "Voltgrit/Reset"}),
    CaseName());

// ---- the form switch -------------------------------------------------------------------------------

TEST_F(VoltgritAnimationTest, TakenOffTheFormResetsItsModelAndTheReturningFormPutsTheWeaponAway) {
    // Five frames into the swing the weapon is out, so the later checks start from a switch made
    // mid-attack.
    runner->StartAttack(Swing("Jab"));
    StepFrames(5);
    // Held by reference because Model() goes through the driver, which leaves with the form. It
    // must not be used after the next StepFrames.
    engine::Animator& old = Model();
    Fired(old, "Voltgrit/Reset");
    SwitchTo("Jory");
    EXPECT_TRUE(Fired(old, "Voltgrit/Reset")) << "read before the old model goes at the end of the frame";
    StepFrames(1);
    EXPECT_EQ(Ability<Actor_Animation_Voltgrit>(), nullptr);
    StepSeconds(0.2f);

    Become("Voltgrit");
    // The old pointer belongs to the form that was taken off.
    driver = Ability<Actor_Animation_Voltgrit>();
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(driver->weaponActive());
    EXPECT_EQ(WeaponScale(), 0);
    runner->StartAttack(Swing("Jab"));
    EXPECT_TRUE(driver->weaponActive());
}

// ---- a driver given no shapes -------------------------------------------------------------------------

class VoltgritWithoutShapesTest : public animation_test::AnimationWorld {};

// With no shapes to draw from, each combo still brings the weapon out, keeping its shape, and the
// driver says so once rather than reading past an empty list.
TEST_F(VoltgritWithoutShapesTest, AnAttackRefusesTheDrawWithOneError) {
    Floor();
    animation_test::Rig rig = MakeRig<Actor_Animation_Voltgrit>();
    auto& driver = *static_cast<Actor_Animation_Voltgrit*>(rig.driver);
    engine::GameObject* weapon = Child(*rig.model, "Weapon", {0, 1, 0});
    // Starts without a mesh, which is why the shape stays null through both combos.
    auto* filter = weapon->AddComponent<engine::MeshFilter>();
    driver.SetWeapon(weapon, filter);
    StepFrames(2);
    // The second combo would draw again, and so shows that the error is not repeated.
    for (int combo = 0; combo < 2; ++combo) {
        rig.attack->StartAttack(Swing("Jab"));
        EXPECT_TRUE(driver.weaponActive());
        EXPECT_EQ(filter->sharedMesh(), nullptr);
        StepSeconds(1.2f);
    }
    // Counts errors from every source, so the rig itself must log none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no meshes"));
}

}  // namespace
