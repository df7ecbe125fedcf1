/*
 * Holds the stream's button in a stepped world and checks what the stream encases, for how long,
 * and what remains when it stops. While Q is down the ability sweeps ahead each frame, plays its
 * particles and keeps requests on the mover. A target hit by the sweep gets a crystal as its
 * child, which lasts a set time and is not renewed by further sweeps. Other tests encase a target
 * directly, destroy it mid-stream, or take the ability away while the button is still held.
 */
#include "forms/abilities/actor_crystal_shoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/forms/crystal_form.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "forms/abilities/actor_crystal_encasable.h"
#include "forms/abilities/crystal_world.h"
#include "forms/ability_objects/crystal_encasable.h"
#include "forms/ability_objects/crystal_encasing.h"
#include "support/printers.h"

namespace {

using engine::KeyCode;
using veyran::testing::PrintTo;

bool HoldsShootRequests(Actor_Movement& mover) {
    return crystal_test::HoldsRequests(mover, Actor_CrystalShoot::kTag, false);
}

// The stream is the wall's button too: the wall rises 1.5 m ahead, off to the sides of these lanes.
class CrystalShootTest : public crystal_test::CrystalWorld {
protected:
    CrystalShootTest() {
        Block("Floor", 0, 0, 80, 80);
        MakeHero();
        shoot = Ability<Actor_CrystalShoot>();
    }
    ~CrystalShootTest() override { Release(KeyCode::Q); }

    // A thing on "Actor" that can be encased, standing on the floor at (x, z).
    CrystalEncasable* Target(const std::string& name, float x, float z) {
        engine::GameObject* object = Block(name, x, z, 0.8f, 0.8f, 1.6f, 1.6f);
        object->SetLayer(engine::LayerMask::NameToLayer("Actor"));
        auto* encasable = object->AddComponent<CrystalEncasable>();
        // The component is added by code, so it has to be given its crystal here, before anything
        // tries to encase it.
        encasable->SetEncasingPrefab(veyran::content::CrystalEncasingTemplate());
        return encasable;
    }

    engine::ParticleSystem* Particles() const {
        // Relies on the particle system sitting on the ability's first child; another child placed
        // before it would break this lookup.
        return shoot->transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>();
    }

