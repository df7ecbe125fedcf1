/*
 * Checks how data assets are created, found by type and name, and released. Assets made while a
 * scene is being built belong to that scene, and those made elsewhere have no owner scene. That
 * ownership decides what UnloadUnusedAssets lets go once the scene is unloaded. The release is
 * asynchronous, so those tests request it, step a frame and then look at Ref handles, which turn
 * false when their asset is gone.
 */
#include "engine/scene/asset_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "support/runtime_fixture.h"

namespace {

using engine::DataAsset;
using engine::Ref;

class ItemData : public DataAsset {
public:
    using DataAsset::DataAsset;
    // Counts OnLoaded calls, so a test can see that creating an asset runs the hook exactly once.
    int loads = 0;

private:
    void OnLoaded() override { ++loads; }
};
class WeaponData : public ItemData {
public:
    using ItemData::ItemData;
};
class SoundData : public DataAsset {
public:
    using DataAsset::DataAsset;
};

class AssetRegistryTest : public veyran::testing::RuntimeTest {
protected:
    engine::AssetRegistry& assets() { return runtime->assets(); }
};

// The sound is created between the items, so the result shows that other types are filtered out
// without disturbing creation order. Calls through the static Assets and through the registry
// reach the same set of assets.
TEST_F(AssetRegistryTest, FindAllListsAssetsOfATypeAndItsSubclassesInLoadOrder) {
    ItemData* potion = assets().Create<ItemData>("Potion");
    assets().Create<SoundData>("Ping");
    WeaponData* sword = assets().Create<WeaponData>("Sword");
    ItemData* key = engine::Assets::Create<ItemData>("Key");

    EXPECT_EQ(assets().FindAll<ItemData>(), (std::vector<ItemData*>{potion, sword, key}));
    EXPECT_EQ(engine::Assets::FindAll<WeaponData>(), (std::vector<WeaponData*>{sword}));
    EXPECT_EQ(assets().FindAll<DataAsset>().size(), 4u);
    EXPECT_EQ(engine::Assets::Find<ItemData>("Sword"), sword);
    EXPECT_EQ(assets().Find<SoundData>("Sword"), nullptr) << "a name of another type does not match";
    EXPECT_EQ(potion->loads, 1);
    EXPECT_EQ(potion->ownerScene(), nullptr) << "loaded with the application";
}

TEST_F(AssetRegistryTest, UnloadedAssetIsGoneForFindsAndHandles) {
    ItemData* potion = assets().Create<ItemData>("Potion");
    ItemData* key = assets().Create<ItemData>("Key");
    Ref<ItemData> ref(potion);
    // Unload acts at once, with no frame stepped, unlike UnloadUnusedAssets. Raw pointers aren't
    // cleared, so the handle is what tells that the asset is gone.
    assets().Unload(potion);
    EXPECT_FALSE(ref);
    EXPECT_EQ(assets().FindAll<ItemData>(), (std::vector<ItemData*>{key}));
    EXPECT_EQ(assets().Find<ItemData>("Potion"), nullptr);
    EXPECT_EQ(assets().count(), 1u);
}

// Sets up one asset per ownership case: owned by the Level scene, owned by it but marked to be
// kept, and created outside any build.
class UnloadUnusedAssetsTest : public AssetRegistryTest {
protected:
    void SetUp() override {
        runtime->scenes().AddToCatalog("Level", [this](engine::Scene&) {
            level = assets().Create<ItemData>("LevelItem");
            kept = assets().Create<ItemData>("KeptItem");
            kept->SetKeepLoaded(true);
        });
        runtime->scenes().AddToCatalog("Other", [](engine::Scene&) {});
        global = assets().Create<ItemData>("GlobalItem");
        // The build callback runs inside this call, so level and kept are set when it returns.
        levelScene = runtime->scenes().LoadSceneImmediate("Level", engine::LoadSceneMode::Single);
    }

