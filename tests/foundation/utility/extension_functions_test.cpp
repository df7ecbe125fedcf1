/*
 * Checks the helpers of ExtensionFunctions in groups: ranges held in a Vector2, headings,
 * geometry, conversions, parsing, random picks, text search, and layers of objects and animators.
 * Most groups are plain tests that need no running engine and open their own LogCapture where an
 * error is expected. The last group uses the runtime fixture, because it creates scene objects and
 * assets. Bad input is expected to log an error and give a default value.
 */
#include "foundation/utility/extension_functions.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::ExtensionFunctions;
using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;

// Compares each component within 1e-5, since results that pass through sines or divisions are
// rarely exact.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

TEST(RangeTest, BothEndsAreInsideAndClampTestsTheLowerEndFirst) {
    const Vector2 range(2, 5);
    EXPECT_TRUE(ExtensionFunctions::InRange(range, 2));
    EXPECT_TRUE(ExtensionFunctions::InRange(range, 5));
    EXPECT_FALSE(ExtensionFunctions::InRange(range, 5.01f));
    EXPECT_FLOAT_EQ(ExtensionFunctions::Clamp(range, 1), 2);
    EXPECT_FLOAT_EQ(ExtensionFunctions::Clamp(range, 7), 5);
    // An inverted range gives its lower end for anything below it, so 3 reads as 5 here.
    EXPECT_FLOAT_EQ(ExtensionFunctions::Clamp({5, 2}, 3), 5);
    EXPECT_FLOAT_EQ(ExtensionFunctions::Midpoint(range), 3.5f);
}

TEST(RangeTest, LerpClampsTimeAndUnclampedDoesNot) {
    // A time of 1.5 is held at 1 and gives the upper end, 4. The unclamped form below goes on to 2
    // + 2 * 1.5 = 5.
    EXPECT_FLOAT_EQ(ExtensionFunctions::Lerp({2, 4}, 1.5f), 4);
    EXPECT_FLOAT_EQ(ExtensionFunctions::Lerp({2, 4}, -1), 2);
    EXPECT_FLOAT_EQ(ExtensionFunctions::LerpUnclamped({2, 4}, 1.5f), 5);
}

TEST(RangeTest, LerpAngleTakesTheShorterWayThroughZero) {
    // From 350 to 10 the shorter way is +20, so halfway is 350 + 10 = 360; the result is not
    // wrapped back to 0.
    EXPECT_FLOAT_EQ(ExtensionFunctions::LerpAngle({350, 10}, 0.5f), 360);
    // The other direction is -20, and half of that takes 10 down to 0 and not to the plain average
    // of 180.
    EXPECT_FLOAT_EQ(ExtensionFunctions::LerpAngle({10, 350}, 0.5f), 0);
    // The time of 2 is held at 1, so the angle stops at 90.
    EXPECT_FLOAT_EQ(ExtensionFunctions::LerpAngle({0, 90}, 2), 90);
}

TEST(RangeTest, InverseLerpOfAnEmptyRangeIsZero) {
    // A range of zero width would mean dividing by zero, so 0 is expected whatever the value.
    EXPECT_FLOAT_EQ(ExtensionFunctions::InverseLerp({3, 3}, 3), 0);
    EXPECT_FLOAT_EQ(ExtensionFunctions::InverseLerp({3, 3}, 100), 0);
    // One unit into a range of four: (3 - 2) / (6 - 2) = 0.25.
    EXPECT_FLOAT_EQ(ExtensionFunctions::InverseLerp({2, 6}, 3), 0.25f);
    EXPECT_FLOAT_EQ(ExtensionFunctions::InverseLerp({2, 6}, 9), 1);
}

TEST(RangeTest, RandomBetweenStaysInsideTheRange) {
    // A fixed seed makes a failure repeatable.
    engine::Random::Seed(1);
    for (int i = 0; i < 200; ++i) {
        const float value = ExtensionFunctions::RandomBetween({-1, 3});
        ASSERT_GE(value, -1);
        ASSERT_LE(value, 3);
    }
}

struct HeadingCase {
    Vector2 vector;
    float degrees;
};

// GoogleTest finds this by argument type and uses it to show a failing case in words instead of
// raw bytes.
void PrintTo(const HeadingCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.vector) << " heads " << c.degrees;
}

class HeadingTest : public ::testing::TestWithParam<HeadingCase> {};

// A heading of 0 points along +Y and grows towards +X, so (1, 0) gives 90 and (2, 2) gives 45.
// Angles to the left come out negative, as -90 for (-3, 0).
TEST_P(HeadingTest, AngleInDegreesRunsClockwiseFromPlusY) {
    const HeadingCase& c = GetParam();
    EXPECT_NEAR(ExtensionFunctions::AngleInDegrees(c.vector), c.degrees, 1e-4);
    EXPECT_NEAR(ExtensionFunctions::AngleInRadians(c.vector), c.degrees * engine::math::kDeg2Rad, 1e-6);
}

