/*
 * Runs frogs, mushrooms and puffballs on a simulated floor or slope and checks their hopping,
 * sounds, animation triggers, spores and borrowed bodies. A test places the ground and usually a
 * player, builds the critter through a callback that adds its behaviours, then steps frames until
 * a state or a time is reached. The movement controls alternate between Waiting and Jumping, and
 * most checks are timed against that cycle. The first hop goes in any direction, so tests about
 * fleeing must let it pass first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/enemies/enemy_world.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "world/critters/actor_frog_animation.h"
#include "world/critters/actor_frog_movement_control.h"
#include "world/critters/actor_spore_defense.h"
#include "world/critters/frog_npc_generator.h"
#include "world/crowds/ambient_npc.h"
#include "world/crowds/npc_database.h"
#include "world/crowds/npc_pool.h"

namespace {

using enemy_test::TestPlayer;
using engine::LogLevel;
using engine::Vector3;
using Body = movement_test::PlatformCharacter<Actor_MovementSimple>;
using State = CritterMovementControl::State;

constexpr float kStand = 1.1f;  // capsule centre height of a character settled on the floor

// Plain pointers into the critter's object, which the world owns. Frog fills the body and the
// control; `animation` stays null until a test that added that behaviour looks it up.
struct Critter {
    Body body;
    Actor_FrogMovementControl* control = nullptr;
    Actor_FrogAnimation* animation = nullptr;
    Actor_SporeDefense* spores = nullptr;
};

class CritterTest : public enemy_test::EnemyWorld {
protected:
    // A frog with fixed ranges (so every draw is known but the directions), plus what `extra` adds.
    Critter Frog(const Vector3& centre, const Extra& extra = {}) {
        Critter c;
        // The callback runs before MakePlatformCharacter returns, so capturing the local `c` by
        // reference is sound and `c.control` is set by the next statement. Behaviours from `extra`
        // are listed after the movement control.
        c.body = MakePlatformCharacter<Actor_MovementSimple>(
            "Frog", centre, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                c.control = o.AddComponent<Actor_FrogMovementControl>();
                // Equal ends leave one possible value per draw: take-off speed 5, ground speed 3
                // and a wait of 0.5 s.
                c.control->SetRanges({5, 5}, {3, 3}, {0.5f, 0.5f});
                list.push_back(c.control);
                if (extra) extra(o, list);
            });
        c.body.mover->SetGravity(20);
        return c;
    }

    // Steps until the critter's state becomes `state`, at most `limit` frames; whether it did.
    bool StepUntilState(const Critter& c, State state, int limit = 300) {
        // The state is read once more after stepping, so the answer rests on where the critter
        // really is and not just on the number StepUntil returned.
        return StepUntil([&] { return c.control->currentState() == state; }, limit) <= limit &&
               c.control->currentState() == state;
    }

    // Unsigned angle in degrees, from 0 to 180. Neither vector may be zero, since normalising it
    // would give NaN; the case with no hop returns before it gets here.
    static float Angle(const Vector3& a, const Vector3& b) {
        // Rounding can carry the dot product of two unit vectors slightly past 1, where acos gives
        // NaN, hence the clamp.
        return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)) *
               engine::math::kRad2Deg;
    }
};

struct ThreatCase {
    const char* name;
    Vector3 first;   // the first player's centre; the critter stands at the origin
    Vector3 second;  // the second player's
    Vector3 away;    // the ground direction the hop should keep within 45 degrees of; zero: no hop
};

class CritterThreatTest : public CritterTest, public ::testing::WithParamInterface<ThreatCase> {};

TEST_P(CritterThreatTest, AfterItsFirstHopItHopsAwayFromTheNearerPlayerOnlyWithinFifteenMetres) {
    const ThreatCase& threat = GetParam();
    Floor();
    MakePlayer("One", threat.first);
    MakePlayer("Two", threat.second);
    Critter c = Frog({0, kStand, 0});

    // The first hop, whatever its direction, then the wait, then the hop that flees.
    ASSERT_TRUE(StepUntilState(c, State::Jumping));
    ASSERT_TRUE(StepUntilState(c, State::Waiting));
    // Taken once the first hop is over, so the movement measured below belongs to the second hop
    // alone.
    const Vector3 before = c.body.position();
    ASSERT_TRUE(StepUntilState(c, State::Jumping));
    const Vector3 velocity = c.control->movementSource()->movement();
    float highest = before.y;
    // The condition is evaluated as the frames pass, so it doubles as the place to record the peak
    // height.
    StepUntil([&] {
        highest = std::max(highest, c.body.position().y);
        return c.control->currentState() == State::Waiting;
    });
    // Height is dropped because `away` is a ground direction, and any leftover rise or fall would
    // widen the angle.
    Vector3 moved = c.body.position() - before;
    moved.y = 0;

    // With nobody in range the control still passes through Jumping, but with zero velocity and no
    // lift. The state alone therefore does not prove a hop.
    if (threat.away == Vector3{0, 0, 0}) {
        EXPECT_EQ(velocity, (Vector3{0, 0, 0}));
        EXPECT_NEAR(highest, before.y, 0.05f);  // it never left the ground
        EXPECT_LT(glm::length(moved), 0.05f);
        return;
    }
    EXPECT_NEAR(glm::length(velocity), 3.0f, 1e-4f);
    EXPECT_NEAR(velocity.y, 0.0f, 1e-6f);
    EXPECT_LE(Angle(velocity, threat.away), 45.0f + 1e-3f);
    // A take-off at 5 against gravity 20 peaks at about 5 * 5 / (2 * 20) = 0.625 m, comfortably
    // above the 0.3 asked for.
    EXPECT_GT(highest, before.y + 0.3f);
    EXPECT_LE(Angle(moved, threat.away), 46.0f);
    // The body turns to face its hop: yaw 0 faces +z, 90 faces +x.
    const float yaw = c.control->rotationSource()->rotation() * engine::math::kDeg2Rad;
    EXPECT_LT(Angle({std::sin(yaw), 0, std::cos(yaw)}, velocity), 1e-2f);
}

// In the first two cases both players are within 15 m, at 6 and 14 and then at 14 and 5, and stand
// on opposite sides. Fleeing the farther one would send the critter the opposite way, 180 degrees
// off. In the third both are 16 m off.
INSTANTIATE_TEST_SUITE_P(
    Threats, CritterThreatTest,
    ::testing::Values(ThreatCase{"FirstNearOnPlusX", {6, kStand, 0}, {-14, kStand, 0}, {-1, 0, 0}},
                      ThreatCase{"SecondNearerOnPlusZ", {0, kStand, -14}, {0, kStand, 5}, {0, 0, -1}},
                      ThreatCase{"BothBeyondFifteen", {16, kStand, 0}, {0, kStand, -16}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CritterTest, FirstHopsGoAnywhereEvenWithAPlayerNear) {
    Floor();
    MakePlayer("One", {10, kStand, 0});
    std::vector<Critter> frogs;
    // A row at z -8 with x from -6 to 4.5, spaced 1.5 m apart so the frogs do not start inside
    // each other.
    for (int i = 0; i < 8; ++i) frogs.push_back(Frog({-6 + 1.5f * i, kStand, -8}));
    StepFrames(1);
    int againstTheThreat = 0;
    for (const Critter& c : frogs) {
        ASSERT_EQ(c.control->currentState(), State::Jumping);
        const Vector3 away = c.body.position() - Vector3{10, kStand, 0};
        if (Angle(c.control->movementSource()->movement(), {away.x, 0, away.z}) > 45.0f) ++againstTheThreat;
    }
    // One hop outside the 45 degrees is enough. With directions drawn evenly, a quarter would fall
    // inside by chance, so all eight would do so about once in 4^8 = 65536 runs.
    EXPECT_GT(againstTheThreat, 0);
}

TEST_F(CritterTest, OnASlopeItSlidesDownTheContactNormalInsteadOfHopping) {
    Box("Slope", {0, 0, 0}, {20, 1, 20}, {60, 0, 0});
    Critter c = Frog({0, 3, 0});
    StepSeconds(0.5f);  // no player yet: it only settles
    // The expectations below are about sliding, so the test stops here if the frog has not come to
    // rest on the slope.
    ASSERT_TRUE(c.body.mover->onSlope());
    MakePlayer("One", {0, 30, 4});  // near, high above the slope, on no floor
    const Vector3 start = c.body.position();
    for (int frame = 0; frame < 25; ++frame) {
        StepFrames(1);
        ASSERT_EQ(c.control->currentState(), State::Waiting);
    }
    const Vector3 n = c.body.events->hitNormal();
    // The steeper the ground, the smaller n.y and the faster the slide. At 60 degrees n.y is about
    // 0.5, which gives 0.9 * 0.5 = 0.45, and with n.z near 0.87 in size a z speed of about 0.39.
    const float slide = 0.9f * (1 - n.y);
    const Vector3 velocity = c.control->movementSource()->movement();
    EXPECT_NEAR(velocity.x, slide * n.x, 1e-4f);
    EXPECT_FLOAT_EQ(velocity.y, -1.0f);
    EXPECT_NEAR(velocity.z, slide * n.z, 1e-4f);
    EXPECT_GT(std::abs(velocity.z), 0.1f);
    // Multiplying by n.z makes the check hold whichever way along z the slope faces: movement and
    // normal must have the same sign.
    EXPECT_GT((c.body.position().z - start.z) * n.z, 0.0f);  // downhill, the way the normal leans
}

TEST_F(CritterTest, TheMushroomHopsWithItsFixedValues) {
    Floor();
    MakePlayer("One", {4, kStand, 0});
    Actor_MushroomMovementControl* control = nullptr;
    Body body = MakePlatformCharacter<Actor_MovementSimple>(
        "Mushroom", {0, kStand, 0}, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(control = o.AddComponent<Actor_MushroomMovementControl>());
            control->SetValues(6, 2, 0.75f);
        });
    body.mover->SetGravity(20);
    StepUntil([&] { return control->currentState() == State::Waiting; });
    // The timer is read just after it was set, so the tolerance allows for a frame's worth of
    // countdown.
    EXPECT_NEAR(control->waitTimer(), 0.75f, 0.03f);
    StepUntil([&] { return control->currentState() == State::Jumping; });
    EXPECT_NEAR(glm::length(control->movementSource()->movement()), 2.0f, 1e-4f);
    // The fall speed is positive while rising: the take-off speed of 6, less one frame of gravity.
    EXPECT_NEAR(body.mover->currentFallSpeed(), 6 - 20 * kFrame, 0.5f);
}

TEST_F(CritterTest, TakeOffsPlayTheJumpTriggerAndSoundAndLandingsTheLandTrigger) {
    Floor();
    MakePlayer("One", {4, kStand, 0});
    Actor_FrogSound* sound = nullptr;
    Critter c = Frog({0, kStand, 0}, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
        list.push_back(o.AddComponent<Actor_FrogAnimation>());
        list.push_back(sound = o.AddComponent<Actor_FrogSound>());
        sound->SetJumpEvent("event:/Critters/FrogJump");
    });
    // `extra` does not hand its components back through `c`, so the animation is looked up
    // afterwards. The animator is set before the first frame so that no trigger is missed.
    c.animation = c.body.object->GetComponent<Actor_FrogAnimation>();
    auto* animator = c.body.object->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(engine::Assets::Create<engine::AnimatorController>("Frog"));
    c.animation->SetAnimator(animator);

    engine::AudioCatalog catalog;
    catalog.events.push_back({.path = "event:/Critters/FrogJump", .lengthMs = 300});
    // The catalogue must be loaded before the first take-off, since the sound is looked for under
    // this path.
    engine::Audio::LoadCatalog(catalog);
    const auto jumpSounds = [] {
        int count = 0;
        for (const engine::AudioInstanceRecord* played :
             engine::Audio::InstancesOf("event:/Critters/FrogJump"))
            count += played->oneShot;
        return count;
    };
    StepSeconds(0.3f);  // the cooldown has run out on the ground
    EXPECT_TRUE(animator->GetTrigger("Land"));
    EXPECT_FALSE(animator->GetTrigger("Jump"));
    // Cleared so that the later check can only be met by a fresh landing; otherwise this first
    // trigger would still be standing.
    animator->ResetTrigger("Land");
    StepUntil([&] { return !c.body.mover->IsGrounded(); });
    // One more frame lets the behaviours react to the body having left the ground.
    StepFrames(1);
    EXPECT_TRUE(animator->GetTrigger("Jump"));
    EXPECT_EQ(jumpSounds(), 1);
    StepUntil([&] { return c.body.mover->IsGrounded(); });
    // Long enough for the land trigger, yet shorter than the 0.5 s wait, so no second take-off can
    // disturb the sound count.
    StepSeconds(0.3f);
    EXPECT_TRUE(animator->GetTrigger("Land"));
    EXPECT_EQ(jumpSounds(), 1);  // once per take-off
}

TEST_F(CritterTest, SporesAreReleasedAtTheCritterForTheirDurationThenOnlyAfterTheCooldown) {
    Floor();
    int released = 0;
    // A Ref reads as null once its object is destroyed, so the test can ask whether the cloud is
    // gone; a raw pointer would be left dangling.
    engine::Ref<engine::GameObject> cloud;
    auto* spores = engine::Assets::Create<engine::Prefab>("Spores", [&](engine::GameObject& root) {
        root.SetActive(false);  // authored off: the defence switches it on
        cloud = &root;
        ++released;
    });
    TestPlayer player = MakePlayer("One", {12, kStand, 0});
    Actor_SporeDefense* defense = nullptr;
    Body body = MakePlatformCharacter<Actor_MovementSimple>(
        "Puffball", {0, kStand, 0}, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(defense = o.AddComponent<Actor_SporeDefense>());
            defense->SetSpores(spores);
            // The second value is the cooldown, 1 s, and the third is how long a cloud lasts, 0.5
            // s.
            defense->SetDurations(5, 1, 0.5f);
        });
    body.mover->SetGravity(20);

    StepSeconds(2);  // ready, but nobody near
    EXPECT_EQ(released, 0);
    player.MoveTo({3, kStand, 0});
    StepFrames(1);
    ASSERT_EQ(released, 1);
    ASSERT_TRUE(cloud.Get());
    EXPECT_TRUE(cloud->activeSelf());
    // The cloud has no parent, so it stays where it was released instead of travelling with the
    // critter.
    EXPECT_EQ(cloud->transform().parent(), nullptr);
    EXPECT_LT(glm::distance(cloud->transform().position(), body.position()), 0.05f);
    EXPECT_NEAR(defense->timer(), 1.0f, 1e-4f);

    // Times since the release: at 0.56 s the cloud is gone, at 0.86 s the 1 s cooldown still
    // holds, and at 1.06 s a second cloud is out. The player stays at 3 m throughout, so the
    // cooldown is what holds it back.
    StepSeconds(0.56f);
    EXPECT_FALSE(cloud.Get());  // gone after its duration
    StepSeconds(0.3f);
    EXPECT_EQ(released, 1);  // the player is still close, the cooldown is not over
    StepSeconds(0.2f);
    EXPECT_EQ(released, 2);
}

TEST_F(CritterTest, ABodyIsDrawnFromThePedestrianTemplatesAndAnimatedByTheCritter) {
    auto* database = engine::Assets::Create<NPCDatabase>("NPCDatabase");
    // Both templates have the same shape, so the checks hold whichever one is drawn.
    for (const char* name : {"Walker A", "Walker B"})
        database->npcs.emplace_back(
            engine::Assets::Create<engine::Prefab>(name, [](engine::GameObject& root) {
                root.AddComponent<AmbientNPC>();
                // The animator sits on a child, not on the root, so it has to be searched for
                // below the body.
                engine::GameObject* rig = engine::GameObject::Create("Rig");
                rig->transform().SetParent(&root.transform());
                rig->AddComponent<engine::Animator>();
            }));
    auto* controller = engine::Assets::Create<engine::AnimatorController>("Frog");
    Floor();
    Critter c = Frog({2, kStand, 3}, [](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
        list.push_back(o.AddComponent<Actor_FrogAnimation>());
    });
    c.animation = c.body.object->GetComponent<Actor_FrogAnimation>();
    engine::GameObject* parent = engine::GameObject::Create("BodyParent");
    parent->transform().SetParent(&c.body.object->transform(), false);
    // The parent is 1 m below the capsule's centre, near its feet. The body must land on it with
    // no offset of its own, which the local position check confirms.
    parent->transform().SetLocalPosition({0, -1, 0});
    c.body.object->AddComponent<Frog_NPCGenerator>()->SetBody(c.animation, controller, &parent->transform());
    StepFrames(1);

    ASSERT_EQ(parent->transform().childCount(), 1);
    engine::GameObject& npc = parent->transform().GetChild(0)->gameObject();
    EXPECT_EQ(npc.transform().localPosition(), (Vector3{0, 0, 0}));
    // With its pedestrian behaviour off, the body is moved by the critter, and it must not be
    // listed among the world's pedestrians either.
    EXPECT_FALSE(npc.GetComponent<AmbientNPC>()->enabled());
    engine::Animator* animator = npc.GetComponentInChildren<engine::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->runtimeAnimatorController(), controller);
    EXPECT_EQ(c.animation->animator(), animator);
    EXPECT_TRUE(NPCPool::npcsInWorld().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CritterTest, AuthoringMistakesAreEachReportedOnceAndLeaveTheCritterBe) {
    Floor();
    MakePlayer("One", {2, kStand, 0});
    // A movement control with no simple mover beside it.
    Actor_FrogMovementControl* strayControl = nullptr;
    {
        // The batch keeps the components from waking until the actor has its behaviour list.
        engine::CreationBatch batch(world());
        engine::GameObject* stray = engine::GameObject::Create("Stray");
        auto* strayActor = stray->AddComponent<Actor>();
        strayControl = stray->AddComponent<Actor_FrogMovementControl>();
        strayActor->SetActorBehaviours({strayControl});
    }
    // A spore defence with no spores.
    Body puffball = MakePlatformCharacter<Actor_MovementSimple>(
        "Puffball", {-2, kStand, 0}, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            auto* defense = o.AddComponent<Actor_SporeDefense>();
            // The player is 4 m away and the cooldown is 0.1 s, so the defence would be ready many
            // times in the 2 s stepped. A report on every attempt would push the count far above
            // 1.
            defense->SetDurations(5, 0.1f, 0.5f);
            list.push_back(defense);
        });
    puffball.mover->SetGravity(20);
    // A body generator with an empty database, and one with no parent.
    engine::Assets::Create<NPCDatabase>("NPCDatabase");
    engine::GameObject::Create("Dressed")->AddComponent<Frog_NPCGenerator>()->SetBody(
        nullptr, nullptr, &engine::GameObject::Create("Parent")->transform());
    // SetBody is not called here, so this generator starts with no parent at all.
    engine::GameObject::Create("Unparented")->AddComponent<Frog_NPCGenerator>();

    StepSeconds(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Stray\" has no simple mover"), 1);
    EXPECT_EQ(strayControl->currentState(), State::Waiting);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Puffball\" has no spore template"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Dressed\" finds no pedestrian template"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Unparented\" has no parent for the body"), 1);
    // The total equals the four reports above, so no mistake sets off a further error elsewhere.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

}  // namespace
