// The grunt templates the shipped camps spawn from live as long as the enemy database that names
// them, not as long as the scene whose build put them there.

#include "content/sandbox/sandbox_grunts.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/enemies/actor_enemy_ai_simple.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "combat/enemies/enemy_database.h"
#include "content/sandbox/sandbox_fixture.h"
#include "engine/audio/audio.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scenes/scene_manager.h"
#include "player/actor/actor.h"
#include "support/runtime_fixture.h"

namespace {

// Adds nothing to the base fixture, so the test has to register the scenes it loads.
class SandboxGruntsTest : public veyran::testing::RuntimeTest {};

TEST_F(SandboxGruntsTest, TemplatesAddedByASceneBuildOutliveTheSceneAndTheReleaseOfItsAssets) {
    // The templates enter the database from inside the scene's build, when Camp is loaded and not
    // when it is registered here. That ties their creation to the scene, which is the case under
    // test.
    runtime->scenes().AddToCatalog(
        "Camp", [](engine::Scene&) { veyran::content::AddSandboxGruntsToDatabase(EnemyZone::Forest); });
    // Builds nothing. It is there to take Camp's place.
    runtime->scenes().AddToCatalog("Menu", [](engine::Scene&) {});
    runtime->scenes().LoadSceneImmediate("Camp", engine::LoadSceneMode::Single);
    // Read again after the scene change, so the database itself has to outlive Camp as well.
    const EnemyDatabase* database = EnemyDatabase::instance();
    ASSERT_NE(database, nullptr);
    const engine::Prefab* grunt = database->GetEnemyPrefab(EnemyZone::Forest, EnemyType::Simple1);
    ASSERT_NE(grunt, nullptr);
    // Tells whether the prefab is still alive. The plain pointer stays non-null even if the prefab
    // is released.
    engine::Ref<const engine::Prefab> kept(grunt);

    runtime->scenes().LoadSceneImmediate("Menu", engine::LoadSceneMode::Single);
    // Comes after the scene change, when Camp no longer holds anything and the database is what
    // still names the template. The two frames that follow give a release put off to a later frame
    // time to happen.
    engine::Assets::UnloadUnusedAssets();
    StepFrames(2);
    EXPECT_TRUE(kept) << "the database still names it";
    // The same prefab as before, not a new one built in its place.
    EXPECT_EQ(database->GetEnemyPrefab(EnemyZone::Forest, EnemyType::Simple1), grunt);
}

using ShippedGruntTest = sandbox_test::SandboxTest;

// The brain speaks through the voice it finds among the actor's behaviours, and a path missing from
// the catalog would play nothing.
TEST_F(ShippedGruntTest, BothGruntsCarryAVoiceWhoseCriesTheCatalogKnows) {
    const EnemyDatabase* database = EnemyDatabase::instance();
    ASSERT_NE(database, nullptr);
    // The two kinds come from separate lookups in the database, so a voice on one says nothing
    // about the other.
    for (bool elite : {false, true}) {
        // Names the kind in failure messages, since both passes run the same lines.
        SCOPED_TRACE(elite ? "elite" : "grunt");
        const engine::Prefab* grunt =
            elite ? database->GetEliteEnemyPrefab(EnemyZone::Mountain, EnemyType::Simple1)
                  : database->GetEnemyPrefab(EnemyZone::Mountain, EnemyType::Simple1);
        ASSERT_NE(grunt, nullptr);
        // Made 50 units below the origin, away from the scene's own play around it.
        engine::GameObject* made = engine::Instantiate(*grunt, {0, -50, 0});
        const Actor* actor = made->GetComponent<Actor>();
        ASSERT_NE(actor, nullptr);
        ASSERT_NE(actor->GetBehaviour<Actor_EnemyAI_Simple>(), nullptr);
        const Actor_Enemy_VO* voice = actor->GetBehaviour<Actor_Enemy_VO>();
        ASSERT_NE(voice, nullptr);
        // These three cries are required: an empty path fails, and so does one the catalog lacks.
        for (const std::string* path : {&voice->_attackEvent, &voice->_getHitEvent, &voice->_dieEvent}) {
            EXPECT_FALSE(path->empty());
            EXPECT_TRUE(engine::Audio::HasEvent(*path)) << *path;
        }
        // The spawn cry is optional, so an empty path passes, but a path that is set must be
        // known.
        EXPECT_TRUE(voice->_spawnEvent.empty() || engine::Audio::HasEvent(voice->_spawnEvent));
        // Removed at once and not at the end of the frame, so the first grunt is gone before the
        // elite one is made.
        engine::DestroyImmediate(made);
    }
}

}  // namespace
