#include "combat/enemies/actor_enemy_ai_simple.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/attacks/attack.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "enemy_world.h"
#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "player/traversal/grappling_point.h"
#include "progression/application_config_data.h"
#include "support/allocation_counter.h"
#include "support/event_recorder.h"

namespace enemy_test {
namespace {

using veyran::testing::EventRecorder;

struct Melee {
    TestEnemy body;
    Actor_EnemyAI_Simple* brain = nullptr;
    Actor_Enemy_VO* voice = nullptr;  // when the fixture is `voiced`
    HitboxCollider* hitbox = nullptr;

    const std::string& state() const { return brain->stateName(); }
};

class SimpleMeleeTest : public EnemyWorld {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Random::Seed(19);
        Floor();
        swing = engine::Assets::Create<engine::Prefab>("Swing", [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(0.8f);
        });
    }

    Melee MakeMelee(const std::string& name, const Vector3& feet, bool withTemplate = true,
                    bool withAttackRunner = true, GrapplingPoint* grapplingPoint = nullptr) {
        Melee m;
        m.body = MakeEnemy(
            name, feet + Vector3(0, kHalfHeight + 0.1f, 0),
            [&m, grapplingPoint, this](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                if (voiced) list.push_back(m.voice = Voice(o));
                list.push_back(m.brain = o.AddComponent<Actor_EnemyAI_Simple>());
                m.brain->SetGrapplingPoint(grapplingPoint);
            },
            true, withAttackRunner);
        m.brain->SetRunSpeed(4);
        m.brain->SetWeight(2);
        m.brain->SetGetHitCurve(engine::AnimationCurve::Constant(0, 1, 1));
        m.brain->SetAttackDistanceRange({0, 2.5f});
        if (withTemplate) m.brain->SetAttackPrefab(swing);
        return m;
    }

    // A hitbox sphere on "Hitbox" whose root is the enemy's actor, so that a spread shock finds it.
    void AddHitbox(Melee& m) {
        auto* root = m.body.body.object->AddComponent<HitboxRoot>();
        root->SetParentActor(m.body.actor());
        root->AssignDamageTeam(DamageTeam::Enemy);
        engine::GameObject* box = engine::GameObject::Create(m.body.body.object->name() + " hitbox");
        box->SetLayer(Layer("Hitbox"));
        box->transform().SetParent(&m.body.body.object->transform(), false);
        auto* sphere = box->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.5f);
        sphere->SetIsTrigger(true);
        m.hitbox = box->AddComponent<HitboxCollider>();
        m.hitbox->SetRoot(root);
        m.body.health->SetHitboxRoots(root);
        m.body.health->AssignActorReferences(m.body.actor());
    }

    // Steps until the state is `name` or `seconds` have passed; whether it got there.
    bool StepUntil(const Melee& m, const std::string& name, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (m.state() == name) return true;
            StepFrames(1);
        }
        return m.state() == name;
    }

    // A voice whose four sounds always play, each its own event.
    static Actor_Enemy_VO* Voice(engine::GameObject& o) {
        auto* voice = o.AddComponent<Actor_Enemy_VO>();
        voice->_spawnEvent = kSpawn;
        voice->_attackEvent = kAttack;
        voice->_getHitEvent = kGetHit;
        voice->_dieEvent = kDie;
        return voice;
    }
    static size_t Played(const char* path) { return engine::Audio::InstancesOf(path).size(); }

    static constexpr const char* kSpawn = "event:/Enemies/Grunt/Spawn";
    static constexpr const char* kAttack = "event:/Enemies/Grunt/Attack";
    static constexpr const char* kGetHit = "event:/Enemies/Grunt/GetHit";
    static constexpr const char* kDie = "event:/Enemies/Grunt/Die";

    DamageInfo Shock(Actor* source) {
        DamageInfo hit = HitFrom(source, 1, {0, 0, -4});
        hit.damageType = DamageType::Electric;
        hit.damageTeam = DamageTeam::Player1;
        hit.shockStun = true;
        return hit;
    }

    const engine::Prefab* swing = nullptr;
    bool voiced = false;  // the enemies made from now on carry a voice
};

// ---- the fight loop ------------------------------------------------------------------------------