    ItemData* level = nullptr;
    ItemData* kept = nullptr;
    ItemData* global = nullptr;
    engine::Scene* levelScene = nullptr;
};

TEST_F(UnloadUnusedAssetsTest, ReleasesAssetsOfUnloadedScenesOnALaterFrameExceptKeptOnes) {
    Ref<ItemData> levelRef(level), keptRef(kept), globalRef(global);
    EXPECT_EQ(level->ownerScene(), levelScene);

    // Loading in Single mode unloads Level, which leaves its two assets without a loaded scene.
    // Nothing is released until UnloadUnusedAssets is asked to.
    runtime->scenes().LoadSceneImmediate("Other", engine::LoadSceneMode::Single);
    engine::AsyncOperationPtr release = assets().UnloadUnusedAssets();
    ASSERT_NE(release, nullptr);
    EXPECT_FALSE(release->isDone());
    EXPECT_TRUE(levelRef) << "the release completes on a later frame";

    StepFrames(1);
    EXPECT_TRUE(release->isDone());
    EXPECT_FALSE(levelRef);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(globalRef);
}

// A scene unloaded and loaded again finds the assets its first build made, before the release of
// unused assets has run: they are the loaded scene's now, and the release keeps them.
TEST_F(UnloadUnusedAssetsTest, AssetsFoundAgainByALaterBuildBelongToThatScene) {
    ItemData* foundAgain = nullptr;
    // Looking an asset up during a build hands it to the scene being built if its former scene is
    // gone.
    runtime->scenes().AddToCatalog("Return", [this, &foundAgain](engine::Scene&) {
        foundAgain = assets().Find<ItemData>("LevelItem");
        // This search also matches GlobalItem, which is what gives the later check its meaning: an
        // asset without an owner scene isn't taken over by the build.
        assets().FindAll<ItemData>();
    });
    Ref<ItemData> levelRef(level);
    runtime->scenes().LoadSceneImmediate("Other", engine::LoadSceneMode::Single);
    engine::Scene* returned = runtime->scenes().LoadSceneImmediate("Return", engine::LoadSceneMode::Single);
    EXPECT_EQ(foundAgain, level);
    EXPECT_EQ(level->ownerScene(), returned);
    EXPECT_EQ(global->ownerScene(), nullptr) << "an application asset stays the application's";

    assets().UnloadUnusedAssets();
    StepFrames(1);
    EXPECT_TRUE(levelRef);

    // Found outside a build, an asset of an unloaded scene is still released.
    runtime->scenes().LoadSceneImmediate("Other", engine::LoadSceneMode::Single);
    // The lookup still succeeds because the release hasn't run yet, but outside a build it doesn't
    // change the owner, so the asset goes on the next frame.
    EXPECT_EQ(assets().Find<ItemData>("LevelItem"), level);
    assets().UnloadUnusedAssets();
    StepFrames(1);
    EXPECT_FALSE(levelRef);
}

// Level is still loaded here, so the operation completes without releasing its asset.
TEST_F(UnloadUnusedAssetsTest, KeepsAssetsOfScenesStillLoaded) {
    Ref<ItemData> levelRef(level);
    engine::AsyncOperationPtr release = assets().UnloadUnusedAssets();
    StepFrames(1);
    EXPECT_TRUE(release->isDone());
    EXPECT_TRUE(levelRef);
}

// The pending operation is shared between requests. Once a frame has completed it, the next
// request starts a new one, which is again not done at first.
TEST_F(UnloadUnusedAssetsTest, ASecondRequestWhileOneRunsGetsTheRunningOne) {
    engine::AsyncOperationPtr first = assets().UnloadUnusedAssets();
    EXPECT_EQ(assets().UnloadUnusedAssets(), first);
    StepFrames(1);
    engine::AsyncOperationPtr next = assets().UnloadUnusedAssets();
    EXPECT_NE(next, first);
    EXPECT_FALSE(next->isDone());
}

}  // namespace