// The edge cases matter most here. A negative zero in x would make a bare atan2 answer -180, yet
// 180 is expected. The zero vector and the tiny (0.000001, 0) both give 0, so a vector that short
// counts as having no direction.
INSTANTIATE_TEST_SUITE_P(Cases, HeadingTest,
                         ::testing::Values(HeadingCase{{1, 0}, 90}, HeadingCase{{0, 1}, 0},
                                           HeadingCase{{0, -1}, 180}, HeadingCase{{-0.0f, -1}, 180},
                                           HeadingCase{{0, 0}, 0}, HeadingCase{{0.000001f, 0}, 0},
                                           HeadingCase{{-3, 0}, -90}, HeadingCase{{2, 2}, 45}));

// This uses the other convention from the headings above, so the two are not inverses: (1, 0)
// heads 90, but an angle of 90 gives (0, 1). In three dimensions the angle turns in the XZ plane
// with y left at 0.
TEST(HeadingTest, AngleToDirectionRunsCounterClockwiseFromPlusX) {
    ExpectNear(ExtensionFunctions::AngleToVector3Direction(90), {0, 0, 1});
    ExpectNear(ExtensionFunctions::AngleToVector3Direction(0), {1, 0, 0});
    const Vector2 direction = ExtensionFunctions::AngleToVector2Direction(90);
    EXPECT_NEAR(direction.x, 0, 1e-6);
    EXPECT_NEAR(direction.y, 1, 1e-6);
}

TEST(GeometryTest, NearestPointOnLineClampsToTheSegment) {
    const Vector3 start(0, 0, 0), end(10, 0, 0);
    ExpectNear(ExtensionFunctions::NearestPointOnLine({5, 3, 0}, start, end), {5, 0, 0});
    // The nearest point on the endless line would be (-4, 0, 0), which lies before the start, so
    // the start itself is expected.
    ExpectNear(ExtensionFunctions::NearestPointOnLine({-4, 1, 0}, start, end), {0, 0, 0});
    ExpectNear(ExtensionFunctions::NearestPointOnLine({14, 0, 0}, start, end), {10, 0, 0});
    // Start and end coincide, so there is no direction to project on and that single point is the
    // answer.
    ExpectNear(ExtensionFunctions::NearestPointOnLine({1, 2, 3}, {4, 4, 4}, {4, 4, 4}), {4, 4, 4});
}

TEST(ConversionTest, VectorsRoundTripThroughFloatArrays) {
    const std::vector<float> array = ExtensionFunctions::ToFloatArray(Vector3(1, -2, 3.5f));
    EXPECT_EQ(array, (std::vector<float>{1, -2, 3.5f}));
    ExpectNear(ExtensionFunctions::ToVector3(array), {1, -2, 3.5f});
    const Vector2 flat = ExtensionFunctions::ToVector2(ExtensionFunctions::ToFloatArray(Vector2(4, 5)));
    EXPECT_EQ(flat, Vector2(4, 5));
}