TEST_F(SimpleMeleeTest, TheFightLoopVisitsEveryStateAndStrikesWithItsTemplate) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 12});
    Melee grunt = MakeMelee("Grunt", {0, 0, 0});
    EventRecorder starts(grunt.body.attack->attackStartEvent());
    EXPECT_EQ(grunt.state(), "State_Chilling");  // from its spawn

    std::set<std::string> seen;
    std::vector<std::string> order;
    for (int frame = 0; frame < 1500 && seen.size() < 5; ++frame) {
        StepFrames(1);
        if (order.empty() || order.back() != grunt.state()) order.push_back(grunt.state());
        seen.insert(grunt.state());
    }
    for (const char* state : {"State_Chilling", "State_Approaching", "State_WaitingToAttack",
                              "State_Attacking", "State_Absconding"})
        EXPECT_EQ(seen.count(state), 1u) << state;
    // It only strikes after waiting, and only once it stood within reach.
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == "State_Attacking") {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(order[i - 1], "State_WaitingToAttack");
        }
    ASSERT_GE(starts.count(), 1);
    EXPECT_EQ(starts.last()->gameObject().name().rfind("Swing", 0), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    grunt.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
    EXPECT_EQ(grunt.state(), "State_GettingHit");
    grunt.body.health->DamageReceived(HitFrom(lead.actor(), 1000, {0, 0, -6}));
    EXPECT_EQ(grunt.state(), "State_GettingHit");  // the killing hit still pushes
    StepFrames(1);
    EXPECT_EQ(grunt.state(), "State_Dead");  // one frame after it
}

TEST_F(SimpleMeleeTest, TheAttackRangeIsStrictAtItsOuterDistance) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 2.5f});
    Melee grunt = MakeMelee("Grunt", {0, 0, 0});
    StepFrames(1);
    for (float z : {2.5f, 2.49f}) {
        grunt.body.body.object->transform().SetPosition({0, 1.1f, 0});
        lead.MoveTo({0, 1.1f, z});
        grunt.brain->UpdateBehaviour();  // measures the distance now
        EXPECT_EQ(grunt.brain->InAttackRange(), z < 2.5f) << z;
    }
    grunt.body.enemy->LoseAggro();
    EXPECT_FALSE(grunt.brain->InAttackRange());
}

TEST_F(SimpleMeleeTest, FromWithinReachItWaitsThenTurnsOnlyForTheLastFifthOfTheWait) {
    MakePlayer("Lead", {2, 1.1f, 0});  // to its right, in reach
    Melee grunt = MakeMelee("Grunt", {0, 0, 0});
    ASSERT_TRUE(StepUntil(grunt, "State_WaitingToAttack", 1));
    const float facing = grunt.brain->targetRotation();
    StepFrames(12);  // under 0.8 of the shortest wait
    EXPECT_FLOAT_EQ(grunt.brain->targetRotation(), facing);
    ASSERT_TRUE(StepUntil(grunt, "State_Attacking", 2));
    EXPECT_NEAR(grunt.brain->targetRotation(), 90, 1);
}

TEST_F(SimpleMeleeTest, AttackingDecidesAfterItsFixedWaitWhateverTheAttacksLength) {
    MakePlayer("Lead", {0, 1.1f, 2});
    Melee grunt = MakeMelee("Grunt", {0, 0, 0});
    ASSERT_TRUE(StepUntil(grunt, "State_Attacking", 3));
    StepSeconds(Actor_EnemyAI_Simple::kAttackWaitSeconds - 0.05f);
    EXPECT_EQ(grunt.state(), "State_Attacking");  // the 0.8 s swing is long over
    EXPECT_FALSE(grunt.body.attack->attacking());
    StepSeconds(0.1f);
    EXPECT_NE(grunt.state(), "State_Attacking");
}

// ---- events --------------------------------------------------------------------------------------

TEST_F(SimpleMeleeTest, AHitDuringTheAttackWaitKnocksItBackThenItChillsAgain) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 2});
    Melee grunt = MakeMelee("Grunt", {0, 0, 0});
    ASSERT_TRUE(StepUntil(grunt, "State_Attacking", 3));
    StepSeconds(0.5f);
    grunt.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
    EXPECT_EQ(grunt.state(), "State_GettingHit");
    EXPECT_NEAR(grunt.brain->movementSource()->movement().z, -3, 1e-4f);
    EXPECT_FLOAT_EQ(grunt.brain->mostRecentDamage().amount, 1.0f);
    StepSeconds(0.4f);
    EXPECT_EQ(grunt.state(), "State_GettingHit");
    StepSeconds(0.15f);
    EXPECT_EQ(grunt.state(), "State_Chilling");
}

