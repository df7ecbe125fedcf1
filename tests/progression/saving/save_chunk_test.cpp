/*
 * Pins down how a chunk stores named values, how it reads and writes them as JSON, and how it
 * answers save and load requests. The first tests work on a bare chunk through its value record,
 * where names and values stand in parallel arrays that pair by position. The next feed hand-made
 * texts to the parser and separate those refused outright from those repaired with a warning. The
 * rest run a started save system over a temporary folder: a request carries a key such as
 * saving.slot1.coins, the chunk raises its events, and an owner copies state in or out while
 * counting them. A failed read must leave both chunk and owner as they were.
 */
#include "progression/saving/save_chunk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "progression/saving/player_prefs.h"
#include "progression/saving/save_system_fixture.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Values = SaveChunk::SavableValues;
using veyran::testing::PrintTo;

// The full text of a chunk without entries: eight name arrays, then the eight value arrays in the
// same order of kinds. It is compared character by character with what a new chunk writes, and it
// is also the complete base that other cases alter in one place, so its spacing and member order
// matter.
constexpr const char* kEmptyRecord =
    R"({"boolIDs":[],"intIDs":[],"floatIDs":[],"stringIDs":[],"boolArrayIDs":[],"intArrayIDs":[],)"
    R"("floatArrayIDs":[],"stringArrayIDs":[],"boolValues":[],"intValues":[],"floatValues":[],"stringValues":[],)"
    R"("boolArrayValues":[],"intArrayValues":[],"floatArrayValues":[],"stringArrayValues":[]})";

// ---- The record ----------------------------------------------------------------------------------

class SaveChunkTest : public veyran::testing::RuntimeTest {
protected:
    SaveChunk chunk{"customValues"};
    // Refers into the chunk above, so whatever a test sets here shows up in chunk.Serialize(). The
    // chunk must stay declared first, because members are initialised in declaration order.
    Values& values = chunk.savableValues();
};

TEST_F(SaveChunkTest, SetReplacesAPresentNameInPlaceAndAppendsANewOneLast) {
    values.SetInt("Coins", 5);
    values.SetInt("Power", 1);
    // The name already sits at index 0, so its value changes there: the names stay Coins, Power
    // and the values go from 5, 1 to 7, 1. Removing and appending would give the order Power,
    // Coins and change the stored text.
    values.SetInt("Coins", 7);
    EXPECT_THAT(values.intIDs(), ElementsAre("Coins", "Power"));
    EXPECT_THAT(values.intValues(), ElementsAre(7, 1));
    EXPECT_EQ(values.GetInt("Coins"), 7);

    values.SetFloatArray("Position", std::vector<float>{1, 2, 3});
    // An empty list still counts as an entry and keeps its place among the names, second after
    // Position.
    values.SetFloatArray("Velocity", std::vector<float>{});
    values.SetFloatArray("Position", std::vector<float>{4});
    EXPECT_THAT(values.floatArrayIDs(), ElementsAre("Position", "Velocity"));
    EXPECT_THAT(values.GetFloatArray("Position")->values, ElementsAre(4.0f));
}

TEST_F(SaveChunkTest, AbsentNamesReadAsNeutralValuesAndAnEmptyUnstoredList) {
    EXPECT_FALSE(values.GetBool("whiteboxEnabled"));
    EXPECT_EQ(values.GetInt("language"), 0);
    EXPECT_EQ(values.GetFloat("volume"), 0.0f);
    EXPECT_EQ(values.GetString("LeftFavorite"), "");
    EXPECT_TRUE(values.GetBoolArray("AliensUnlocked")->values.empty());
    EXPECT_TRUE(values.GetFloatArray("Position")->values.empty());
    // An absent list comes back as a fresh object rather than null, so callers can use it
    // unchecked. It isn't entered in the record: the element pushed below is gone at the next
    // read, and the name still counts as absent.
    auto keys = values.GetStringArray("keys");
    ASSERT_NE(keys, nullptr);
    keys->values.push_back("Tutorial.PassiveMissions");
    EXPECT_FALSE(values.HasStringArray("keys"));
    EXPECT_TRUE(values.GetStringArray("keys")->values.empty());
}

