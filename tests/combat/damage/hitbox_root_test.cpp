#include "combat/damage/hitbox_root.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/data_asset.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/application_config_data.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::PrintTo;

struct TeamCase {
    const char* name;
    DamageTeam attacker;
    DamageTeam receiver;
    bool withoutFriendlyFire;
    bool withFriendlyFire;
    bool withFriendlyFireAndSecondHero;  // friendly fire on, the second hero forced on everyone
};

class DamageTeamRuleTest : public veyran::testing::RuntimeTest,
                           public ::testing::WithParamInterface<TeamCase> {
protected:
    ApplicationConfigData* config = engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
};

TEST_P(DamageTeamRuleTest, PlayersHurtEachOtherOnlyWithFriendlyFireAndTwoHeroes) {
    const TeamCase& c = GetParam();
    const auto both = [&](bool expected) {
        EXPECT_EQ(HitboxRoot::CanDamageTeam(c.attacker, c.receiver), expected);
        EXPECT_EQ(HitboxRoot::CanDamageTeam(c.receiver, c.attacker), expected);  // symmetric
    };
    both(c.withoutFriendlyFire);
    Multiplayer::SetFriendlyFire(true);
    both(c.withFriendlyFire);
    config->forceDax = true;
    both(c.withFriendlyFireAndSecondHero);
    config->forceDax = false;  // and back
    both(c.withFriendlyFire);
    Multiplayer::SetFriendlyFire(false);
    both(c.withoutFriendlyFire);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTeamRuleTest,
    ::testing::Values(
        TeamCase{"PlayerOneAndTwo", DamageTeam::Player1, DamageTeam::Player2, false, true, false},
        TeamCase{"SameTeam", DamageTeam::Player2, DamageTeam::Player2, false, false, false},
        TeamCase{"NeutralOnNeutral", DamageTeam::Neutral, DamageTeam::Neutral, false, false, false},
        TeamCase{"PlayerAndEnemy", DamageTeam::Player1, DamageTeam::Enemy, true, true, true},
        TeamCase{"SecondPlayerAndEnemy", DamageTeam::Player2, DamageTeam::Enemy, true, true, true},
        TeamCase{"NeutralAndPlayer", DamageTeam::Neutral, DamageTeam::Player1, true, true, true},
        TeamCase{"NeutralAndSecondPlayer", DamageTeam::Neutral, DamageTeam::Player2, true, true, true}),
    veyran::testing::CaseName());

}  // namespace