TEST_F(SimpleMeleeTest, LosingTheTargetFreezesItAndFindingHimAgainStartsAfresh) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 10});
    Melee grunt = MakeMelee("Grunt", {0, 0, 0});
    ASSERT_TRUE(StepUntil(grunt, "State_Approaching", 2));
    grunt.body.enemy->LoseAggro();
    lead.MoveTo({0, 1.1f, 300});
    EXPECT_EQ(grunt.state(), "State_Frozen");
    StepSeconds(2);
    EXPECT_EQ(grunt.state(), "State_Frozen");
    grunt.body.enemy->GainAggro(lead.actor());
    EXPECT_EQ(grunt.state(), "State_Chilling");
}

TEST_F(SimpleMeleeTest, AGrappledEnemyHitInItsStunReturnsToTheStunThenChills) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 10});
    engine::GameObject* hook = engine::GameObject::Create("Grunt's grappling point");
    auto* point = hook->AddComponent<GrapplingPoint>();
    point->SetGrapplePointType(GrapplingPoint::GrapplePointType::PullToMe);
    Melee grunt = MakeMelee("Grunt", {0, 0, 0}, true, true, point);
    StepFrames(2);
    point->gotGrappledEvent().Invoke();  // the grapple's shot reaches his point
    EXPECT_EQ(grunt.state(), "State_Grappled");
    StepSeconds(1);
    grunt.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
    EXPECT_EQ(grunt.state(), "State_GettingHit");
    StepSeconds(0.6f);
    EXPECT_EQ(grunt.state(), "State_Grappled");  // about 2 s of the stun left
    EXPECT_TRUE(grunt.brain->_grappleStunned());
    StepSeconds(1.8f);
    EXPECT_EQ(grunt.state(), "State_Grappled");
    EXPECT_TRUE(StepUntil(grunt, "State_Chilling", 0.4f));  // its next state, whatever the chill's length
}

TEST_F(SimpleMeleeTest, AShockStunHoldsItForTheStunAndSpreadsToANeighbourOnce) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, -30});
    Melee grunt = MakeMelee("Grunt", {0, 0, 0});
    Melee near = MakeMelee("Near", {3, 0, 0});
    AddHitbox(grunt);
    AddHitbox(near);
    auto* sparks = grunt.body.body.object->AddComponent<engine::ParticleSystem>();
    grunt.brain->SetShockStunEffect(sparks);
    auto* line = near.body.body.object->AddComponent<engine::LineRenderer>();
    line->SetEnabled(false);
    near.brain->SetShockPropagateLine(line);
    StepFrames(1);
    const float nearHealth = near.body.health->currentHealth();
    grunt.hitbox->Hit(Shock(lead.actor()));
    EXPECT_EQ(grunt.state(), "State_GettingHit");
    EXPECT_FALSE(grunt.brain->shockStunned());  // the stun lands 0.1 s into the push
    StepSeconds(0.08f);
    EXPECT_FALSE(grunt.brain->shockStunned());
    StepSeconds(0.06f);
    ASSERT_TRUE(grunt.brain->shockStunned());
    const float stun = grunt.brain->shockStunTimer();

    StepSeconds(0.2f);  // the spread reaches the neighbour 0.1 s after the stun
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_TRUE(near.brain->shockStunned());
    EXPECT_FLOAT_EQ(near.body.health->currentHealth(), nearHealth - 1);
    // The neighbour draws the shock's line from a unit above itself to a unit above the grunt.
    ASSERT_TRUE(line->enabled());
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(line->GetPosition(0).x, near.body.position().x, 1e-3f);
    EXPECT_NEAR(line->GetPosition(1).x, grunt.body.position().x, 1e-3f);
    EXPECT_NEAR(line->GetPosition(1).y, grunt.body.position().y + 1, 1e-3f);

    grunt.hitbox->Hit(Shock(lead.actor()));  // a second shock while stunned: no longer, no spread
    StepSeconds(0.2f);
    EXPECT_NEAR(grunt.brain->shockStunTimer(), stun - 0.4f, 0.03f);

    StepSeconds(2);  // long after the push: it stands for its stun
    EXPECT_EQ(grunt.state(), "State_GettingHit");
    EXPECT_EQ(grunt.brain->movementSource()->movement(), Vector3(0, 0, 0));
    EXPECT_FALSE(line->enabled());  // a third of a second is all it shows
    StepSeconds(0.7f);
    EXPECT_FALSE(grunt.brain->shockStunned());
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(grunt.state(), "State_Chilling");
}