// Each kind has its own name array, so a name has to be unique only within its kind. Three Set
// calls under one name leave three independent entries, and the kinds not set still report the
// name as absent.
TEST_F(SaveChunkTest, SameNameUnderTwoKindsIsTwoEntries) {
    values.SetInt("Coins", 3);
    values.SetBool("Coins", true);
    values.SetString("Coins", "three");
    EXPECT_EQ(values.GetInt("Coins"), 3);
    EXPECT_TRUE(values.GetBool("Coins"));
    EXPECT_EQ(values.GetString("Coins"), "three");
    EXPECT_FALSE(values.HasIntArray("Coins"));
    EXPECT_FALSE(values.HasFloat("Coins"));
}

TEST_F(SaveChunkTest, StoredListIsSharedWithWhoeverReadsIt) {
    values.SetStringArray("keys", std::vector<std::string>{"Multiplayer.Enabled"});
    values.SetIntArray("values", std::vector<int32_t>{1});
    // The getter hands out the stored object itself, so this push changes the record without
    // another Set call. A caller that wants a private list has to copy it.
    values.GetIntArray("values")->values.push_back(4);
    EXPECT_THAT(values.GetIntArray("values")->values, ElementsAre(1, 4));
    EXPECT_THAT(values.GetStringArray("keys")->values, ElementsAre("Multiplayer.Enabled"));

    // Sharing also holds in the other direction: a list passed in as a pointer is kept, not
    // copied, so the element pushed after the Set call is seen through the record.
    auto flags = std::make_shared<SaveChunk::BoolArray>(std::vector<bool>{true});
    values.SetBoolArray("AliensUnlocked", flags);
    flags->values.push_back(false);
    EXPECT_THAT(values.GetBoolArray("AliensUnlocked")->values, ElementsAre(true, false));

    values.SetIntArray("values", std::shared_ptr<SaveChunk::IntArray>());  // null stores an empty list
    EXPECT_TRUE(values.HasIntArray("values"));
    EXPECT_TRUE(values.GetIntArray("values")->values.empty());
}

// ---- The JSON text -------------------------------------------------------------------------------

TEST_F(SaveChunkTest, NewChunkSerialisesToSixteenEmptyArraysInFieldOrder) {
    EXPECT_EQ(chunk.Serialize(), kEmptyRecord);
}

TEST_F(SaveChunkTest, PlayerRecordSerialisesToTheStoredLayout) {
    values.SetInt("CurrentAlien", 3);
    values.SetString("LeftFavorite", "Cinderjaw");
    values.SetBoolArray("AliensUnlocked", std::vector<bool>{true, true, false});
    // The expected text shows two rules of the layout: a whole real keeps its fraction, 3.0 and
    // not 3, and a list element is wrapped in an object with a single values member. The other two
    // reals are exact in binary, so their shortest decimal form is not in doubt.
    values.SetFloatArray("Position", std::vector<float>{12.5f, 3.0f, -40.25f});
    const std::string expected =
        R"({"boolIDs":[],"intIDs":["CurrentAlien"],"floatIDs":[],"stringIDs":["LeftFavorite"],)"
        R"("boolArrayIDs":["AliensUnlocked"],"intArrayIDs":[],"floatArrayIDs":["Position"],"stringArrayIDs":[],)"
        R"("boolValues":[],"intValues":[3],"floatValues":[],"stringValues":["Cinderjaw"],)"
        R"("boolArrayValues":[{"values":[true,true,false]}],"intArrayValues":[],)"
        R"("floatArrayValues":[{"values":[12.5,3.0,-40.25]}],"stringArrayValues":[]})";
    EXPECT_EQ(chunk.Serialize(), expected);
}

