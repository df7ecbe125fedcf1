/*
 * Walks the hero through a trigger gate with held keys and checks that the gate's event fires once
 * for each crossing, that its record of him is cleared when he leaves, and that its message
 * follows the current language. The fixture finds the gate and the hero and attaches a recorder to
 * the event before any key goes down, so no entry is missed. The tests then wait on conditions
 * with time limits instead of counting frames.
 */
#include "content/sandbox/sandbox_gate.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "foundation/localisation/lingva.h"
#include "player/actor/actor.h"
#include "sandbox_fixture.h"
#include "support/event_recorder.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::LogLevel;
using veyran::content::SandboxGate;

// The shipped gate stands across the hero's walk forward, 2.5 to 3.5 m ahead of where he lands.
class SandboxGateTest : public sandbox_test::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        StepFrames(1);
        engine::GameObject* gateObject = engine::GameObject::Find("Gate");
        engine::GameObject* heroObject = engine::GameObject::Find("Jory");
        ASSERT_NE(gateObject, nullptr);
        ASSERT_NE(heroObject, nullptr);
        gate = gateObject->GetComponent<SandboxGate>();
        hero = heroObject->GetComponent<Actor>();
        ASSERT_NE(gate, nullptr);
        fired.Attach(gate->triggerEvent());
    }
    float HeroZ() const { return hero->transform().position().z; }

    SandboxGate* gate = nullptr;
    Actor* hero = nullptr;
    // Its count runs on for the whole test; clearing the log does not reset it.
    veyran::testing::EventRecorder<TriggerObject*> fired;
};

TEST_F(SandboxGateTest, FiresOnceAsTheHeroWalksThroughAndResetsWhenHeLeaves) {
    Input::SetKey(KeyCode::W, true);
    ASSERT_TRUE(StepUntil([&] { return !fired.empty(); }, 2));
    EXPECT_TRUE(gate->HasTriggeredFor(hero));
    EXPECT_TRUE(log.Contains(LogLevel::Message,
                             "Trigger volume \"Gate\": Jory — through the <color=#FFBF1AFF>gate</color>"));

    ASSERT_TRUE(StepUntil([&] { return HeroZ() > 4.5f; }, 4));  // the sandbox's script freezes time a while
    // Counted only after he has left, so a second firing inside the gate or on the way out would
    // show.
    EXPECT_EQ(fired.count(), 1u) << "once per entry, however long he is inside";
    EXPECT_FALSE(gate->HasTriggeredFor(hero));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Trigger volume \"Gate\": Jory left"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SandboxGateTest, WalkingBackThroughFiresAgainInTheLanguageOfTheMoment) {
    Input::SetKey(KeyCode::W, true);
    ASSERT_TRUE(StepUntil([&] { return HeroZ() > 4.5f; }, 4));
    // W has to be up before S goes down, or both directions would be held at once.
    Input::SetKey(KeyCode::W, false);
    Corvo::Lingva::Lingva::SetLanguage(Corvo::Lingva::LingvaLanguage::French);
    // Drops the messages of the first crossing, so the French line can only come from the second.
    log.Clear();

    Input::SetKey(KeyCode::S, true);
    // Two in all: one from the walk forward and one from the walk back.
    ASSERT_TRUE(StepUntil([&] { return fired.count() == 2; }, 3));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Trigger volume \"Gate\": Jory — par la "));
}

}  // namespace
