/*
 * Checks the health an enemy loses to burning against the expected rate at three power levels and
 * in god mode. The fixture puts an actor, a health and a burning part on one object and wires them
 * together; each case then sets power and god mode and refills the health before it lights the
 * fire. Health is read before the fire, during it and twice after its end.
 */
#include "combat/damage/flammable_enemy.h"

#include <gtest/gtest.h>

#include "combat/damage/actor_health_and_death.h"
#include "devtools/cheats.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "progression/economy/stats.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::PrintTo;

struct BurnCase {
    const char* name;
    int power;
    bool godMode;
    float perSecond;  // health lost per second of burning with a dot of 2
};

class FlammableEnemyTest : public veyran::testing::RuntimeTest,
                           public ::testing::WithParamInterface<BurnCase> {
protected:
    FlammableEnemyTest() {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create("Grunt");
        auto* actor = object->AddComponent<Actor>();
        health = object->AddComponent<Actor_HealthAndDeath>();
        actor->SetActorBehaviours({health});
        flammable = object->AddComponent<Flammable_Enemy>();
        flammable->SetActor(actor);
        flammable->SetDot(2);
    }

    Actor_HealthAndDeath* health = nullptr;
    Flammable_Enemy* flammable = nullptr;
};

TEST_P(FlammableEnemyTest, BurningTakesTheScaledDotPerSecondUntilTheFireEnds) {
    const BurnCase& c = GetParam();
    Stats::SetStatValue(StatType::Power, c.power);
    Cheats::SetOneBlowMode(c.godMode);
    health->SetMaxHealth(10000);
    health->SetRecharge(1e6f, 0);  // no healing in between
    StepFrames(1);
    health->Revive();  // full at the new maximum
    EXPECT_NEAR(flammable->scaledDot(), c.perSecond, 1e-4f);

    StepSeconds(1);
    EXPECT_EQ(health->currentHealth(), 10000);  // not alight, no loss

    flammable->SetOnFire(2.5f);
    StepSeconds(1);
    EXPECT_NEAR(10000 - health->currentHealth(), c.perSecond, c.perSecond * 0.03f);
    // The fire lasts 2.5 s and ends within these 3 s, so the whole loss is 2.5 seconds' worth, 25
    // at a rate of 10, though 4 s have passed since it was lit.
    StepSeconds(3);
    EXPECT_NE(flammable->flammableState(), FlammableState::OnFire);
    const float burnt = 10000 - health->currentHealth();
    EXPECT_NEAR(burnt, c.perSecond * 2.5f, c.perSecond * 0.05f);
    StepSeconds(1);
    EXPECT_EQ(10000 - health->currentHealth(), burnt);
}

// Power 0, 10 and 20 multiply the dot of 2 by 1, 3 and 5, so half power gives 2 x 3 = 6 per
// second.
INSTANTIATE_TEST_SUITE_P(Power, FlammableEnemyTest,
                         ::testing::Values(BurnCase{"NoPower", 0, false, 2},
                                           BurnCase{"HalfPower", 10, false, 6},
                                           BurnCase{"FullPower", 20, false, 10},
                                           BurnCase{"GodMode", 0, true, 100}),
                         veyran::testing::CaseName());

}  // namespace
