/*
 * Drives attacks through a running engine world and checks how their timelines sample their steps,
 * end, restart and are removed. A runner component starts an attack from a prefab built in code,
 * and a recording step on that prefab keeps the time and finished flag of each sample, which the
 * tests read after stepping frames. The first sample comes inside the start itself; later ones
 * need stepped time. References held across destruction tell whether an attack or step still
 * exists, because a raw pointer would dangle by then.
 */
#include "combat/attacks/attack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack_action.h"
#include "engine/animation/animation_clip.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::PrintTo;

// A step that writes down what its timeline tells it.
class Probe : public AttackAction {
public:
    struct Sample {
        float time;
        // Read at the moment of the sample rather than afterwards, so the closing sample can be
        // told apart from the ones before it.
        bool finished;
    };
    void Initialize(Attack* attack) override {
        AttackAction::Initialize(attack);
        ++initializations;
    }
    void SampleTime(float time) override {
        AttackAction::SampleTime(time);
        samples.push_back({time, parentAttack() && parentAttack()->attackFinished()});
        if (order) order->push_back(gameObject().name());
    }
    int initializations = 0;
    std::vector<Sample> samples;
    // Shared by several probes when set, so one list holds the names in the order the steps were
    // sampled. The test owns the list and must keep it alive while frames step.
    std::vector<std::string>* order = nullptr;
};

class AttackTimelineTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::GameObject* object = engine::GameObject::Create("Brute");
        {
            engine::CreationBatch batch(world());
            actor = object->AddComponent<Actor>();
            runner = object->AddComponent<Actor_Attack>();
            actor->SetActorBehaviours({runner});
        }
        StepFrames(1);  // a frame's time has passed when the tests start attacks
    }

    // A template whose root carries the attack and one probe on a child; a clip of `clipLength`
    // seconds when that is not negative.
    const engine::Prefab* Template(Attack::TimeMode mode, float length, float clipLength = -1) {
        engine::AnimationClip* clip =
            clipLength < 0 ? nullptr : engine::Assets::Create<engine::AnimationClip>("Clip", clipLength);
        // The builder captures by value, so it stays valid after this function's parameters are
        // gone, whenever the prefab is built.
        return engine::Assets::Create<engine::Prefab>(
            "Swing", [mode, length, clip](engine::GameObject& root) {
                Attack* attack = root.AddComponent<Attack>();
                attack->SetTimeMode(mode);
                attack->SetLength(length);
                attack->SetCharacterAnimation(clip);
                engine::GameObject* child = engine::GameObject::Create("Step");
                child->transform().SetParent(&root.transform());
                child->AddComponent<Probe>();
            });
    }

    Actor* actor = nullptr;
    Actor_Attack* runner = nullptr;
};

struct LengthCase {
    const char* name;
    Attack::TimeMode mode;
    float authoredLength;
    float clipLength;      // seconds; negative: no clip
    // What the test expects to run, which differs from the authored length when the clip or the
    // default decides: authored 0.4 with a 0.6 s clip in animation mode gives 0.6.
    float timelineLength;  // seconds
};

