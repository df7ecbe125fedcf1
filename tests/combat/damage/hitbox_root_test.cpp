#include "combat/damage/hitbox_root.h"

#include <gtest/gtest.h>

#include <string>

#include "player/multiplayer/multiplayer.h"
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
};

class DamageTeamRuleTest : public veyran::testing::RuntimeTest,
                           public ::testing::WithParamInterface<TeamCase> {};

TEST_P(DamageTeamRuleTest, PlayersHurtEachOtherOnlyWithFriendlyFire) {
    const TeamCase& c = GetParam();
    EXPECT_EQ(HitboxRoot::CanDamageTeam(c.attacker, c.receiver), c.withoutFriendlyFire);
    EXPECT_EQ(HitboxRoot::CanDamageTeam(c.receiver, c.attacker), c.withoutFriendlyFire);  // symmetric
    Multiplayer::SetFriendlyFire(true);
    EXPECT_EQ(HitboxRoot::CanDamageTeam(c.attacker, c.receiver), c.withFriendlyFire);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTeamRuleTest,
    ::testing::Values(TeamCase{"PlayerOneAndTwo", DamageTeam::Player1, DamageTeam::Player2, false, true},
                      TeamCase{"SameTeam", DamageTeam::Player2, DamageTeam::Player2, false, false},
                      TeamCase{"PlayerAndEnemy", DamageTeam::Player1, DamageTeam::Enemy, true, true},
                      TeamCase{"SecondPlayerAndEnemy", DamageTeam::Player2, DamageTeam::Enemy, true, true},
                      TeamCase{"NeutralAndPlayer", DamageTeam::Neutral, DamageTeam::Player1, true, true}),
    veyran::testing::CaseName());

}  // namespace