TEST_F(SimpleMeleeTest, ADeadEnemyNeverFightsOn) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 2});
    Melee grunt = MakeMelee("Grunt", {0, 0, 0});
    EventRecorder starts(grunt.body.attack->attackStartEvent());
    grunt.body.attack->SetCanBeInterrupted(false);  // a hit alone does not end its swing
    ASSERT_TRUE(StepUntil(grunt, "State_Attacking", 3));
    ASSERT_TRUE(grunt.body.attack->attacking());
    grunt.body.health->DamageReceived(HitFrom(lead.actor(), 1000, {0, 0, -6}));
    EXPECT_TRUE(grunt.body.attack->attacking());
    StepFrames(1);
    ASSERT_EQ(grunt.state(), "State_Dead");
    EXPECT_FALSE(grunt.body.attack->attacking());  // the swing ends with it
    const int struck = starts.count();

    // What a lingering body may still hear.
    grunt.body.enemy->LoseAggro();
    grunt.body.enemy->GainAggro(lead.actor());
    grunt.brain->GrappleReceived();
    grunt.body.health->DamageReceived(HitFrom(lead.actor(), 1));
    StepSeconds(5);
    EXPECT_EQ(grunt.state(), "State_Dead");
    EXPECT_EQ(starts.count(), struck);
    EXPECT_LT(glm::length(grunt.brain->targetMoveDirection()), 1e-4f);
}

// ---- the voice -----------------------------------------------------------------------------------

TEST_F(SimpleMeleeTest, ItSpeaksAtSpawnInEachIdleSpellBeforeEachBlowWhenHitGrappledAndKilled) {
    engine::Audio::LoadCatalog({{{kSpawn, 400}, {kAttack, 400}, {kGetHit, 400}, {kDie, 400}}, {}});
    voiced = true;
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 12});
    Melee grunt = MakeMelee("Grunt", {0, 0, 0});
    StepFrames(1);
    EXPECT_EQ(Played(kSpawn), 1u);  // as it spawns
    ASSERT_TRUE(StepUntil(grunt, "State_Approaching", 1));
    EXPECT_EQ(Played(kSpawn), 2u);  // once in its idle spell
    EXPECT_EQ(Played(kAttack), 0u);

    // Half a second before the wait ends in a blow, the cry.
    lead.MoveTo({0, 1.1f, 2});
    ASSERT_TRUE(StepUntil(grunt, "State_WaitingToAttack", 3));
    for (int frame = 0; frame < 200 && Played(kAttack) == 0; ++frame) StepFrames(1);
    ASSERT_EQ(Played(kAttack), 1u);
    EXPECT_EQ(grunt.state(), "State_WaitingToAttack");
    int frames = 0;
    for (; frames < 200 && grunt.state() != "State_Attacking"; ++frames) StepFrames(1);
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 0.5f, 2 * kFrame);
    EXPECT_EQ(Played(kAttack), 1u);

    // A hit that does not kill: the get-hit sound on the knock-back's second step.
    grunt.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
    EXPECT_EQ(Played(kGetHit), 0u);
    StepFrames(1);
    EXPECT_EQ(Played(kGetHit), 1u);
    grunt.brain->GrappleReceived();
    EXPECT_EQ(Played(kGetHit), 2u);
    EXPECT_EQ(Played(kDie), 0u);

    // A killing hit: the knock-back's die sound, then the dead state's own.
    grunt.body.health->DamageReceived(HitFrom(lead.actor(), 1000, {0, 0, -6}));
    StepFrames(1);
    ASSERT_EQ(grunt.state(), "State_Dead");
    EXPECT_EQ(Played(kDie), 2u);
    EXPECT_EQ(Played(kGetHit), 2u);
    grunt.brain->GrappleReceived();  // a body is silent
    StepSeconds(1);
    EXPECT_EQ(Played(kGetHit), 2u);
    EXPECT_EQ(Played(kDie), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// A death that comes without a knock-back (straight on the health) still has its cry.
TEST_F(SimpleMeleeTest, ADeathWithoutAHitCriesOnceFromTheDeadState) {
    engine::Audio::LoadCatalog({{{kSpawn, 400}, {kAttack, 400}, {kGetHit, 400}, {kDie, 400}}, {}});
    voiced = true;
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 12});
    Melee grunt = MakeMelee("Grunt", {0, 0, 0});
    StepFrames(1);
    grunt.body.health->Die(HitFrom(lead.actor()));
    EXPECT_EQ(grunt.state(), "State_Dead");
    EXPECT_EQ(Played(kDie), 1u);
    EXPECT_EQ(Played(kGetHit), 0u);
}

