/*
 * Drives the serialiser with small records, turning them into text with ToJson and back with
 * FromJson, then comparing the exact text, the members or the raw bits of a float. A record takes
 * part through a static JsonFields template that hands names and members to a visitor, and the
 * order of those calls becomes the order in the text. FromJson returns a bool and can also fill an
 * error message and a ReadNotes, both passed as optional pointers. Some tests check that a failed
 * read leaves the caller's record untouched, others that odd input such as a null list or a NaN is
 * still written as readable JSON.
 */
#include "engine/storage/json_serializer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

using engine::JsonSerializer;

// A record shaped like a save chunk's values: names first, then values, lists held by pointer.
struct Values {
    struct FloatList {
        std::vector<float> values;
        // Self is a template parameter, so one member list accepts a const record as well as one
        // that is to be filled; Fields is the visitor that receives each name and member.
        template <class Self, class Fields>
        static void JsonFields(Self& self, Fields& fields) {
            fields("values", self.values);
        }
    };
    // std::vector<bool> packs its elements and hands out proxy objects instead of bool references,
    // so this list needs handling that a vector of floats does not.
    struct BoolList {
        std::vector<bool> values;
        template <class Self, class Fields>
        static void JsonFields(Self& self, Fields& fields) {
            fields("values", self.values);
        }
    };
    // Nothing ties the length of a list of IDs to that of its values: the round-trip test fills
    // three stringIDs and no stringValues.
    std::vector<std::string> intIDs, stringIDs, boolArrayIDs, floatArrayIDs;
    std::vector<int32_t> intValues;
    std::vector<std::string> stringValues;
    std::vector<std::shared_ptr<BoolList>> boolArrayValues;
    std::vector<std::shared_ptr<FloatList>> floatArrayValues;

    template <class Self, class Fields>
    static void JsonFields(Self& self, Fields& fields) {
        // These calls fix the member order of the text. The first test compares whole strings, so
        // moving a line here changes its expected text too.
        fields("intIDs", self.intIDs);
        fields("stringIDs", self.stringIDs);
        fields("boolArrayIDs", self.boolArrayIDs);
        fields("floatArrayIDs", self.floatArrayIDs);
        fields("intValues", self.intValues);
        fields("stringValues", self.stringValues);
        fields("boolArrayValues", self.boolArrayValues);
        fields("floatArrayValues", self.floatArrayValues);
    }
};

// One member of each scalar kind. The defaults 7 and "default" differ from zero and empty, so a
// test can tell a member that kept its default from one that was merely cleared.
struct Scalars {
    bool flag = false;
    int32_t count = 7;
    // Narrower than int, which lets the tests probe its limits: 255 is read, while 256 and -1 must
    // fail instead of wrapping.
    uint8_t small = 0;
    float ratio = 0;
    double precise = 0;
    std::string name = "default";

    template <class Self, class Fields>
    static void JsonFields(Self& self, Fields& fields) {
        fields("flag", self.flag);
        fields("count", self.count);
        fields("small", self.small);
        fields("ratio", self.ratio);
        fields("precise", self.precise);
        fields("name", self.name);
    }
};

// With a single float the text is just {"value":, the number and }, so a test can check the
// number's form by plain concatenation.
struct FloatHolder {
    float value = 0;
    template <class Self, class Fields>
    static void JsonFields(Self& self, Fields& fields) {
        fields("value", self.value);
    }
};

TEST(JsonSerializerTest, WritesCompactTextWithMembersInTheirListedOrder) {
    Values record;
    record.intIDs = {"CurrentAlien"};
    record.stringIDs = {"LeftFavorite"};
    record.boolArrayIDs = {"AliensUnlocked"};
    record.floatArrayIDs = {"Position"};
    record.intValues = {3};
    record.stringValues = {"Cinderjaw"};
    // The outer braces build the BoolList and the inner ones its vector.
    record.boolArrayValues = {std::make_shared<Values::BoolList>(Values::BoolList{{true, true, false}})};
    record.floatArrayValues = {
        std::make_shared<Values::FloatList>(Values::FloatList{{12.5f, 3.0f, -40.25f}})};

    // Comparing the whole string also pins the absence of white space and the ".0" on 3.0, which
    // keeps a whole float distinct from an integer such as the 3 in intValues.
    EXPECT_EQ(
        JsonSerializer::ToJson(record),
        R"({"intIDs":["CurrentAlien"],"stringIDs":["LeftFavorite"],"boolArrayIDs":["AliensUnlocked"],)"
        R"("floatArrayIDs":["Position"],"intValues":[3],"stringValues":["Cinderjaw"],)"
        R"("boolArrayValues":[{"values":[true,true,false]}],"floatArrayValues":[{"values":[12.5,3.0,-40.25]}]})");
    // An empty list is written as [] and its member is not left out.
    EXPECT_EQ(JsonSerializer::ToJson(Values{}),
              R"({"intIDs":[],"stringIDs":[],"boolArrayIDs":[],"floatArrayIDs":[],"intValues":[],)"
              R"("stringValues":[],"boolArrayValues":[],"floatArrayValues":[]})");
}