TEST_F(SaveChunkTest, EveryKindRoundTripsExactly) {
    // Reals that expose a lossy conversion: 0.1 and 1/3 have no exact binary form, minus zero
    // differs from zero only in its sign bit, and the largest, smallest normal and smallest
    // subnormal values mark the ends of the range. 16777216 is 2 to the 24th, beyond which a float
    // can't hold every whole number. The last one catches rounding twice, first to double and then
    // to float.
    const std::vector<float> reals = {0.1f,
                                      -0.0f,
                                      1.0f / 3.0f,
                                      std::numeric_limits<float>::max(),
                                      std::numeric_limits<float>::min(),
                                      std::numeric_limits<float>::denorm_min(),
                                      16777216.0f,
                                      -40.25f,
                                      7.038531e-26f};  // its written number is halfway at double width
    values.SetBool("On", true);
    values.SetBool("Off", false);
    values.SetInt("Min", INT32_MIN);
    values.SetInt("Max", INT32_MAX);
    // Stores them as r0 to r8 in order, so floatValues()[i] can be compared with reals[i] below.
    for (size_t i = 0; i < reals.size(); ++i) values.SetFloat("r" + std::to_string(i), reals[i]);
    values.SetString("Quoted", "say \"hi\"\\ \n\t\u00e9\u6f22 \U0001F600");
    values.SetString("Empty", "");
    values.SetBoolArray("Flags", std::vector<bool>{false, true});
    values.SetBoolArray("NoFlags", std::vector<bool>{});
    values.SetIntArray("Ints", std::vector<int32_t>{INT32_MIN, 0, INT32_MAX});
    values.SetFloatArray("Reals", reals);
    values.SetStringArray("Texts", std::vector<std::string>{"", ",", "saving.slot1.coins"});
    const std::string text = chunk.Serialize();

    std::string error;
    std::vector<std::string> warnings;
    std::optional<Values> read = Values::FromJson(text, error, warnings);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(warnings.empty());
    // Equal text covers the names and their order for all kinds at once. It can't show a loss that
    // happened in the first write, since the second would repeat it, so the values are also
    // compared with the originals below.
    EXPECT_EQ(read->ToJson(), text);
    EXPECT_THAT(read->boolValues(), ElementsAre(true, false));
    EXPECT_THAT(read->intValues(), ElementsAre(INT32_MIN, INT32_MAX));
    ASSERT_EQ(read->floatValues().size(), reals.size());
    for (size_t i = 0; i < reals.size(); ++i) {
        // Compares bits because == treats 0.0 and -0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(read->floatValues()[i]), std::bit_cast<uint32_t>(reals[i])) << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(read->GetFloatArray("Reals")->values[i]),
                  std::bit_cast<uint32_t>(reals[i]));
    }
    EXPECT_EQ(read->GetString("Quoted"), values.GetString("Quoted"));
    // Asks for presence, since GetString returns an empty text for an absent name as well. The
    // same goes for the empty list NoFlags further down.
    EXPECT_TRUE(read->HasString("Empty"));
    EXPECT_THAT(read->GetBoolArray("Flags")->values, ElementsAre(false, true));
    EXPECT_TRUE(read->HasBoolArray("NoFlags"));
    EXPECT_THAT(read->GetIntArray("Ints")->values, ElementsAre(INT32_MIN, 0, INT32_MAX));
    EXPECT_THAT(read->GetStringArray("Texts")->values, ElementsAre("", ",", "saving.slot1.coins"));
}

// Stored texts come from files a player can edit. Each case: the text, and either the fragment of
// the refusal or (refused empty) the number of warnings on a text that still loads, with the
// fragment of the first.
struct StoredText {
    const char* name;
    std::string text;
    const char* refusal;  // empty: the text loads
    // The exact number expected, so an extra warning fails the case too. It is not looked at when
    // the text is refused.
    size_t warnings;
    const char* warning;
};

class StoredTextTest : public SaveChunkTest, public ::testing::WithParamInterface<StoredText> {};

