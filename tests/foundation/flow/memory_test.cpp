/*
 * Checks that Memory releases the assets an unloaded scene leaves behind, over several frames, and
 * runs one release at a time.
 */
#include "foundation/flow/memory.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/data_asset.h"
#include "support/runtime_fixture.h"

namespace {

class MemoryTest : public veyran::testing::RuntimeTest {
protected:
    MemoryTest() {
        // The asset is created while the scene loads, so nothing needs it once the scene is gone.
        runtime->scenes().AddToCatalog(
            "Level", [](engine::Scene&) { engine::Assets::Create<engine::DataAsset>("LevelData"); });
    }
};

TEST_F(MemoryTest, ReleasesAssetsOfUnloadedScenesAndThenEnds) {
    runtime->scenes().LoadSceneImmediate("Level", engine::LoadSceneMode::Additive);
    // This reference does not keep the asset alive; it turns false when the asset is destroyed,
    // which the last check uses.
    engine::Ref<engine::DataAsset> levelData = engine::Assets::Find<engine::DataAsset>("LevelData");
    ASSERT_TRUE(levelData);
    auto unload = runtime->scenes().UnloadSceneAsync("Level");
    StepFrames(2);
    ASSERT_TRUE(unload->isDone());

    Memory::BeginUnloadUnusedAssets();
    EXPECT_TRUE(Memory::unloading());
    for (int i = 0; i < 10 && Memory::unloading(); ++i) StepFrames(1);

    EXPECT_FALSE(Memory::unloading());
    EXPECT_FALSE(levelData);
}

TEST_F(MemoryTest, CallDuringARunningReleaseStartsNothing) {
    Memory::BeginUnloadUnusedAssets();
    // Taken while the first release runs. The equal count at the end means its routine has gone
    // and one new routine has taken its place.
    const size_t routines = runtime->routines().runningCount();
    Memory::BeginUnloadUnusedAssets();
    EXPECT_EQ(runtime->routines().runningCount(), routines);

    for (int i = 0; i < 10 && Memory::unloading(); ++i) StepFrames(1);
    Memory::BeginUnloadUnusedAssets();  // the first has ended: this one starts a new release
    EXPECT_TRUE(Memory::unloading());
    EXPECT_EQ(runtime->routines().runningCount(), routines);
}

}  // namespace
