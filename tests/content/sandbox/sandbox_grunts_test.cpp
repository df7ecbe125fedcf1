// The grunt templates the shipped camps spawn from live as long as the enemy database that names
// them, not as long as the scene whose build put them there.

#include "content/sandbox/sandbox_grunts.h"

#include <gtest/gtest.h>

#include "combat/enemies/enemy_database.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "engine/scenes/scene_manager.h"
#include "support/runtime_fixture.h"

namespace {

class SandboxGruntsTest : public veyran::testing::RuntimeTest {};

TEST_F(SandboxGruntsTest, TemplatesAddedByASceneBuildOutliveTheSceneAndTheReleaseOfItsAssets) {
    runtime->scenes().AddToCatalog(
        "Camp", [](engine::Scene&) { veyran::content::AddSandboxGruntsToDatabase(EnemyZone::Forest); });
    runtime->scenes().AddToCatalog("Menu", [](engine::Scene&) {});
    runtime->scenes().LoadSceneImmediate("Camp", engine::LoadSceneMode::Single);
    const EnemyDatabase* database = EnemyDatabase::instance();
    ASSERT_NE(database, nullptr);
    const engine::Prefab* grunt = database->GetEnemyPrefab(EnemyZone::Forest, EnemyType::Simple1);
    ASSERT_NE(grunt, nullptr);
    engine::Ref<const engine::Prefab> kept(grunt);

    runtime->scenes().LoadSceneImmediate("Menu", engine::LoadSceneMode::Single);
    engine::Assets::UnloadUnusedAssets();
    StepFrames(2);
    EXPECT_TRUE(kept) << "the database still names it";
    EXPECT_EQ(database->GetEnemyPrefab(EnemyZone::Forest, EnemyType::Simple1), grunt);
}

}  // namespace