TEST_P(StoredTextTest, ReadsOnlyTextsOfTheRecordLayout) {
    const StoredText& c = GetParam();
    std::string error;
    std::vector<std::string> warnings;
    std::optional<Values> read = Values::FromJson(c.text, error, warnings);
    // A non-empty fragment marks a refusal. The result must then hold no record at all, not a
    // partly filled one, and the error must name the cause.
    if (*c.refusal) {
        EXPECT_FALSE(read);
        EXPECT_THAT(error, HasSubstr(c.refusal));
        return;
    }
    ASSERT_TRUE(read) << error;
    // Has to stop the test on a mismatch, because warnings[0] is read next and exists only if the
    // count is right.
    ASSERT_EQ(warnings.size(), c.warnings) << ::testing::PrintToString(warnings);
    if (c.warnings > 0) {
        EXPECT_THAT(warnings[0], HasSubstr(c.warning));
    }
}

using veyran::testing::ChunkText;
using veyran::testing::WithoutMember;
using veyran::testing::WithRepeatedMember;

// Counts the warnings that do not contain the fragment. Tests with short texts leave out most of
// the sixteen members and get a warning for each, so they filter those out and count only what
// they are about.
size_t WarningsBut(const std::vector<std::string>& warnings, std::string_view fragment) {
    return static_cast<size_t>(
        std::count_if(warnings.begin(), warnings.end(),
                      [fragment](const std::string& w) { return w.find(fragment) == std::string::npos; }));
}

// Replaces the first occurrence only. If the fragment isn't found the text comes back unchanged,
// so `from` must match the spelling in kEmptyRecord exactly, or the case runs on the unaltered
// record.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A complete text with the single pair Coins and 30. It is built during static initialisation,
// before a fixture has started a runtime, so filling and writing a record must not depend on one.
const std::string kCoins = ChunkText([](Values& v) { v.SetInt("Coins", 30); });

// The first ten texts are refused: broken JSON, a wrong outer type, or an element of the wrong
// type, such as 2147483648, one more than the largest 32-bit integer. The other eight load. Flaws
// in members or pairing cost only a warning: {} gives sixteen, one per member, and two names
// against one value leave one pair. Apart from {}, the loading cases start from a complete record,
// so the altered member alone accounts for the warning.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTextTest,
    ::testing::Values(
        StoredText{"Empty", "", "empty", 0, ""}, StoredText{"NotJson", "{\"intIDs\":[", "parse", 0, ""},
        StoredText{"NotAnObject", "[1,2]", "not a JSON object", 0, ""},
        StoredText{"DeepArrays", std::string(100000, '[') + std::string(100000, ']'), "not a JSON object", 0,
                   ""},
        StoredText{"TextForInteger", R"({"intIDs":["a"],"intValues":["7"]})", "intValues", 0, ""},
        StoredText{"IntegerOutOfRange", R"({"intIDs":["a"],"intValues":[2147483648]})", "out of range", 0,
                   ""},
        StoredText{"FractionForInteger", R"({"intIDs":["a"],"intValues":[1.5]})", "whole number", 0, ""},
        StoredText{"NullReal", R"({"floatIDs":["a"],"floatValues":[null]})", "floatValues", 0, ""},
        StoredText{"BareListElement", R"({"intArrayIDs":["a"],"intArrayValues":[[1]]})", "intArrayValues", 0,
                   ""},
        StoredText{"ArrayMemberNotArray", R"({"boolIDs":"On"})", "boolIDs", 0, ""},
        StoredText{"Sound", kCoins, "", 0, ""},
        StoredText{"BareObject", "{}", "", 16, "\"boolIDs\" is missing; it reads as empty"},
        StoredText{"MissingMember", WithoutMember(kCoins, "stringIDs"), "", 1,
                   "\"stringIDs\" is missing; it reads as empty"},
        StoredText{"RepeatedMember", WithRepeatedMember(kCoins, "intValues", "[-500]"), "", 1,
                   "\"intValues\" occurs more than once; its first value is kept"},
        StoredText{"UnknownMember", WithRepeatedMember(kCoins, "version", "2"), "", 1,
                   "\"version\" is no member of a chunk; it is ignored"},
        StoredText{"MoreNamesThanValues",
                   Replaced(Replaced(kEmptyRecord, R"("intIDs":[])", R"("intIDs":["a","b"])"),
                            R"("intValues":[])", R"("intValues":[1])"),
                   "", 1, "\"intIDs\" holds 2 names, but \"intValues\" 1 values; only the first 1 pairs"},
        StoredText{"MoreValuesThanNames",
                   Replaced(kEmptyRecord, R"("stringValues":[])", R"("stringValues":["x"])"), "", 1,
                   "only the first 0 pairs"},
        StoredText{"RepeatedName",
                   Replaced(Replaced(kEmptyRecord, R"("boolIDs":[])", R"("boolIDs":["a","a"])"),
                            R"("boolValues":[])", R"("boolValues":[true,false])"),
                   "", 1, "\"a\" occurs more than once in \"boolIDs\"; the first is kept"}),
    veyran::testing::CaseName());