class AttackLengthTest : public AttackTimelineTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AttackLengthTest, SamplesEveryFrameUntilTheLengthThenOnceFinishedAndGoesThreeSecondsLater) {
    const LengthCase& c = GetParam();
    runner->StartAttack(Template(c.mode, c.authoredLength, c.clipLength));
    Attack* attack = runner->currentAttack();
    ASSERT_NE(attack, nullptr);
    Probe* probe = attack->gameObject().GetComponentInChildren<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->initializations, 1);
    ASSERT_EQ(probe->samples.size(), 1u);  // the first sample happens inside the start
    EXPECT_FLOAT_EQ(probe->samples[0].time, 0);
    EXPECT_EQ(attack->parentActor(), actor);
    EXPECT_EQ(attack->actorAttack(), runner);
    EXPECT_EQ(attack->transform().parent(), &runner->transform());

    // The extra 0.1 s carries the run past the end, so the closing sample is in and any surplus
    // one would show up in the count.
    StepSeconds(c.timelineLength + 0.1f);
    ASSERT_TRUE(attack->attackFinished());
    EXPECT_FALSE(runner->attacking());
    const std::vector<Probe::Sample>& samples = probe->samples;
    // Adding 0.5 before the cast rounds to the nearest frame, as the float quotient may land just
    // below a whole number. With a frame of 0.02 s, 0.4 s gives 20 frames: samples at 0, 0.02 and
    // so on up to 0.38, then the finished one at 0.4, 21 in all.
    const int frames = static_cast<int>(c.timelineLength / kFrame + 0.5f);
    ASSERT_EQ(samples.size(), static_cast<size_t>(frames + 1));  // one per frame's time, then finished
    for (int i = 0; i < frames; ++i) {
        EXPECT_NEAR(samples[i].time, i * kFrame, 1e-4f) << "sample " << i;
        EXPECT_FALSE(samples[i].finished) << "sample " << i;
    }
    EXPECT_TRUE(samples.back().finished);
    EXPECT_NEAR(samples.back().time, c.timelineLength, 1e-4f);

    const engine::Ref<Attack> kept = attack;
    // The attack finished about 0.1 s ago, so this wait ends near 2.9 s after the finish and the
    // next 0.2 s crosses the 3 s limit.
    StepSeconds(Attack::kFinishedKeepSeconds - 0.2f);
    EXPECT_TRUE(kept);
    StepSeconds(0.2f);
    EXPECT_FALSE(kept);
    EXPECT_EQ(runner->currentAttack(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, AttackLengthTest,
    ::testing::Values(LengthCase{"Fixed", Attack::TimeMode::Fixed, 0.4f, -1, 0.4f},
                      // A fixed attack ignores its clip.
                      LengthCase{"FixedWithClip", Attack::TimeMode::Fixed, 1.3f, 0.6f, 1.3f},
                      LengthCase{"FromAnimation", Attack::TimeMode::FromAnimation, 0.4f, 0.6f, 0.6f},
                      // An animation mode with no clip runs the default length.
                      LengthCase{"FromAnimationWithoutClip", Attack::TimeMode::FromAnimation, 0.4f, -1,
                                 Attack::kDefaultLength}),
    veyran::testing::CaseName());

TEST_F(AttackTimelineTest, StepsAreTheActiveOnesInHierarchyOrder) {
    std::vector<std::string> order;
    const engine::Prefab* combo =
        engine::Assets::Create<engine::Prefab>("Combo", [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(1);
            root.AddComponent<Probe>();
            const auto child = [](engine::GameObject& parent, const char* name) {
                engine::GameObject* object = engine::GameObject::Create(name);
                object->transform().SetParent(&parent.transform());
                object->AddComponent<Probe>();
                return object;
            };
            engine::GameObject* first = child(root, "First");
            child(*first, "FirstChild");
            // It carries a probe like the others, so its absence from the recorded names comes
            // from being inactive.
            child(root, "Hidden")->SetActive(false);
            child(root, "Last");
        });
    runner->StartAttack(combo);
    Attack* attack = runner->currentAttack();
    ASSERT_NE(attack, nullptr);
    // The cast holds because this template adds no step type other than Probe.
    for (const engine::Ref<AttackAction>& step : attack->attackActions())
        static_cast<Probe*>(step.Get())->order = &order;
    order.clear();
    StepFrames(1);
    // The start ran in the late update; its first end-of-frame sample is in this frame too.
    // The root is named after its template.
    EXPECT_EQ(order, (std::vector<std::string>{"Combo", "First", "FirstChild", "Last"}));
}

TEST_F(AttackTimelineTest, PlayingAgainRestartsTheTimelineFromZero) {
    runner->StartAttack(Template(Attack::TimeMode::Fixed, 1));
    Attack* attack = runner->currentAttack();
    StepSeconds(0.5f);
    Probe* probe = attack->gameObject().GetComponentInChildren<Probe>();
    probe->samples.clear();
    // Called halfway through the 1 s timeline, so a leftover first timeline would go on sampling
    // from 0.5 s to 1 s beside the new one.
    attack->PlayAttack(actor);
    EXPECT_EQ(probe->initializations, 2);
    ASSERT_EQ(probe->samples.size(), 1u);
    EXPECT_FLOAT_EQ(probe->samples[0].time, 0);
    StepSeconds(0.7f);
    EXPECT_FALSE(attack->attackFinished());  // the first timeline would have ended by now
    // The new run is about 0.7 s old, so a sample at 0.75 s or later could only come from the old
    // timeline.
    for (const Probe::Sample& sample : probe->samples) EXPECT_LT(sample.time, 0.75f);
}

TEST_F(AttackTimelineTest, TerminatingRemovesTheStepsAndTheAttackAtOnce) {
    runner->StartAttack(Template(Attack::TimeMode::Fixed, 1));
    Attack* attack = runner->currentAttack();
    const engine::Ref<Attack> kept = attack;
    const engine::Ref<AttackAction> step = attack->attackActions().front();
    attack->TerminateAttack();
    EXPECT_FALSE(kept);
    EXPECT_FALSE(step);
    StepFrames(2);  // its timeline ended with it
}

}  // namespace
