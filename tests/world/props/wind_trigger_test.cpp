#include "world/props/wind_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_gate.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "support/runtime_fixture.h"
#include "world/props/actor_wind.h"

namespace {

using engine::Vector3;
using State = WindTrigger::WindState;

// A floor, and walkers with a trigger detector and their wind; the volumes blow toward +z from a
// source wall standing upwind at z = -30.
class WindTriggerTest : public veyran::testing::RuntimeTest {
protected:
    WindTriggerTest() {
        Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
        source = Box("Source", {0, 5, -30}, {60, 10, 1});
    }

    static engine::GameObject* Box(const std::string& name, const Vector3& centre, const Vector3& size) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        object->transform().SetPosition(centre);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }

    // A 20 m cube of wind centred at `centre`, blowing toward +z at 4 m/s.
    WindTrigger* Volume(const Vector3& centre, engine::GameObject* from, float breakTime = 1,
                        float preWindTime = 0.5f, float windTime = 2) {
        engine::GameObject* object = engine::GameObject::Create("Wind");
        object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        object->transform().SetPosition(centre);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({20, 20, 20});
        auto* wind = object->AddComponent<WindTrigger>();
        wind->SetTimes(breakTime, preWindTime, windTime);
        wind->SetWindPower(4);
        if (from) wind->SetBaseCollider(from->GetComponent<engine::BoxCollider>());
        return wind;
    }

    struct Walker {
        veyran::content::Hero hero;
        Actor_Wind* wind = nullptr;
        Vector3 position() const { return hero.object->transform().position(); }
    };
    static Walker MakeWalker(const std::string& name, const Vector3& feet) {
        Walker walker;
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.player = false;
        options.camera = false;
        options.extra = [&walker](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.push_back(veyran::content::AddTriggerDetector(object));
            behaviours.push_back(walker.wind = object.AddComponent<Actor_Wind>());
        };
        walker.hero = veyran::content::BuildHero(options);
        return walker;
    }

    // Steps until the volume is in `state`, at most 10 s; false when it never is.
    bool StepUntil(const WindTrigger& wind, State state) {
        for (int i = 0; i < 500; ++i) {
            if (wind.windState() == state) return true;
            StepFrames(1);
        }
        return false;
    }

    engine::GameObject* source = nullptr;
};

TEST_F(WindTriggerTest, GustsFollowThePauseAndTheBuildUpAndOnlyTheGustPushes) {
    WindTrigger* wind = Volume({0, 5, 0}, source);
    auto* particles = wind->gameObject().AddComponent<engine::ParticleSystem>();
    wind->SetParticles(particles, 30);
    const Walker walker = MakeWalker("Walker", {0, 0, 0});
    EXPECT_EQ(wind->windState(), State::Break);

    // The first build-up begins 0.1 s after the volume was made.
    StepSeconds(0.08f);
    EXPECT_EQ(wind->windState(), State::Break);
    StepSeconds(0.06f);
    EXPECT_EQ(wind->windState(), State::PreWind);
    EXPECT_NEAR(particles->emissionRateMultiplier(), 30 * 0.333f, 1e-4f);
    EXPECT_EQ(wind->PushOf(walker.hero.actor), nullptr);  // inside since the start, not yet pushed

    StepSeconds(0.4f);
    EXPECT_EQ(wind->windState(), State::PreWind);
    StepSeconds(0.14f);
    ASSERT_EQ(wind->windState(), State::Wind);
    EXPECT_FLOAT_EQ(particles->emissionRateMultiplier(), 30);
    ASSERT_NE(wind->PushOf(walker.hero.actor), nullptr);
    EXPECT_EQ(wind->PushOf(walker.hero.actor)->movement(), Vector3(0, 0, 4));
    EXPECT_EQ(walker.wind->GetActiveWindTrigger(), wind);

    // Blown downwind through the gust, still where it left him through the pause.
    const float before = walker.position().z;
    StepSeconds(1);
    EXPECT_NEAR(walker.position().z - before, 4, 0.5f);
    ASSERT_TRUE(StepUntil(*wind, State::Break));
    EXPECT_EQ(wind->PushOf(walker.hero.actor), nullptr);
    EXPECT_FLOAT_EQ(particles->emissionRateMultiplier(), 0);
    EXPECT_NEAR(wind->timer(), 1, 0.03f);
    StepFrames(1);  // the mover's last step of the gust
    const float stopped = walker.position().z;
    StepSeconds(0.5f);
    EXPECT_NEAR(walker.position().z, stopped, 0.05f);

    // The second cycle pushes him again.
    ASSERT_TRUE(StepUntil(*wind, State::Wind));
    EXPECT_NE(wind->PushOf(walker.hero.actor), nullptr);
}

TEST_F(WindTriggerTest, WalkerWhoComesInDuringAGustIsPushedAtOnceAndLeavingEndsHisPush) {
    WindTrigger* wind = Volume({0, 5, 0}, source, 1, 0.5f, 100);
    Walker walker = MakeWalker("Walker", {40, 0, 0});
    ASSERT_TRUE(StepUntil(*wind, State::Wind));
    EXPECT_EQ(wind->PushOf(walker.hero.actor), nullptr);
    EXPECT_TRUE(walker.wind->windTriggers().empty());

    walker.hero.object->transform().SetPosition({0, 0, 0});
    StepFrames(2);
    ASSERT_NE(wind->PushOf(walker.hero.actor), nullptr);
    EXPECT_EQ(wind->PushOf(walker.hero.actor)->movement(), Vector3(0, 0, 4));
    EXPECT_EQ(walker.wind->GetActiveWindTrigger(), wind);

    walker.hero.object->transform().SetPosition({40, 0, 0});
    StepFrames(2);
    EXPECT_EQ(wind->PushOf(walker.hero.actor), nullptr);
    EXPECT_TRUE(walker.wind->windTriggers().empty());
    walker.hero.object->transform().SetPosition({0, 0, 0});  // and in again
    StepFrames(2);
    EXPECT_NE(wind->PushOf(walker.hero.actor), nullptr);
    EXPECT_EQ(walker.wind->windTriggers().size(), 1u);
}