// The text holds intValues twice, [30] and then [-500] at the end. The table above checks only the
// warning for this; here the value itself shows that the first one wins.
TEST_F(SaveChunkTest, ARepeatedMemberKeepsItsFirstValue) {
    std::string error;
    std::vector<std::string> warnings;
    const std::optional<Values> read =
        Values::FromJson(WithRepeatedMember(kCoins, "intValues", "[-500]"), error, warnings);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->GetInt("Coins"), 30);
}

TEST_F(SaveChunkTest, UnsoundPairsAreCutToTheShorterArrayAndRepeatedNamesKeepTheFirst) {
    std::string error;
    std::vector<std::string> warnings;
    // Three flaws in one text. Integers: three names against two values, so c is dropped.
    // Booleans: the second x goes together with its false, leaving x true and y false. Integer
    // lists: one name against two values, so the second list goes.
    std::optional<Values> read = Values::FromJson(
        R"({"intIDs":["a","b","c"],"intValues":[1,2],"boolIDs":["x","y","x"],"boolValues":[true,false,false],)"
        R"("intArrayIDs":["l"],"intArrayValues":[{"values":[1]},{"values":[2]}]})",
        error, warnings);
    ASSERT_TRUE(read) << error;
    EXPECT_THAT(read->intIDs(), ElementsAre("a", "b"));
    // With its pair cut, c is simply absent and reads as the neutral 0.
    EXPECT_EQ(read->GetInt("c"), 0);
    EXPECT_THAT(read->boolIDs(), ElementsAre("x", "y"));
    EXPECT_TRUE(read->GetBool("x"));
    EXPECT_THAT(read->intArrayValues(), ::testing::SizeIs(1));
    // One warning for each of the three flaws. The ten members left out of the text are warned
    // about too and are filtered out here.
    EXPECT_EQ(WarningsBut(warnings, "is missing"), 3u);
}

// Dropping a repeat moves the later names down; a name repeated after that must still be caught.
TEST_F(SaveChunkTest, ANameRepeatedAfterADroppedRepeatIsDroppedToo) {
    std::string error;
    std::vector<std::string> warnings;
    // The names c b c d d e carry the values 1 to 6. Dropping the second c moves the first d from
    // index 3 to index 2; a check that still relied on the old index would let the second d
    // through. The pairs left are c 1, b 2, d 4 and e 6.
    std::optional<Values> read = Values::FromJson(
        R"({"floatIDs":["c","b","c","d","d","e"],"floatValues":[1,2,3,4,5,6]})", error, warnings);
    ASSERT_TRUE(read) << error;
    EXPECT_THAT(read->floatIDs(), ElementsAre("c", "b", "d", "e"));
    EXPECT_THAT(read->floatValues(), ElementsAre(1, 2, 4, 6));
    EXPECT_EQ(WarningsBut(warnings, "is missing"), 2u);
}

// ---- Broadcasts and the back end -----------------------------------------------------------------

using veyran::testing::ChunkOwner;

class SaveChunkBroadcastTest : public veyran::testing::SaveSystemTest {
protected:
    void SetUp() override {
        // The order matters: the base creates the data folder, the save system then starts on it
        // and activates its slot, and only then are the owners made. Tests can therefore send
        // requests at once without stepping a frame.
        SaveSystemTest::SetUp();
        StartAndActivate();
        coins = std::make_unique<ChunkOwner>("coins");
        options = std::make_unique<ChunkOwner>("options");
        // The amounts differ so that text or values reaching the wrong owner would show.
        coins->coins = 12;
        options->coins = 4;
    }

