/*
 * Checks that instance() searches the loaded assets for one of its own type, remembers what it
 * finds for that type, and logs an error when it finds none or several. The tests create assets
 * through engine::Assets, read instance() and then count entries in the log that the runtime
 * fixture captures. Since the cache outlives a single call, the number of errors shows whether a
 * read searched again or used the remembered asset. The last two tests carry the cache across
 * scene changes and across two runtimes.
 */
#include "foundation/utility/scriptable_object_singleton.h"

#include <gtest/gtest.h>

#include "foundation/utility/mutable_scriptable_object.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::ScriptableObjectSingleton;
using veyran::testing::RuntimeTest;

class ConfigData : public ScriptableObjectSingleton<ConfigData> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;
    // Written through one pointer and read back through instance(), so that a test can tell a
    // surviving object from a new one.
    int value = 0;
};

class OtherDatabase : public ScriptableObjectSingleton<OtherDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;
};

constexpr const char* kNone = "No asset of type \"ConfigData\" has been found in loaded resources.";
constexpr const char* kMany = "There's more than one asset of type \"ConfigData\" loaded in this project.";

class SingletonTest : public RuntimeTest {};

TEST_F(SingletonTest, OneLoadedAssetIsFoundAndCachedSilently) {
    auto* config = engine::Assets::Create<ConfigData>("Config");
    EXPECT_EQ(ConfigData::instance(), config);
    EXPECT_EQ(ConfigData::instance(), config);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SingletonTest, MissingAssetLogsOnEveryReadUntilOneIsLoaded) {
    EXPECT_EQ(ConfigData::instance(), nullptr);
    EXPECT_EQ(ConfigData::instance(), nullptr);
    // Two reads give two errors because a failed search is not remembered, which is also why the
    // asset created next is found without any reset.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, kNone), 2);
    auto* config = engine::Assets::Create<ConfigData>("Config");
    EXPECT_EQ(ConfigData::instance(), config);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(SingletonTest, SeveralAssetsLogOnceAndKeepTheFirst) {
    auto* first = engine::Assets::Create<ConfigData>("First");
    engine::Assets::Create<ConfigData>("Second");
    EXPECT_EQ(ConfigData::instance(), first);
    EXPECT_EQ(ConfigData::instance(), first);
    // The second read is answered from the cache, so it neither searches nor reports again.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, kMany), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(SingletonTest, TypesHaveSeparateCaches) {
    engine::Assets::Create<ConfigData>("Config");
    ASSERT_NE(ConfigData::instance(), nullptr);
    // ConfigData is already cached here, so a cache shared between the types would not give null.
    EXPECT_EQ(OtherDatabase::instance(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"OtherDatabase\""));
}

TEST_F(SingletonTest, ValuesWrittenAtRunTimeSurviveTheReleaseOfUnusedAssets) {
    runtime->scenes().AddToCatalog("Level", [](engine::Scene&) {
        engine::Assets::Create<ConfigData>("Config")->value = 7;
        engine::Assets::Create<MutableScriptableObject>("Scratch");
    });
    runtime->scenes().AddToCatalog("Other", [](engine::Scene&) {});
    runtime->scenes().LoadSceneImmediate("Level");
    // The scene's builder wrote 7, so reading 9 at the end proves that the same object survived
    // and was not built again.
    ConfigData::instance()->value = 9;
    runtime->scenes().LoadSceneImmediate("Other");
    auto release = runtime->assets().UnloadUnusedAssets();
    // The release works over frames, and its result means nothing until isDone() holds.
    StepFrames(2);
    ASSERT_TRUE(release->isDone());
    ASSERT_NE(ConfigData::instance(), nullptr);
    EXPECT_EQ(ConfigData::instance()->value, 9);
    EXPECT_NE(engine::Assets::Find<MutableScriptableObject>("Scratch"), nullptr);
}

TEST(SingletonAcrossRuntimes, EachRuntimeFindsItsOwnAsset) {
    engine::LogCapture log;
    {
        // The inner scope destroys this runtime before the next one starts. A cached pointer left
        // over from it would give the asset holding 1, or a dead one, where the second read
        // expects 2.
        engine::Runtime runtime;
        engine::Assets::Create<ConfigData>("Config")->value = 1;
        EXPECT_EQ(ConfigData::instance()->value, 1);
    }
    engine::Runtime runtime;
    engine::Assets::Create<ConfigData>("Config")->value = 2;
    EXPECT_EQ(ConfigData::instance()->value, 2);
}

}  // namespace
