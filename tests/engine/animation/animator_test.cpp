/*
 * Checks what an Animator keeps and refuses: typed parameters, layer weights and bone poses. Every
 * test starts with a fresh model object carrying an Animator; the layer fixture also hands it a
 * controller, and the bone fixture hangs a neck and a head below it. Parameters and weights are
 * read back right after the write, while a bone pose reaches the transform only when a frame is
 * stepped. Several refused writes are checked from two sides: the earlier value is still there and
 * the log holds the error.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "engine/animation/animator_controller.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Animator;
using engine::AnimatorParameterType;
using engine::LogLevel;
using veyran::testing::CaseName;
using veyran::testing::PrintTo;

class AnimatorTest : public veyran::testing::RuntimeTest {
protected:
    // Runs once the RuntimeTest base is constructed and before any derived fixture's constructor
    // body, so those bodies can already use the animator.
    Animator* animator = engine::GameObject::Create("Model")->AddComponent<Animator>();
};

// ---- parameters ------------------------------------------------------------------------------------

// Each kind written twice (the second value other than the default) and read back as a real, so one
// table covers them all.
struct ParameterCase {
    const char* name;
    AnimatorParameterType type;
    std::function<void(Animator&, const char*, int)> write;  // writes the kind's value number 1 or 2
    // Every kind comes back as a float, so a flag or a trigger reads as 1 when set and 0 when not.
    std::function<float(const Animator&, const char*)> read;
    float first, second;
};

class AnimatorParameterTest : public AnimatorTest, public ::testing::WithParamInterface<ParameterCase> {};

// Walks one name through its life: unwritten, written, overwritten, then hit with a write of
// another kind. The first value of each row differs from the default 0, so a write that was
// dropped would show at once.
TEST_P(AnimatorParameterTest, ReadsBackWhatWasWrittenAndRefusesAnotherKind) {
    const ParameterCase& c = GetParam();
    EXPECT_EQ(c.read(*animator, "P"), 0) << "never written";
    c.write(*animator, "P", 1);
    EXPECT_EQ(c.read(*animator, "P"), c.first);
    c.write(*animator, "P", 2);
    EXPECT_EQ(c.read(*animator, "P"), c.second);
    EXPECT_TRUE(animator->HasParameter("P", c.type));
    EXPECT_EQ(c.read(*animator, "Other"), 0) << "names are apart";

    // The name keeps its kind: a write of another kind is refused and logged.
    const AnimatorParameterType other =
        c.type == AnimatorParameterType::Int ? AnimatorParameterType::Float : AnimatorParameterType::Int;
    // Float, Bool and Trigger rows are attacked with an integer, the Int row with a real. No row
    // uses 7 as a value of its own, so a write that got through would be seen in the read below.
    if (other == AnimatorParameterType::Int)
        animator->SetInteger("P", 7);
    else
        animator->SetFloat("P", 7);
    EXPECT_EQ(c.read(*animator, "P"), c.second);
    EXPECT_FALSE(animator->HasParameter("P", other));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the parameter \"P\" is a"));
}

// Each row adapts one setter and getter pair to the common signature. The reals 0.5 and -3.25 have
// exact binary forms, which lets the test compare with EXPECT_EQ instead of a tolerance.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AnimatorParameterTest,
    ::testing::Values(
        ParameterCase{"Real", AnimatorParameterType::Float,
                      [](Animator& a, const char* n, int v) { a.SetFloat(n, v == 1 ? 0.5f : -3.25f); },
                      [](const Animator& a, const char* n) { return a.GetFloat(n); }, 0.5f, -3.25f},
        ParameterCase{"Integer", AnimatorParameterType::Int,
                      [](Animator& a, const char* n, int v) { a.SetInteger(n, v == 1 ? 2 : -1); },
                      [](const Animator& a, const char* n) { return float(a.GetInteger(n)); }, 2, -1},
        ParameterCase{"Flag", AnimatorParameterType::Bool,
                      [](Animator& a, const char* n, int v) { a.SetBool(n, v == 1); },
                      [](const Animator& a, const char* n) { return float(a.GetBool(n)); }, 1, 0},
        // The way back of a trigger is its reset.
        ParameterCase{"Trigger", AnimatorParameterType::Trigger,
                      [](Animator& a, const char* n, int v) {
                          if (v == 1)
                              a.SetTrigger(n);
                          else
                              a.ResetTrigger(n);
                      },
                      [](const Animator& a, const char* n) { return float(a.GetTrigger(n)); }, 1, 0}),
    CaseName());

// The trigger is set twice but reset once: it is a flag and not a count, so a single reset clears
// it. Stepping frames does not consume it either.
TEST_F(AnimatorTest, ASetTriggerStaysSetAcrossFramesUntilReset) {
    animator->SetTrigger("Jump");
    animator->SetTrigger("Jump");
    StepFrames(3);
    EXPECT_TRUE(animator->GetTrigger("Jump"));
    animator->ResetTrigger("Jump");
    EXPECT_FALSE(animator->GetTrigger("Jump"));
    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->GetTrigger("Jump")) << "a second fire after the reset";
}

// Both refusals leave the earlier 0.5 in place, and each one is logged, hence the count of two for
// the same name.
TEST_F(AnimatorTest, ANonFiniteRealIsRefused) {
    animator->SetFloat("MoveSpeed", 0.5f);
    animator->SetFloat("MoveSpeed", std::numeric_limits<float>::quiet_NaN());
    animator->SetFloat("MoveSpeed", std::numeric_limits<float>::infinity());
    EXPECT_EQ(animator->GetFloat("MoveSpeed"), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"MoveSpeed\" is refused"), 2);
}

// ---- layers ----------------------------------------------------------------------------------------

class AnimatorLayerTest : public AnimatorTest {
protected:
    // The controller member below is initialized before this body runs. It brings its own base
    // layer at index 0, so "Falling" becomes 1 and "Attack" becomes 2.
    AnimatorLayerTest() {
        controller->AddLayer("Falling");
        controller->AddLayer("Attack", 0.25f);
        animator->SetRuntimeAnimatorController(controller);
    }
    engine::AnimatorController* controller = engine::Assets::Create<engine::AnimatorController>("Hero");
};

// Two added layers plus the base layer make three. A layer added without a weight starts at 0, and
// names are matched with their case, so "attack" gives -1.
TEST_F(AnimatorLayerTest, LayersComeFromTheControllerAtTheirDefaultWeights) {
    ASSERT_EQ(animator->layerCount(), 3);
    EXPECT_EQ(animator->GetLayerIndex("Base Layer"), 0);
    EXPECT_EQ(animator->GetLayerIndex("Attack"), 2);
    EXPECT_EQ(animator->GetLayerIndex("attack"), -1);
    EXPECT_EQ(animator->GetLayerName(1), "Falling");
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 0.25f);

    // Without a controller the animator falls back to a lone base layer, and the names of the
    // former layers no longer resolve.
    animator->SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(animator->layerCount(), 1);
    EXPECT_EQ(animator->GetLayerName(0), "Base Layer");
    EXPECT_EQ(animator->GetLayerIndex("Attack"), -1);
}

TEST_F(AnimatorLayerTest, WeightsAreClampedToZeroToOne) {
    const int attack = animator->GetLayerIndex("Attack");
    // The order of the pairs matters: the last one leaves 0.3 behind, which is the value the NaN
    // write below must not disturb.
    for (const auto& [written, read] : {std::pair{0.6f, 0.6f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}}) {
        animator->SetLayerWeight(attack, written);
        EXPECT_FLOAT_EQ(animator->GetLayerWeight(attack), read) << "written " << written;
    }
    animator->SetLayerWeight(attack, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(attack), 0.3f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0) << "other layers untouched";
}

// The layers are 0 to 2, so -1 lies just below the range and 3 just above it. A missing layer
// reads as weight 0.
TEST_F(AnimatorLayerTest, AMissingLayerIsLoggedOncePerIndexAndChangesNothing) {
    // Repeats the same bad index as a per-frame caller would; the three calls may leave only one
    // line in the log.
    for (int frame = 0; frame < 3; ++frame) animator->SetLayerWeight(-1, 1);
    EXPECT_EQ(animator->GetLayerWeight(3), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "SetLayerWeight was given layer -1"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "GetLayerWeight was given layer 3"), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 0.25f);
}

// ---- bone poses -------------------------------------------------------------------------------------

class AnimatorBoneTest : public AnimatorTest {
protected:
    // The head is a grandchild of the model, so the tests that pose it also cover a bone that is
    // not a direct child.
    void SetUp() override {
        neck = engine::GameObject::Create("Neck");
        neck->transform().SetParent(&animator->transform(), false);
        head = engine::GameObject::Create("Head");
        head->transform().SetParent(&neck->transform(), false);
    }
    engine::GameObject* neck = nullptr;
    engine::GameObject* head = nullptr;
};

TEST_F(AnimatorBoneTest, APosedBoneIsPutBackEveryFrameSoLateWritesNeverBuildUp) {
    const engine::Quaternion pose = engine::math::Euler(10, 0, 0);
    animator->SetBonePose(head->transform(), pose);
    for (int frame = 0; frame < 3; ++frame) {
        // The step must come before the read, since it is what puts the pose back over the turn
        // written at the end of the previous round.
        StepFrames(1);
        const engine::Quaternion animated = head->transform().localRotation();
        // The dot product of two unit quaternions is 1 when they are the same rotation. Were one
        // 30 degree turn left over, it would be cos 15 degrees, about 0.966, and two would give
        // about 0.866, both far outside the tolerance.
        EXPECT_NEAR(glm::dot(animated, pose), 1, 1e-5f) << "frame " << frame;
        // What a late call writes over the pose, each frame anew.
        head->transform().SetLocalRotation(animated * engine::math::Euler(0, 30, 0));
    }
    // The neck was never given a pose, so the step has nothing to put back there.
    neck->transform().SetLocalRotation(engine::math::Euler(0, 45, 0));
    StepFrames(1);
    EXPECT_NEAR(glm::dot(neck->transform().localRotation(), engine::math::Euler(0, 45, 0)), 1, 1e-5f)
        << "an unposed bone keeps what was written";
}

TEST_F(AnimatorBoneTest, PosingAgainReplacesThePoseAndAPausedGameStillPoses) {
    animator->SetBonePose(head->transform(), engine::math::Euler(10, 0, 0));
    animator->SetBonePose(head->transform(), engine::math::Euler(0, 0, 20));
    // Overwrites the bone by hand, so that only the step can bring the pose in. The expected 20
    // degrees about z also rules out a blend with the first pose.
    head->transform().SetLocalRotation(engine::math::Identity());
    // A time scale of 0 stops game time, but the step must still apply poses.
    runtime->time().timeScale = 0;
    StepFrames(1);
    EXPECT_NEAR(glm::dot(head->transform().localRotation(), engine::math::Euler(0, 0, 20)), 1, 1e-5f);
}

TEST_F(AnimatorBoneTest, AnObjectOutsideTheModelIsRefused) {
    // Created without a parent, so it is not below the animator's object.
    engine::GameObject* stranger = engine::GameObject::Create("Stranger");
    animator->SetBonePose(stranger->transform(), engine::math::Euler(10, 0, 0));
    StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Stranger\" is not a bone of its model"));
    // A 10 degree pose that slipped through would give cos 5 degrees, about 0.996, and fail this
    // tolerance.
    EXPECT_NEAR(glm::dot(stranger->transform().localRotation(), engine::math::Identity()), 1, 1e-5f);
}

}  // namespace