    // Held by pointer so that they can be created after the start-up above, and so that a test can
    // destroy one while the system is still running.
    std::unique_ptr<ChunkOwner> coins;
    std::unique_ptr<ChunkOwner> options;
};

TEST_F(SaveChunkBroadcastTest, SaveRequestNamingOneChunkSavesOnlyItAndAnEmptyOneSavesEvery) {
    Saving::saveEvent().Invoke("saving.slot1.coins");
    EXPECT_EQ(coins->saves, 1);
    EXPECT_EQ(options->saves, 0);
    // The stored text equals the chunk's present text, including the Coins value the owner sets in
    // its save listener. The save event must therefore come before the text is written; otherwise
    // the store would lag one save behind.
    EXPECT_EQ(PlayerPrefs::GetString("saving.slot1.coins"), coins->chunk.Serialize());
    EXPECT_FALSE(PlayerPrefs::HasKey("saving.slot1.options"));

    // Keys must match whole. Neither a longer key that begins with the chunk's own nor the same
    // chunk name under another slot may trigger a save, so the count stays at 1.
    Saving::saveEvent().Invoke("saving.slot1.coinsX");
    Saving::saveEvent().Invoke("saving.slot2.coins");
    EXPECT_EQ(coins->saves, 1);

    Saving::saveEvent().Invoke("");
    EXPECT_EQ(coins->saves, 2);
    EXPECT_EQ(options->saves, 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("saving.slot1.options"));
}

TEST_F(SaveChunkBroadcastTest, LoadRequestRestoresOnlyTheNamedChunkFromItsOwnText) {
    Saving::saveEvent().Invoke("");
    // Clears the owners after saving, so a 12 or 4 seen later can only have come back through a
    // load event.
    coins->coins = 0;
    options->coins = 0;
    Saving::loadEvent().Invoke("saving.slot1.coins");
    EXPECT_EQ(coins->loads, 1);
    EXPECT_EQ(coins->coins, 12);
    EXPECT_EQ(options->loads, 0);
    EXPECT_EQ(options->coins, 0);

    Saving::loadEvent().Invoke("");
    EXPECT_EQ(options->loads, 1);
    EXPECT_EQ(options->coins, 4);
}

TEST_F(SaveChunkBroadcastTest, LoadWithNothingStoredLeavesTheOwnerUntouchedAndTellsIt) {
    // A marker that differs from the owner's 12 and from the neutral 0. Had the load event been
    // raised, the owner would have copied 99; had the record been cleared, the chunk would read 0.
    coins->chunk.savableValues().SetInt("Coins", 99);
    Saving::loadEvent().Invoke("saving.slot1.coins");
    EXPECT_EQ(coins->loads, 0);
    EXPECT_THAT(coins->failures, ElementsAre(SaveChunk::LoadFailure::NothingStored));
    EXPECT_EQ(coins->coins, 12);
    EXPECT_EQ(coins->chunk.savableValues().GetInt("Coins"), 99);
    EXPECT_TRUE(options->failures.empty());

    Saving::loadEvent().Invoke("saving.slot1.coins");  // and again: each read ends in one of the two
    EXPECT_EQ(coins->failures.size(), 2u);
}

// Each case pairs a stored text with the level its failure is logged at: an empty text is a
// warning, any other unreadable text here an error.
class UnreadableChunkTextTest : public SaveChunkBroadcastTest,
                                public ::testing::WithParamInterface<std::pair<std::string, LogLevel>> {};

TEST_P(UnreadableChunkTextTest, LeavesValuesAndOwnerUntouchedRaisesNoLoadAndIsLogged) {
    const auto [text, level] = GetParam();
    coins->chunk.savableValues().SetInt("Coins", 99);
    // Puts the text straight into the store, past the chunk, so the load meets content the chunk
    // did not write.
    PlayerPrefs::SetString("saving.slot1.coins", text);
    Saving::LoadChunk(coins->chunk);
    EXPECT_EQ(coins->loads, 0);
    EXPECT_THAT(coins->failures, ElementsAre(SaveChunk::LoadFailure::Unparsable));
    EXPECT_EQ(coins->coins, 12);
    EXPECT_EQ(coins->chunk.savableValues().GetInt("Coins"), 99);
    EXPECT_EQ(log.Count(level, "SaveChunk \"saving.slot1.coins\": the stored text"), 1);
    EXPECT_TRUE(log.Contains(level, "keeps its current values and its owner is told its load failed"));
}