TEST(JsonSerializerTest, ARecordReadsBackEqualToTheOneWritten) {
    Values record;
    // Covers the two characters JSON must escape, the quote and the backslash, and two-byte UTF-8
    // sequences.
    record.stringIDs = {"a", "quote\"and\\slash", "\xC3\xA9t\xC3\xA9"};
    record.intValues = {std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max()};
    // The first list is empty but not null. In the second, -1e-38f is smaller in magnitude than
    // the least normal float, about 1.18e-38, so a subnormal takes the trip as well.
    record.floatArrayValues = {std::make_shared<Values::FloatList>(),
                               std::make_shared<Values::FloatList>(Values::FloatList{{0.1f, -1e-38f}})};
    Values read;
    std::string error;
    ASSERT_TRUE(JsonSerializer::FromJson(JsonSerializer::ToJson(record), read, &error)) << error;
    EXPECT_EQ(read.stringIDs, record.stringIDs);
    EXPECT_EQ(read.intValues, record.intValues);
    // Stops the test here on a wrong size, because the next lines index into the list.
    ASSERT_EQ(read.floatArrayValues.size(), 2u);
    EXPECT_TRUE(read.floatArrayValues[0]->values.empty());
    // Compares the vectors pointed to; the read record holds lists of its own, so the pointers
    // themselves would differ.
    EXPECT_EQ(read.floatArrayValues[1]->values, record.floatArrayValues[1]->values);
    // Writing the read record again also covers the members that are not compared one by one
    // above.
    EXPECT_EQ(JsonSerializer::ToJson(read), JsonSerializer::ToJson(record));
}

struct FloatText {
    float value;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints the expected text as the parameter
// instead of a dump of its bytes.
void PrintTo(const FloatText& c, std::ostream* os) {
    *os << c.text;
}

class JsonFloatFormatTest : public ::testing::TestWithParam<FloatText> {};

// Stored files depend on this form: the shortest decimal of the float, whole values with ".0".
TEST_P(JsonFloatFormatTest, IsTheShortestDecimalThatReadsBackAsTheSameFloat) {
    FloatHolder holder{GetParam().value};
    EXPECT_EQ(JsonSerializer::ToJson(holder), std::string(R"({"value":)") + GetParam().text + "}");
}

// The pairs include the awkward forms: -0.0 keeps its sign, 16777216 (2^24) is written in full
// without an exponent, and 1.0e-45f is really the smallest subnormal, about 1.4e-45, for which the
// single digit 1 is already enough to read back.
INSTANTIATE_TEST_SUITE_P(Values, JsonFloatFormatTest,
                         ::testing::Values(FloatText{12.5f, "12.5"}, FloatText{3.0f, "3.0"},
                                           FloatText{-40.25f, "-40.25"}, FloatText{0.1f, "0.1"},
                                           FloatText{0.0f, "0.0"}, FloatText{-0.0f, "-0.0"},
                                           FloatText{16777216.0f, "16777216.0"}, FloatText{1.0e-45f, "1e-45"},
                                           FloatText{3.4028235e38f, "3.4028235e+38"},
                                           FloatText{123456.79f, "123456.79"}));

TEST(JsonSerializerTest, EveryFloatReadsBackBitForBit) {
    // The fixed seed repeats the same sequence on each run, so a failing value can be reproduced.
    std::mt19937 random(12345);
    // Default-constructed, it spans the whole range of uint32_t, so signs, exponents and
    // subnormals all come up.
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 200000; ++i) {
        const float value = std::bit_cast<float>(bits(random));
        // Bit patterns with every exponent bit set are infinities or NaNs, which JSON has no
        // number for; they have a test of their own below.
        if (!std::isfinite(value)) continue;
        FloatHolder read;
        ASSERT_TRUE(JsonSerializer::FromJson(JsonSerializer::ToJson(FloatHolder{value}), read));
        // The bits are compared because == would accept 0.0 for -0.0.
        ASSERT_EQ(std::bit_cast<uint32_t>(read.value), std::bit_cast<uint32_t>(value)) << value;
    }
}

