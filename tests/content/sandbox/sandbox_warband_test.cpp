// The warband camp holds an enemy of every kind, and its shipped script beats it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_ai_base.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "combat/enemies/enemy_database.h"
#include "content/sandbox/sandbox_fixture.h"
#include "content/sandbox/sandbox_warband.h"
#include "engine/audio/audio.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "player/actor/actor.h"
#include "progression/economy/coins.h"

namespace {

using engine::LogLevel;

// Boots the camp without any input. A test that needs the hero to act starts the script itself,
// which lets the others inspect the database or leave him standing.
class SandboxWarbandTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        runtime->Boot("SandboxWarband");
    }
};

// Each template is its kind, with its brain, and a voice whose cries the catalog knows.
TEST_F(SandboxWarbandTest, TheDatabaseHoldsEveryKindOfTheForest) {
    const EnemyDatabase* database = EnemyDatabase::instance();
    ASSERT_NE(database, nullptr);
    for (EnemyType type : {EnemyType::Simple1, EnemyType::Shield, EnemyType::Slicer, EnemyType::Flyer,
                           EnemyType::Warper, EnemyType::Climable}) {
        // Names the kind by its number in a failure, as the checks are the same for all six.
        SCOPED_TRACE(static_cast<int>(type));
        const engine::Prefab* kind = database->GetEnemyPrefab(EnemyZone::Forest, type);
        ASSERT_NE(kind, nullptr);
        // Made 50 units down, away from the camp's own enemies. No frame is stepped before it is
        // destroyed again at the end of the pass, so it is inspected but never plays.
        engine::GameObject* made = engine::Instantiate(*kind, {0, -50, 0});
        const Actor* actor = made->GetComponent<Actor>();
        ASSERT_NE(actor, nullptr);
        ASSERT_NE(actor->GetBehaviour<Actor_Enemy>(), nullptr);
        EXPECT_EQ(actor->GetBehaviour<Actor_Enemy>()->enemyType(), type);
        EXPECT_NE(actor->GetBehaviour<Actor_EnemyAI_Base>(), nullptr);
        const Actor_Enemy_VO* voice = actor->GetBehaviour<Actor_Enemy_VO>();
        ASSERT_NE(voice, nullptr);
        for (const std::string* path : {&voice->_attackEvent, &voice->_getHitEvent, &voice->_dieEvent})
            EXPECT_TRUE(engine::Audio::HasEvent(*path)) << *path;
        const auto* shield = dynamic_cast<const Actor_Enemy_VO_Shield*>(voice);
        // Works in both directions: the shield kind must have the shield voice, and no other kind
        // may have it.
        EXPECT_EQ(shield != nullptr, type == EnemyType::Shield);
        // Passes at once for the other kinds; the short circuit also keeps the null pointer from
        // being read.
        EXPECT_TRUE(!shield || engine::Audio::HasEvent(shield->_getHitShieldEvent));
        engine::DestroyImmediate(made);
    }
}

TEST_F(SandboxWarbandTest, HisCombosBeatACampOfEveryKind) {
    PlayShippedScript("warband.input");
    PlayTo(80);
    // Crossing the camp's edge wakes all six; each falls to his blows, and only then is the camp beaten.
    int lastFall = -1;
    for (const char* kind : {"Grunt", "Shield Bearer", "Slicer", "Flyer", "Warper", "Giant"}) {
        SCOPED_TRACE(kind);
        // A negative index means that no message matched, so this asks for at least one.
        EXPECT_GE(IndexOf(std::string(kind) + " aggroes on Jory"), 0);
        // The comparison counts as 1 for the giant and 0 for the rest: 2 + 2 * 1 = 4 blows against
        // 2 + 2 * 0 = 2. The std::string makes it compare text and not addresses.
        EXPECT_GE(log.Count(LogLevel::Message, std::string(kind) + " took"),
                  2 + 2 * (kind == std::string("Giant")))
            << "two blows at least, four for the giant";
        EXPECT_EQ(log.Count(LogLevel::Message, std::string(kind) + " is defeated"), 1);
        // The enemies may fall in any order; the maximum keeps the latest fall, which the camp's
        // own defeat must follow.
        lastFall = std::max(lastFall, IndexOf(std::string(kind) + " is defeated"));
    }
    EXPECT_EQ(log.Count(LogLevel::Message, "The warband camp is defeated"), 1);
    EXPECT_GT(IndexOf("The warband camp is defeated"), lastFall);
    // An exact total and not a minimum, so a reward paid twice would fail.
    EXPECT_EQ(Coins::coins(), veyran::content::kSandboxWarbandCoins);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SandboxWarbandTest, AHeroWhoDoesNotStepUpLeavesTheCampAsleep) {
    // No script is started, so the hero gets no input for these ten seconds. This is the
    // counterpart to the test above, where walking in wakes the camp.
    PlayTo(10);
    // Without a kind's name the fragment covers all six enemies at once.
    EXPECT_LT(IndexOf("aggroes on Jory"), 0);
    EXPECT_EQ(Coins::coins(), 0);
}

}  // namespace