// The last text is well-formed JSON with the right members but a boolean where an integer belongs.
// It must fail just like broken JSON, without touching the values.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableChunkTextTest,
                         ::testing::Values(std::pair{"", LogLevel::Warning}, std::pair{"{", LogLevel::Error},
                                           std::pair{"[]", LogLevel::Error},
                                           std::pair{R"({"intIDs":["Coins"],"intValues":[true]})",
                                                     LogLevel::Error}));

TEST_F(SaveChunkBroadcastTest, AStoredTextFollowedByANulAndJunkIsRefused) {
    Saving::saveEvent().Invoke("saving.slot1.coins");
    coins->chunk.savableValues().SetInt("Coins", 99);
    // The length 5 is needed, since a literal taken as a C string would end at its leading NUL and
    // append nothing. What comes before the NUL is a sound record with Coins 12, so a reader that
    // stopped there would load it and replace the 99.
    PlayerPrefs::SetString("saving.slot1.coins",
                           PlayerPrefs::GetString("saving.slot1.coins") + std::string("\0junk", 5));
    Saving::LoadChunk(coins->chunk);
    EXPECT_EQ(coins->loads, 0);
    EXPECT_THAT(coins->failures, ElementsAre(SaveChunk::LoadFailure::Unparsable));
    EXPECT_EQ(coins->chunk.savableValues().GetInt("Coins"), 99);
    EXPECT_EQ(log.Count(LogLevel::Error, "the stored text can't be read (the text holds a NUL byte"), 1);
}

// The files a launch may find under a chunk's key. Whatever the file, the read the owner asks for
// ends in exactly one of the chunk's two events: an owner waiting on its stored state always hears.
struct FoundFile {
    const char* name;
    std::optional<std::string> text;  // none: no file; "\x7Funreadable": a file the store cannot read
    std::optional<SaveChunk::LoadFailure> failure;  // none: it loads
};

class FoundFileTest : public veyran::testing::SaveSystemTest,
                      public ::testing::WithParamInterface<FoundFile> {};

TEST_P(FoundFileTest, EveryReadOfAChunkEndsInItsLoadOrItsLoadFailedEvent) {
    const FoundFile& c = GetParam();
    // An optional without a value equals no string, so the None case passes both branches and
    // writes no file. An empty string does hold a value and gives a file of zero length, which is
    // a different case. Files must be in place before the start below, because the store reads
    // them then.
    if (c.text == "\x7Funreadable")
        WriteUnreadableSaveFile("saving.slot1.sessions");
    else if (c.text)
        WriteSaveFile("saving.slot1.sessions", *c.text);
    StartSaveSystem();
    ChunkOwner owner("sessions");
    Saving::AddSaveChunk(owner.chunk);
    // Asked for before the slot is active, as an owner might do during start-up. The request must
    // survive until the next frame and then be answered.
    Saving::LoadChunk(owner.chunk);  // queued until the slot is active
    StepFrames(1);
    ASSERT_NE(Saving::activeSlot(), nullptr);
    // The sum rules out both silence and a double answer. A successful load and a reported failure
    // exclude each other.
    EXPECT_EQ(owner.loads + static_cast<int>(owner.failures.size()), 1);
    if (c.failure) {
        EXPECT_THAT(owner.failures, ElementsAre(*c.failure));
    } else {
        EXPECT_EQ(owner.loads, 1);
    }
}