// The parameter is the bit pattern, so the tested float does not itself depend on a decimal
// conversion.
class JsonFloatEdgeTest : public ::testing::TestWithParam<uint32_t> {};

// The floats where reading the written number as a double and narrowing it would round twice
// (its double lies exactly halfway between two floats), the subnormals and the ends of the range.
TEST_P(JsonFloatEdgeTest, ReadsBackBitForBit) {
    const float value = std::bit_cast<float>(GetParam());
    FloatHolder read;
    ASSERT_TRUE(JsonSerializer::FromJson(JsonSerializer::ToJson(FloatHolder{value}), read));
    EXPECT_EQ(std::bit_cast<uint32_t>(read.value), GetParam()) << JsonSerializer::ToJson(FloatHolder{value});
}

// A leading 8 or 9 marks a set sign bit: 0x95ae43fd is the negative of 0x15ae43fd. Around 2^24 the
// spacing of floats changes from 1 to 2, which is why 0x4b7fffff is 16777215 but 0x4b800001 is
// 16777218.
INSTANTIATE_TEST_SUITE_P(Bits, JsonFloatEdgeTest,
                         ::testing::Values(0x15ae43fdu, 0x95ae43fdu,  // 7.038531e-26, halfway at double width
                                           0x15ae43feu, 0x15ae43fcu,  // its neighbours
                                           0x00000001u, 0x80000001u,  // the smallest subnormals
                                           0x007fffffu, 0x00400000u,  // the largest subnormal, a middle one
                                           0x00800000u, 0x7f7fffffu,  // the smallest normal, the largest
                                           0xff7fffffu, 0x3f7fffffu,  // the lowest, just under 1
                                           0x3f800001u, 0x4b7fffffu,  // just over 1, 2^24 - 1
                                           0x4b800001u, 0x33800001u));  // 2^24 + 2, just over 2^-24

TEST(JsonSerializerTest, AHandWrittenRealReadsAsTheFloatNearestToIt) {
    // Texts no float writes: the nearest float, as narrowing gives it.
    FloatHolder read;
    // These are the digits of 0.1f widened to a double, more than the nine a float ever needs, and
    // they must still land on 0.1f.
    ASSERT_TRUE(JsonSerializer::FromJson(R"({"value":0.10000000149011612})", read));
    EXPECT_EQ(read.value, 0.1f);
    // Subnormals lie about 1.4e-45 apart, so 2.5e-45 is some 1.78 steps from zero and rounds to
    // the second one, bit pattern 2.
    ASSERT_TRUE(JsonSerializer::FromJson(R"({"value":2.5e-45})", read));
    EXPECT_EQ(std::bit_cast<uint32_t>(read.value), 0x00000002u);
}

// The largest float's shortest text lies just past it as a double; it must still read back.
TEST(JsonSerializerTest, TheFloatRangeEndsReadBack) {
    // The text 3.4028235e+38 is slightly above the exact maximum of about 3.40282347e+38, so a
    // plain check of the double against the limit would refuse it. Values truly out of range, such
    // as 1e39, must still fail.
    for (const float end : {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()}) {
        FloatHolder read;
        ASSERT_TRUE(JsonSerializer::FromJson(JsonSerializer::ToJson(FloatHolder{end}), read));
        EXPECT_EQ(read.value, end);
    }
}

TEST(JsonSerializerTest, ReadingFillsPresentMembersKeepsDefaultsAndIgnoresUnknownOnes) {
    Scalars read;
    read.name = "caller's";
    // The integer 2 is accepted for a float member, an unknown member may hold any nested value,
    // and the members may come in an order other than the listed one.
    ASSERT_TRUE(JsonSerializer::FromJson(R"({"ratio":2,"flag":true,"extra":{"x":[1]},"small":255})", read));
    EXPECT_TRUE(read.flag);
    EXPECT_EQ(read.count, 7);  // the fresh record's default
    EXPECT_EQ(read.small, 255);
    EXPECT_EQ(read.ratio, 2.0f);
    EXPECT_EQ(read.name, "default");  // a fresh record, not the caller's
}

class JsonBadTextTest : public ::testing::TestWithParam<const char*> {};