    Actor_CrystalShoot* shoot = nullptr;
};

TEST_F(CrystalShootTest, HoldingStreamsAndEncasesEachTargetOnceForFourSeconds) {
    ASSERT_NE(shoot, nullptr);
    // Near and Far lie ahead within 20 m, Far half a metre off the middle. Beyond is straight
    // ahead but at 24 m, and Aside is as far sideways as ahead, 45 degrees off.
    CrystalEncasable* near = Target("Near", 0, 6);
    CrystalEncasable* far = Target("Far", 0.5f, 18);
    CrystalEncasable* beyond = Target("Beyond", 0, 24);
    CrystalEncasable* aside = Target("Aside", 6, 6);
    Hold(KeyCode::Q);
    StepFrames(2);
    EXPECT_TRUE(shoot->shooting());
    EXPECT_TRUE(Particles()->isPlaying());
    EXPECT_TRUE(HoldsShootRequests(*hero.mover));
    EXPECT_TRUE(near->encased());
    EXPECT_TRUE(far->encased());
    EXPECT_FALSE(beyond->encased());  // past 20 m
    EXPECT_FALSE(aside->encased());
    const engine::Ref<CrystalEncasing> crystal(near->currentEncasing());
    ASSERT_TRUE(crystal);
    // Being a child of the target, the crystal moves with it and is destroyed with it.
    EXPECT_EQ(&crystal->transform().parent()->gameObject(), &near->gameObject());

    // Two frames plus 3.9 s stay short of the crystal's four seconds, and the 0.12 s after it goes
    // past them. Renewal by a sweep would keep it alive through both.
    StepSeconds(3.9f);  // swept every frame meanwhile: the crystal is not renewed
    EXPECT_EQ(near->currentEncasing(), crystal.Get());
    StepSeconds(0.12f);
    EXPECT_FALSE(crystal);
    StepFrames(1);  // still held: the next sweep encases it anew
    EXPECT_TRUE(near->encased());
    EXPECT_NE(near->currentEncasing(), crystal.Get());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CrystalShootTest, WhatStandsBehindAWallIsEncasedToo) {
    // The wall stands between him and the target, so this fails if the sweep ever starts to need a
    // clear line of sight.
    Block("Wall", 0, 4, 4, 0.4f, 3, 3);
    CrystalEncasable* hidden = Target("Hidden", 0, 8);
    Hold(KeyCode::Q);
    StepFrames(2);
    EXPECT_TRUE(hidden->encased());
}

TEST_F(CrystalShootTest, ReleasingStopsTheParticlesAndFreesHimTheSameFrame) {
    Hold(KeyCode::Q);
    Hold(KeyCode::D);
    StepSeconds(0.2f);
    EXPECT_NEAR(shoot->turning(), 150, 1e-3f);
    Release(KeyCode::Q);
    StepFrames(2);
    EXPECT_FALSE(shoot->shooting());
    EXPECT_FALSE(Particles()->isPlaying());
    EXPECT_FALSE(HoldsShootRequests(*hero.mover));
    // D is still down at this point, so the zero comes from the end of the stream and not from the
    // stick.
    EXPECT_EQ(shoot->turning(), 0);
    Release(KeyCode::D);
}

TEST_F(CrystalShootTest, TheCrystalGrowsAlongItsCurveAndFreesTheTargetWhenItGoes) {
    CrystalEncasable* target = Target("Target", 0, 6);
    auto* behaviour = target->gameObject().AddComponent<Actor_CrystalEncasable>();
    // Linked before Encase, so that the behaviour has its encasable when the crystal appears.
    behaviour->SetCrystalEncasable(target);
    target->Encase(2);
    EXPECT_TRUE(behaviour->encased());
    CrystalEncasing* crystal = target->currentEncasing();
    engine::Transform& scaler = *crystal->transform().GetChild(0);
    EXPECT_EQ(scaler.localScale().x, 0);
    StepSeconds(0.25f);  // an eighth of its life: half way up the shipped curve
    EXPECT_NEAR(scaler.localScale().x, 0.5f, 0.03f);
    target->Encase(2);  // again while encased: the same crystal, not renewed
    EXPECT_EQ(target->currentEncasing(), crystal);
    // 0.25 + 1.8 = 2.05 s after the first Encase, just past its 2 s. Had the second call renewed
    // the crystal it would last until 2.25 s and both checks would fail.
    StepSeconds(1.8f);
    EXPECT_FALSE(behaviour->encased());
    EXPECT_FALSE(target->encased());
}

TEST_F(CrystalShootTest, ATargetDestroyedWhileEncasedTakesItsCrystalWithIt) {
    CrystalEncasable* target = Target("Target", 0, 6);
    Hold(KeyCode::Q);
    StepFrames(2);
    ASSERT_TRUE(target->encased());
    const engine::Ref<CrystalEncasing> crystal(target->currentEncasing());
    // `target` must not be followed after this; the crystal is watched through the Ref taken
    // above.
    engine::Destroy(&target->gameObject());
    StepSeconds(1);  // the stream sweeps on over the place where it stood
    EXPECT_FALSE(crystal);
    EXPECT_TRUE(shoot->shooting());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

struct EndCase {
    const char* name;
    std::function<void(Actor_CrystalShoot&)> end;
};

class CrystalShootEndTest : public CrystalShootTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CrystalShootEndTest, EndingItMidStreamStopsTheParticlesAndDestroysItsRequests) {
    Hold(KeyCode::Q);
    StepSeconds(0.3f);
    ASSERT_TRUE(shoot->shooting());
    // Fetched before the end, because Particles() goes through `shoot`, which may no longer exist
    // afterwards.
    engine::ParticleSystem* particles = Particles();
    const engine::Ref<engine::ParticleSystem> live(particles);
    GetParam().end(*shoot);
    // No frame has been stepped yet: the requests must be gone by the time the ending call
    // returns.
    EXPECT_FALSE(HoldsShootRequests(*hero.mover));
    // The particle system may have been destroyed along with the ability, and then there is
    // nothing left to ask.
    if (live) {
        EXPECT_FALSE(particles->isPlaying());
    }
    // With Q still down, an ability that had only paused would start streaming again in this half
    // second.
    StepSeconds(0.5f);  // the button is still held
    EXPECT_FALSE(HoldsShootRequests(*hero.mover));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CrystalShootEndTest,
    ::testing::Values(EndCase{"BehaviourRemoved",
                              [](Actor_CrystalShoot& s) { s.actor()->RemoveBehaviour(&s); }},
                      EndCase{"FormSwitchedAway",
                              [](Actor_CrystalShoot& s) {
                                  s.actor()->GetBehaviour<Actor_Transformation>()->TransformToJory();
                              }}),
    veyran::testing::CaseName());

}  // namespace