// ---- bad data ------------------------------------------------------------------------------------

// ---- the frame ------------------------------------------------------------------------------------

// A state change starts a routine, a swing is built and later destroyed, a log line is kept: all on
// the heap. A frame in which every enemy goes on as it was (steering, crowding check, ledge test, the
// swing running), no object comes or goes and nothing is logged allocates nothing.
TEST_F(SimpleMeleeTest, AFightingFrameWithoutAStateChangeAllocatesNothing) {
    MakePlayer("Lead", {0, 1.1f, 0});
    std::vector<Melee> pack;
    for (int i = 0; i < 4; ++i)
        pack.push_back(MakeMelee("Grunt " + std::to_string(i), {i * 1.5f - 2.25f, 0, 6}));
    StepFrames(200);  // into the fight, buffers at working size
    // A swing is told by its handle: the next may be built where the last one was freed.
    struct Going {
        std::string state;
        engine::ObjectHandle swing;
        bool operator==(const Going& other) const {
            return state == other.state && swing.SameIdentity(other.swing);
        }
    };
    const auto states = [&pack] {
        std::vector<Going> going;
        for (const Melee& m : pack) {
            const Attack* swing = m.body.attack->currentAttack();
            going.push_back({m.state(), swing ? swing->handle() : engine::ObjectHandle()});
        }
        return going;
    };
    std::set<std::string> seen;
    int steady = 0;
    const auto live = [this] {
        int count = 0;
        for (const auto& object : world().objects()) count += object && !object->IsDestroyed();
        return count;
    };
    std::vector<Going> before = states();
    for (int frame = 0; frame < 200; ++frame) {
        const size_t lines = log.entries().size();
        const int objects = live();
        int allocations = 0;
        {
            veyran::testing::AllocationCounter counter;
            StepFrames(1);
            allocations = counter.count();
        }
        const std::vector<Going> after = states();
        for (const Going& g : after) seen.insert(g.state);
        if (after == before && lines == log.entries().size() && objects == live()) {
            ++steady;
            EXPECT_EQ(allocations, 0) << "frame " << frame << " in " << after.front().state;
        }
        before = after;
    }
    EXPECT_GE(steady, 100);
    for (const char* state : {"State_Approaching", "State_WaitingToAttack", "State_Attacking"})
        EXPECT_EQ(seen.count(state), 1u) << state;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

struct MissingCase {
    const char* name;
    bool withTemplate;
    bool withAttackRunner;
    const char* logged;
};

class SimpleMeleeMissingTest : public SimpleMeleeTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(SimpleMeleeMissingTest, WithoutAnAttackItIsReportedOnceAndTheLoopGoesOn) {
    const MissingCase& c = GetParam();
    MakePlayer("Lead", {0, 1.1f, 2});
    Melee grunt = MakeMelee("Grunt", {0, 0, 0}, c.withTemplate, c.withAttackRunner);
    std::set<std::string> seen;
    for (int frame = 0; frame < 1500; ++frame) {
        StepFrames(1);
        seen.insert(grunt.state());
    }
    EXPECT_EQ(seen.count("State_Attacking"), 1u);
    EXPECT_GE(seen.size(), 3u);  // it went on to decide again
    EXPECT_EQ(log.Count(engine::LogLevel::Error, c.logged), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(Missing, SimpleMeleeMissingTest,
                         ::testing::Values(MissingCase{"NoTemplate", false, true, "no attack template"},
                                           MissingCase{"NoAttackRunner", true, false, "no attack runner"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enemy_test
