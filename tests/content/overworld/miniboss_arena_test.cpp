/*
 * Boots the runtime into the overworld and judges its minibosses by what their objects, the static
 * aggro flag and the log show as the hero moves. The fixture builds him at the clearing and waits
 * out the scene change before a test begins. One test walks him forward with a held key and
 * records the bosses met on the way; the other sets him down near one boss and follows its waking.
 */
#include "content/overworld/miniboss_arena.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/bosses/miniboss.h"
#include "content/heroes/hero_builder.h"
#include "content/overworld/overworld.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/position_data.h"
#include "progression/saving/save_system_fixture.h"
#include "world/streaming/region_loading.h"

namespace {

using Corvo::OpenWorld::RegionLoading::RegionLoading;
using engine::LogLevel;
using veyran::content::kOverworldRegions;

// The shipped start-up and the hero at the forest clearing, as a new game puts him.
class OverworldMinibossTest : public veyran::testing::SaveSystemTest {
protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        runtime->Boot("Master");
        veyran::content::HeroOptions options;
        options.position = engine::Assets::Find<PositionData>("Overworld/ForestClearing")->position;
        options.position.y = 0.5f;
        hero = veyran::content::BuildHero(options);
        RegionLoading::ChangeToScene(std::string(veyran::content::kOverworldScene), nullptr);
        // The scene change needs frames to finish. The cap turns one that never ends into a failed
        // assertion instead of a hang, and a fatal failure in SetUp keeps the test body from
        // running.
        for (int i = 0; i < 600 && RegionLoading::changingScenes(); ++i) StepFrames(1);
        ASSERT_FALSE(RegionLoading::changingScenes());
    }

    // The boss sleeps on an inactive object, which a plain find by name passes over.
    Miniboss* Boss(const std::string& name) {
        // Null and destroyed entries are skipped, and an object of the right name without a
        // Miniboss does not end the search.
        for (const auto& object : world().objects())
            if (object && !object->IsDestroyed() && object->name() == name)
                if (Miniboss* boss = object->GetComponent<Miniboss>()) return boss;
        return nullptr;
    }

    veyran::content::Hero hero;
};

TEST_F(OverworldMinibossTest, EachRegionHoldsItsOwnMinibossAsleepInAnArenaOffThePath) {
    // Walking the length of the world along its middle, he passes each arena without waking it.
    std::map<std::string, std::string> kinds;
    engine::Input::SetKey(engine::KeyCode::W, true);
    for (int i = 0; i < 3000 && hero.object->transform().position().z < 200; ++i) {
        StepFrames(1);
        // Looked up on each frame rather than once at the end, because regions stream out behind
        // him and an early boss may be gone by then.
        for (const auto& area : kOverworldRegions) {
            const std::string name = std::string(area.object) + " Miniboss";
            Miniboss* boss = Boss(name);
            if (!boss || kinds.count(name)) continue;
            // A boss of none of the three kinds is recorded as plain, which fails the map
            // comparison after the walk.
            kinds[name] = dynamic_cast<Miniboss_Forest*>(boss)     ? "forest"
                          : dynamic_cast<Miniboss_City*>(boss)     ? "city"
                          : dynamic_cast<Miniboss_Mountain*>(boss) ? "mountain"
                                                                   : "plain";
            const engine::Vector3 at = boss->transform().position();
            EXPECT_GE(at.x, area.minX) << name;
            EXPECT_LE(at.x, area.maxX) << name;
            EXPECT_GE(at.z, area.minZ) << name;
            EXPECT_LE(at.z, area.maxZ) << name;
            EXPECT_EQ(boss->_crystals.size(), 3u) << name;
        }
    }
    engine::Input::SetKey(engine::KeyCode::W, false);
    EXPECT_EQ(kinds, (std::map<std::string, std::string>{{"Forest Miniboss", "forest"},
                                                         {"City Miniboss", "city"},
                                                         {"SnowyMountain Miniboss", "mountain"}}));
    // The flag tells only how things stand when the walk ends; the log count also catches a boss
    // that woke earlier.
    EXPECT_FALSE(Miniboss::minibossAggro()) << "no boss woke";
    EXPECT_EQ(log.Count(LogLevel::Message, "wakes"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(OverworldMinibossTest, TheForestMinibossWakesWhenTheHeroComesIntoItsArena) {
    Miniboss* boss = Boss("Forest Miniboss");
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->gameObject().activeSelf()) << "asleep until he comes";
    const engine::Vector3 at = boss->transform().position();
    hero.object->transform().SetPosition({at.x, 0.5f, at.z - 14});
    StepFrames(2);
    EXPECT_TRUE(boss->gameObject().activeSelf());
    EXPECT_TRUE(Miniboss::minibossAggro()) << "the combat music's flag";
    // The flag is up two frames after he arrives, but state and target are read only after this
    // further wait.
    StepSeconds(1.2f);
    EXPECT_EQ(boss->currentState(), Miniboss::MinibossState::Chilling);
    EXPECT_EQ(boss->trackedPlayer(), hero.actor);
    EXPECT_GE(log.Count(LogLevel::Message, "Forest Miniboss wakes as Jory comes into its arena"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
