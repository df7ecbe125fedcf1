#include "combat/attacks/attack_action_range.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::PrintTo;

// A window that writes down which side of its window each sample fell on.
class Window : public AttackAction_Range {
public:
    std::vector<std::string> calls;

private:
    void SampleTimeInRange(float) override { calls.push_back("in"); }
    void SampleTimeOutsideRange(float) override { calls.push_back("out"); }
};

class WindowTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::GameObject* object = engine::GameObject::Create("Brute");
        {
            engine::CreationBatch batch(world());
            Actor* actor = object->AddComponent<Actor>();
            runner = object->AddComponent<Actor_Attack>();
            actor->SetActorBehaviours({runner});
        }
        StepFrames(1);
    }
    Actor_Attack* runner = nullptr;
};

TEST_F(WindowTest, AWindowOpensForItsRangeAndClosesOnTheFinishedSample) {
    // A 0.1 s attack sampled at 0, 0.02 ... 0.08, then finished at 0.1: the window 0.04..0.1 is open
    // for 0.04, 0.06 and 0.08 and closed for the finished sample although 0.1 lies in its range.
    const engine::Prefab* swing =
        engine::Assets::Create<engine::Prefab>("Swing", [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(0.1f);
            root.AddComponent<Window>()->SetRange({0.039f, 0.1f});
        });
    runner->StartAttack(swing);
    Window* window = runner->currentAttack()->gameObject().GetComponent<Window>();
    StepSeconds(0.2f);
    EXPECT_EQ(window->calls, (std::vector<std::string>{"out", "out", "in", "in", "in", "out"}));
}

struct NormalizedCase {
    const char* name;
    engine::Vector2 range;
    float time;
    float expected;
};

class WindowNormalizedTest : public ::testing::TestWithParam<NormalizedCase> {};

TEST_P(WindowNormalizedTest, TheTimeMapsOntoTheWindowClamped) {
    Window window;
    window.SetRange(GetParam().range);
    EXPECT_FLOAT_EQ(window.GetNormalizedTimeInRange(GetParam().time), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Times, WindowNormalizedTest,
                         ::testing::Values(NormalizedCase{"Before", {0.5f, 1.5f}, 0.2f, 0},
                                           NormalizedCase{"Start", {0.5f, 1.5f}, 0.5f, 0},
                                           NormalizedCase{"Middle", {0.5f, 1.5f}, 0.75f, 0.25f},
                                           NormalizedCase{"End", {0.5f, 1.5f}, 1.5f, 1},
                                           NormalizedCase{"After", {0.5f, 1.5f}, 3, 1},
                                           // A window of one instant: closed before it, full from it.
                                           NormalizedCase{"EmptyBefore", {1, 1}, 0.9f, 0},
                                           NormalizedCase{"EmptyAt", {1, 1}, 1, 1}),
                         veyran::testing::CaseName());

}  // namespace