// Count and name are set to values other than their defaults, so both a half-finished read and a
// reset to a fresh record would show.
TEST_P(JsonBadTextTest, FailsWithAMessageAndLeavesTheRecordAsItWas) {
    Scalars record;
    record.count = 42;
    record.name = "kept";
    std::string error;
    EXPECT_FALSE(JsonSerializer::FromJson(GetParam(), record, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(record.count, 42);
    EXPECT_EQ(record.name, "kept");
}

// First come texts that are not a complete JSON object, then members of the wrong kind or range.
// 2147483648 is one past the int32_t maximum, 1e39 and -3.5e38 lie beyond the float range, a null
// does not count as an absent member, and the byte FF never occurs in valid UTF-8.
INSTANTIATE_TEST_SUITE_P(Texts, JsonBadTextTest,
                         ::testing::Values("", "not json", "[1,2]", "\"text\"", R"({"count":1)",
                                           R"({"count":"3"})", R"({"count":1.5})", R"({"count":2147483648})",
                                           R"({"small":256})", R"({"small":-1})", R"({"count":null})",
                                           R"({"flag":1})", R"({"name":7})", R"({"ratio":"x"})",
                                           R"({"ratio":1e39})", R"({"ratio":-3.5e38})",
                                           "{\"name\":\"\xFF\"}"));

// Takes std::string and not const char*, since some of these texts contain NUL bytes.
class JsonTrailingTextTest : public ::testing::TestWithParam<std::string> {};

// The whole text must be the one value: a stored text with anything after it is not what was saved.
TEST_P(JsonTrailingTextTest, FailsTheRead) {
    Scalars record;
    record.count = 42;
    std::string error;
    EXPECT_FALSE(JsonSerializer::FromJson(GetParam(), record, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(record.count, 42);
}

// The explicit lengths keep the NULs: {"count":1} has 11 characters, so 12 takes in one NUL and 16
// the word after it too. Without a length the string would end at the first NUL, leaving valid
// JSON in the first two cases and nothing in the third.
INSTANTIATE_TEST_SUITE_P(Texts, JsonTrailingTextTest,
                         ::testing::Values(std::string("{\"count\":1}\0junk", 16),
                                           std::string("{\"count\":1}\0", 12),
                                           std::string("\0{\"count\":1}", 12), std::string("{\"count\":1} x"),
                                           std::string("{\"count\":1}{}")));

TEST(JsonSerializerTest, WhiteSpaceAroundTheValueAndAnEscapedNulAreFine) {
    Scalars read;
    // The doubled backslash puts the six-character JSON escape into the text, not a raw NUL, which
    // the reader would refuse.
    ASSERT_TRUE(JsonSerializer::FromJson(" \n{\"name\":\"a\\u0000b\"}\r\n\t ", read));
    EXPECT_EQ(read.name, std::string("a\0b", 3));
    EXPECT_EQ(JsonSerializer::ToJson(read).find('\0'), std::string::npos);  // written escaped again
}

TEST(JsonSerializerTest, AnArrayOfTheWrongKindFailsTheWholeRecord) {
    Values record;
    record.intValues = {1};
    std::string error;
    // intIDs is valid and comes first, yet it must not reach the record when the second element of
    // intValues turns out to be a string.
    EXPECT_FALSE(JsonSerializer::FromJson(R"({"intIDs":["a"],"intValues":[1,"2"]})", record, &error));
    // The message names the member at fault.
    EXPECT_NE(error.find("intValues"), std::string::npos);
    EXPECT_TRUE(record.intIDs.empty());
    // A null is refused as a list element, and so is an object where the list's own values should
    // be an array.
    EXPECT_FALSE(JsonSerializer::FromJson(R"({"floatArrayValues":[null]})", record));
    EXPECT_FALSE(JsonSerializer::FromJson(R"({"floatArrayValues":[{"values":{}}]})", record));
    EXPECT_EQ(record.intValues, std::vector<int32_t>{1});
}

TEST(JsonSerializerTest, ANullListIsWrittenAsAnEmptyOne) {
    Values record;
    // Since reading refuses null elements, writing null here would give a text that FromJson could
    // not take back. The null pointer therefore returns as an empty list and not as null.
    record.floatArrayValues = {nullptr};
    const std::string text = JsonSerializer::ToJson(record);
    EXPECT_NE(text.find(R"("floatArrayValues":[{"values":[]}])"), std::string::npos);
    Values read;
    ASSERT_TRUE(JsonSerializer::FromJson(text, read));
    ASSERT_EQ(read.floatArrayValues.size(), 1u);
    ASSERT_NE(read.floatArrayValues[0], nullptr);
}

TEST(JsonSerializerTest, NumbersJsonCannotHoldAreWrittenAsZeroWithAWarning) {
    // Must exist before ToJson runs, so that the warnings are there to be counted.
    engine::LogCapture log;
    Scalars record;
    record.ratio = std::numeric_limits<float>::quiet_NaN();
    record.precise = -std::numeric_limits<double>::infinity();
    const std::string text = JsonSerializer::ToJson(record);
    // Both members fit in one search because ratio and precise are listed next to each other.
    EXPECT_NE(text.find(R"("ratio":0.0,"precise":0.0)"), std::string::npos) << text;
    // One warning for each replaced number, the NaN and the infinity.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not finite"), 2);
    Scalars read;
    EXPECT_TRUE(JsonSerializer::FromJson(text, read));
}

// A failure inside the serialiser's work (here the record's own member list; out of memory in
// life) ends at its boundary: logged empty text when writing, a failed read with a message.
struct Throwing {
    template <class Self, class Fields>
    static void JsonFields(Self&, Fields&) {
        throw std::length_error("no room");
    }
};

TEST(JsonSerializerTest, NoExceptionLeavesTheSerializer) {
    engine::LogCapture log;
    // A value other than empty shows that the empty text below was really returned.
    std::string text = "unset";
    EXPECT_NO_THROW(text = JsonSerializer::ToJson(Throwing{}));
    EXPECT_EQ(text, "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "could not be written as JSON (no room)"), 1);

    Throwing record;
    std::string error;
    JsonSerializer::ReadNotes notes;
    // Starts as true, so the check below only passes if the call returned false.
    bool read = true;
    EXPECT_NO_THROW(read = JsonSerializer::FromJson("{}", record, &error, &notes));
    EXPECT_FALSE(read);
    EXPECT_NE(error.find("no room"), std::string::npos) << error;
}

TEST(JsonSerializerTest, UnknownAndAbsentMembersAreNamedToACallerWhoAsks) {
    Scalars read;
    // The stale entries prove that a read replaces the notes and does not append to them; repeated
    // has to come out empty.
    JsonSerializer::ReadNotes notes{{"stale"}, {"stale"}, {"stale"}};
    ASSERT_TRUE(JsonSerializer::FromJson(R"({"extra":1,"count":2,"version":{}})", read, nullptr, &notes));
    EXPECT_EQ(notes.unknown, (std::vector<std::string>{"extra", "version"}));
    // Absent names follow the record's own member order; count is missing here because the text
    // supplies it.
    EXPECT_EQ(notes.absent, (std::vector<std::string>{"flag", "small", "ratio", "precise", "name"}));
    EXPECT_TRUE(notes.repeated.empty());
    EXPECT_EQ(read.count, 2);
}

// The library alone would keep the last of a repeated member; a hand edit that pasted a second
// copy must not silently win over the first, at the top or inside a nested value.
TEST(JsonSerializerTest, ARepeatedMemberKeepsItsFirstValueAndIsNamed) {
    // The text gives count three times: 2 is kept, while 9 and [1] are dropped and each noted. The
    // array would be the wrong kind for count, but a dropped value is not checked against the
    // member. The second x inside the unknown member extra is noted as well.
    Scalars read;
    JsonSerializer::ReadNotes notes;
    ASSERT_TRUE(JsonSerializer::FromJson(
        R"({"count":2,"name":"a","count":9,"extra":{"x":1,"x":2},"count":[1]})", read, nullptr, &notes));
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(read.name, "a");
    EXPECT_EQ(notes.repeated, (std::vector<std::string>{"count", "x", "count"}));

    engine::JsonSerializer::Json json;
    // Both objects may have their own "a"; only the second one within the same object is dropped.
    ASSERT_TRUE(JsonSerializer::Parse(R"([{"a":1},{"a":2,"a":3}])", json));
    EXPECT_EQ(json.dump(), R"([{"a":1},{"a":2}])") << "names are counted per object";
}

TEST(JsonSerializerTest, TextThatIsNotUtf8IsWrittenWithoutThrowing) {
    Scalars record;
    // Writing is more lenient than reading: this byte is replaced here, whereas a text that
    // contains it raw fails to read.
    record.name = "bad \xFF byte";
    const std::string text = JsonSerializer::ToJson(record);
    Scalars read;
    ASSERT_TRUE(JsonSerializer::FromJson(text, read));
    EXPECT_EQ(read.name, "bad \xEF\xBF\xBD byte");  // replaced by U+FFFD
}

}  // namespace