TEST(ConversionTest, ShortArrayReadsMissingElementsAsZeroWithOneError) {
    engine::LogCapture log;
    // One element is enough for x only. Two components are missing, but the counts below allow a
    // single error for the whole call.
    const std::vector<float> saved{7};
    ExpectNear(ExtensionFunctions::ToVector3(saved), {7, 0, 0});
    EXPECT_EQ(log.Count(LogLevel::Error, "ToVector3: the array has 1 elements, 3 needed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(ConversionTest, ColoursAndVectorsConvertComponentWise) {
    // A Vector3 has no alpha, so the colour becomes opaque; in the other direction, ToVector3
    // drops the alpha.
    EXPECT_EQ(ExtensionFunctions::ToColor(Vector3(0.1f, 0.2f, 0.3f)), engine::Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(ExtensionFunctions::ToColor(engine::Vector4(1, 2, 3, 4)), engine::Color(1, 2, 3, 4));
    EXPECT_EQ(ExtensionFunctions::ToVector3(engine::Color(0.5f, 0.6f, 0.7f, 0.1f)),
              Vector3(0.5f, 0.6f, 0.7f));
    EXPECT_EQ(ExtensionFunctions::ToVector4(engine::Color(1, 0, 1, 0)), engine::Vector4(1, 0, 1, 0));
}

TEST(ParseTest, BracketedTextFormReadsBack) {
    // The type of the first argument, Vector2 or Vector3, selects what is read and returned.
    EXPECT_EQ(ExtensionFunctions::Parse(Vector2(), "(1.5, -2)"), Vector2(1.5f, -2));
    EXPECT_EQ(ExtensionFunctions::Parse(Vector2(), "(1.50, -2.00)"), Vector2(1.5f, -2));
    EXPECT_EQ(ExtensionFunctions::Parse(Vector3(), "(0.25, 8, -3.75)"), Vector3(0.25f, 8, -3.75f));
}

TEST(ParseTest, UnreadableTextLogsAndGivesZero) {
    engine::LogCapture log;
    // Three kinds of bad text follow: too few numbers, an empty place between commas, and a
    // letter. Each gives zero and one error, hence the count of 3.
    EXPECT_EQ(ExtensionFunctions::Parse(Vector3(), "(1, 2)"), Vector3(0));
    EXPECT_EQ(ExtensionFunctions::Parse(Vector2(), "(1,,2)"), Vector2(0));
    EXPECT_EQ(ExtensionFunctions::Parse(Vector2(), "(a, 2)"), Vector2(0));
    EXPECT_EQ(log.Count(LogLevel::Error, "ExtensionFunctions.Parse"), 3);
}

TEST(RandomPickTest, PicksOnlyElementsOfTheList) {
    engine::Random::Seed(2);
    const std::vector<std::string> list{"a", "b", "c"};
    // A std::array next to the vector shows that the helper accepts both kinds of container.
    const std::array<int, 2> array{4, 9};
    for (int i = 0; i < 50; ++i) {
        const std::string picked = ExtensionFunctions::Random(list);
        ASSERT_TRUE(picked == "a" || picked == "b" || picked == "c");
        const int number = ExtensionFunctions::Random(array);
        ASSERT_TRUE(number == 4 || number == 9);
    }
}

TEST(RandomPickTest, EmptyListLogsAndGivesADefaultElement) {
    engine::LogCapture log;
    // The default element of an int list is 0, so the caller gets a usable value along with the
    // error.
    EXPECT_EQ(ExtensionFunctions::Random(std::vector<int>{}), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ExtensionFunctions.Random: the array or list is empty"));
}

struct IndexCase {
    std::string text, str;
    // No match is nullopt and not an empty vector, so callers must test the optional before using
    // the positions.
    std::optional<std::vector<int>> expected;
};

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << veyran::testing::Quoted(c.str) << " in " << veyran::testing::Quoted(c.text);
}

class AllIndexOfTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(AllIndexOfTest, FindsNonOverlappingOccurrences) {
    const IndexCase& c = GetParam();
    EXPECT_EQ(ExtensionFunctions::AllIndexOf(c.text, c.str), c.expected);
}

// After a match the search goes on behind it: in "aaaa" the pair found at 0 is followed by the one
// at 2, and the overlapping one at 1 is left out.
INSTANTIATE_TEST_SUITE_P(Cases, AllIndexOfTest,
                         ::testing::Values(IndexCase{"a<b<c", "<", std::vector<int>{1, 3}},
                                           IndexCase{"aaaa", "aa", std::vector<int>{0, 2}},
                                           IndexCase{"abc", "<", std::nullopt},
                                           IndexCase{"", "<", std::nullopt},
                                           IndexCase{"{0}{1}", "{", std::vector<int>{0, 3}}));

TEST(AllIndexOfTest, EmptySearchTextLogsAndGivesNone) {
    engine::LogCapture log;
    // Empty search text would match at every position without moving forward, so it is refused
    // with an error.
    EXPECT_EQ(ExtensionFunctions::AllIndexOf("abc", ""), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AllIndexOf: the text to search for is empty"));
}

class SceneHelpersTest : public veyran::testing::RuntimeTest {};

TEST_F(SceneHelpersTest, SetLayerRecursivelyReachesEveryDescendant) {
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject* child = engine::GameObject::Create("Child");
    engine::GameObject* grandChild = engine::GameObject::Create("GrandChild");
    engine::GameObject* outsider = engine::GameObject::Create("Outsider");
    // Root, child and grandchild form a chain, so a helper that reached only direct children would
    // miss the last. The outsider has no parent and must keep layer 0.
    child->transform().SetParent(&root->transform());
    grandChild->transform().SetParent(&child->transform());
    ExtensionFunctions::SetLayerRecursively(*root, 9);
    EXPECT_EQ(root->layer(), 9);
    EXPECT_EQ(child->layer(), 9);
    EXPECT_EQ(grandChild->layer(), 9);
    EXPECT_EQ(outsider->layer(), 0);
}

TEST_F(SceneHelpersTest, LayerWeightsAreReachedByLayerName) {
    auto* controller = engine::Assets::Create<engine::AnimatorController>("Npc");
    // Layer 0 already exists in the controller, so Falling becomes layer 1 and ThiccArmFix layer
    // 2, as the read by index below relies on.
    controller->AddLayer("Falling");
    controller->AddLayer("ThiccArmFix", 0.5f);
    auto* animator = engine::GameObject::Create("Model")->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    EXPECT_FLOAT_EQ(ExtensionFunctions::GetLayerWeight(*animator, "ThiccArmFix"), 0.5f);
    ExtensionFunctions::SetLayerWeight(*animator, "ThiccArmFix", 0.75f);
    ExtensionFunctions::SetLayerWeight(*animator, "Falling", 0.25f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 0.75f);
    EXPECT_FLOAT_EQ(ExtensionFunctions::GetLayerWeight(*animator, "Falling"), 0.25f);

    // No layer has this name, so the lookup gives -1. Setting must log that, reading must give 0,
    // and the weight of layer 0 must stay at 1.
    ExtensionFunctions::SetLayerWeight(*animator, "Attack", 1);
    EXPECT_EQ(ExtensionFunctions::GetLayerWeight(*animator, "Attack"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetLayerWeight was given layer -1"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
}

}  // namespace
