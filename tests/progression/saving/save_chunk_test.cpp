#include "progression/saving/save_chunk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/runtime_fixture.h"

namespace {

using ::testing::ElementsAre;

class SaveChunkTest : public veyran::testing::RuntimeTest {
protected:
    SaveChunk chunk{"customValues"};
    SaveChunk::SavableValues& values = chunk.savableValues();
};

TEST_F(SaveChunkTest, SetReplacesAPresentNameInPlaceAndAppendsANewOneLast) {
    values.SetInt("Coins", 5);
    values.SetInt("Power", 1);
    values.SetInt("Coins", 7);
    EXPECT_THAT(values.intIDs(), ElementsAre("Coins", "Power"));
    EXPECT_THAT(values.intValues(), ElementsAre(7, 1));
    EXPECT_EQ(values.GetInt("Coins"), 7);
}

TEST_F(SaveChunkTest, AbsentNamesReadAsNeutralValuesAndAnEmptyUnstoredList) {
    EXPECT_FALSE(values.GetBool("whiteboxEnabled"));
    EXPECT_EQ(values.GetInt("language"), 0);
    auto keys = values.GetStringArray("keys");
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->values.empty());
    keys->values.push_back("Tutorial.PassiveMissions");
    EXPECT_FALSE(values.HasStringArray("keys"));
    EXPECT_TRUE(values.GetStringArray("keys")->values.empty());
}

TEST_F(SaveChunkTest, SameNameUnderTwoKindsIsTwoEntries) {
    values.SetInt("Coins", 3);
    values.SetBool("Coins", true);
    EXPECT_EQ(values.GetInt("Coins"), 3);
    EXPECT_TRUE(values.GetBool("Coins"));
    EXPECT_FALSE(values.HasIntArray("Coins"));
}

TEST_F(SaveChunkTest, StoredListIsSharedWithWhoeverReadsIt) {
    values.SetStringArray("keys", std::vector<std::string>{"Multiplayer.Enabled"});
    values.SetIntArray("values", std::vector<int32_t>{1});
    values.GetIntArray("values")->values.push_back(4);
    EXPECT_THAT(values.GetIntArray("values")->values, ElementsAre(1, 4));
    EXPECT_THAT(values.GetStringArray("keys")->values, ElementsAre("Multiplayer.Enabled"));

    values.SetIntArray("values", std::shared_ptr<SaveChunk::IntArray>());  // null stores an empty list
    EXPECT_TRUE(values.HasIntArray("values"));
    EXPECT_TRUE(values.GetIntArray("values")->values.empty());
}

}  // namespace