// Where the walker stands against the wind's source: in the open, behind a rock, or in a volume whose
// source is out of the ray's reach or is not there at all.
struct ShelterCase {
    const char* name;
    bool rock;            // a "Ground" box between him and the source
    float sourceZ;        // of the source wall; the walker stands at z = 0
    bool sourceAuthored;  // the volume knows its source collider
    bool exposed;
};

class WindShelterTest : public WindTriggerTest, public ::testing::WithParamInterface<ShelterCase> {};

TEST_P(WindShelterTest, OnlyAWalkerWhoseFirstHitUpwindIsTheSourceIsBlown) {
    const ShelterCase& c = GetParam();
    source->transform().SetPosition({0, 5, c.sourceZ});
    if (c.rock) Box("Rock", {0, 1, -3}, {3, 2, 1});
    WindTrigger* wind = Volume({0, 5, 0}, c.sourceAuthored ? source : nullptr, 1, 0.5f, 100);
    const Walker walker = MakeWalker("Walker", {0, 0, 0});
    ASSERT_TRUE(StepUntil(*wind, State::Wind));

    const MovementSource* push = wind->PushOf(walker.hero.actor);
    ASSERT_NE(push, nullptr);  // every actor inside has a push through the gust; the shelter zeroes it
    ASSERT_EQ(walker.wind->windTriggers().size(), 1u);
    EXPECT_EQ(walker.wind->windTriggers()[0].blocked, !c.exposed);
    EXPECT_EQ(walker.wind->GetActiveWindTrigger(), c.exposed ? wind : nullptr);
    EXPECT_EQ(push->movement(), c.exposed ? Vector3(0, 0, 4) : Vector3(0, 0, 0));
    const Vector3 before = walker.position();
    StepSeconds(0.5f);
    EXPECT_NEAR(walker.position().z - before.z, c.exposed ? 2.0f : 0.0f, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Upwind, WindShelterTest,
                         ::testing::Values(ShelterCase{"Open", false, -30, true, true},
                                           ShelterCase{"BehindARock", true, -30, true, false},
                                           ShelterCase{"SourceBeyondTheRay", false, -105, true, false},
                                           ShelterCase{"NoSourceAuthored", false, -30, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindTriggerTest, TwoVolumesKeepTwoRecordsAndShelterFromOneLeavesTheOther) {
    // The far volume's source stands behind the near one's wall, which hides it from the walker.
    engine::GameObject* farSource = Box("FarSource", {0, 5, -60}, {60, 10, 1});
    WindTrigger* far = Volume({0, 5, 0}, farSource, 1, 0.5f, 100);
    const Walker walker = MakeWalker("Walker", {0, 0, 0});
    ASSERT_TRUE(StepUntil(*far, State::Wind));
    ASSERT_EQ(walker.wind->windTriggers().size(), 1u);
    EXPECT_TRUE(walker.wind->windTriggers()[0].blocked);
    EXPECT_EQ(walker.wind->GetActiveWindTrigger(), nullptr);

    WindTrigger* near = Volume({0, 5, 0}, source, 1, 0.5f, 100);
    ASSERT_TRUE(StepUntil(*near, State::Wind));
    ASSERT_EQ(walker.wind->windTriggers().size(), 2u);
    EXPECT_EQ(walker.wind->GetActiveWindTrigger(), near);  // the first record is skipped
    EXPECT_EQ(far->PushOf(walker.hero.actor)->movement(), Vector3(0, 0, 0));
    EXPECT_EQ(near->PushOf(walker.hero.actor)->movement(), Vector3(0, 0, 4));

    // With the near wall gone the far source is what he sees first: the roles swap.
    source->transform().SetPosition({150, 5, -30});
    StepFrames(2);
    EXPECT_FALSE(walker.wind->windTriggers()[0].blocked);
    EXPECT_TRUE(walker.wind->windTriggers()[1].blocked);
    EXPECT_EQ(walker.wind->GetActiveWindTrigger(), far);
    EXPECT_EQ(near->PushOf(walker.hero.actor)->movement(), Vector3(0, 0, 0));
}

TEST_F(WindTriggerTest, DestroyingTheVolumeTakesItOutOfEveryWalkersWindAndEndsThePushes) {
    WindTrigger* wind = Volume({0, 5, 0}, source, 1, 0.5f, 100);
    const Walker first = MakeWalker("First", {0, 0, 0});
    const Walker second = MakeWalker("Second", {3, 0, 0});
    ASSERT_TRUE(StepUntil(*wind, State::Wind));
    ASSERT_EQ(first.wind->GetActiveWindTrigger(), wind);
    ASSERT_EQ(second.wind->GetActiveWindTrigger(), wind);

    engine::Destroy(&wind->gameObject());
    StepFrames(2);
    EXPECT_TRUE(first.wind->windTriggers().empty());
    EXPECT_TRUE(second.wind->windTriggers().empty());
    const Vector3 before = first.position();
    StepSeconds(0.5f);
    EXPECT_NEAR(first.position().z, before.z, 0.05f);
}

}  // namespace