// Covers no file, sound files, damaged content and a file the store can't read, each with its own
// outcome. A bare {} loads, since missing members read as empty, while a zero-length file is
// unparsable and not the same as nothing stored.
INSTANTIATE_TEST_SUITE_P(
    Files, FoundFileTest,
    ::testing::Values(FoundFile{"None", std::nullopt, SaveChunk::LoadFailure::NothingStored},
                      FoundFile{"Sound", std::string(kEmptyRecord), std::nullopt},
                      FoundFile{"BareObject", std::string("{}"), std::nullopt},
                      FoundFile{"Empty", std::string(), SaveChunk::LoadFailure::Unparsable},
                      FoundFile{"NulAndJunk", std::string(kEmptyRecord) + std::string("\0\x01junk\xFF", 7),
                                SaveChunk::LoadFailure::Unparsable},
                      FoundFile{"Junk", std::string("\x89PNG\r\n\x1A\n"), SaveChunk::LoadFailure::Unparsable},
                      FoundFile{"DeepArrays", std::string(200000, '[') + std::string(200000, ']'),
                                SaveChunk::LoadFailure::Unparsable},
                      FoundFile{"DeepObjects",
                                [] {
                                    // Builds well-formed JSON nested 50000 deep; with two levels
                                    // it would be {"intIDs":{"intIDs":[]}}. Since the outermost
                                    // value is an object, a check of the outer type alone doesn't
                                    // refuse it, unlike the nested arrays, and the depth itself
                                    // has to be survived.
                                    std::string text;
                                    for (int i = 0; i < 50000; ++i) text += "{\"intIDs\":";
                                    return text + "[]" + std::string(50000, '}');
                                }(),
                                SaveChunk::LoadFailure::Unparsable},
                      FoundFile{"Unreadable", std::string("\x7Funreadable"),
                                SaveChunk::LoadFailure::Unreadable}),
    veyran::testing::CaseName());

// A chunk whose values could not be written: the JSON layer hands back empty text.
class UnwritableChunk : public SaveChunk {
public:
    using SaveChunk::SaveChunk;
    // An empty text stands for failure, because even a chunk without entries writes its sixteen
    // members.
    std::string Serialize() override { return {}; }
};

TEST_F(SaveChunkBroadcastTest, AChunkThatCannotBeWrittenKeepsItsStoredText) {
    Saving::saveEvent().Invoke("saving.slot1.coins");
    const std::string stored = SaveFiles()["saving.slot1.coins.sav"];
    ASSERT_FALSE(stored.empty());
    // The owner's chunk must go first. It has the same key as the one made next and would answer
    // the same request with a good text, hiding what the unwritable chunk does.
    coins.reset();
    UnwritableChunk unwritable("coins");
    Saving::saveEvent().Invoke("saving.slot1.coins");
    // The file must be left alone rather than overwritten with the empty text, which a later load
    // would refuse as unparsable, losing the last good save.
    EXPECT_EQ(SaveFiles()["saving.slot1.coins.sav"], stored);
    EXPECT_EQ(log.Count(LogLevel::Error, "not saved, its values could not be written"), 1);
}

TEST_F(SaveChunkBroadcastTest, AnnouncedTextOfAnotherChunkIsIgnored) {
    // The back end announces every loaded text to all listeners together with its key, so each
    // chunk has to pick out its own. The text sets Coins to 5, which moves the options owner from
    // 4 to 5 and leaves the coins owner alone.
    backEnd().dataLoadedEvent().Invoke("saving.slot1.options", R"({"intIDs":["Coins"],"intValues":[5]})");
    EXPECT_EQ(coins->loads, 0);
    EXPECT_EQ(options->loads, 1);
    EXPECT_EQ(options->coins, 5);
}

TEST_F(SaveChunkBroadcastTest, DisposedChunkHearsNoBroadcastNorLoadedText) {
    // After this, both ways in are tried: a save request meant for every chunk, and a sound text
    // announced under this chunk's own key. Either would raise an event on a live chunk, so zero
    // counts show that disposal cut both connections.
    coins->chunk.Dispose();
    Saving::saveEvent().Invoke("");
    backEnd().dataLoadedEvent().Invoke("saving.slot1.coins", kEmptyRecord);
    EXPECT_EQ(coins->saves, 0);
    EXPECT_EQ(coins->loads, 0);
    EXPECT_TRUE(coins->chunk.disposed());
}

}  // namespace
