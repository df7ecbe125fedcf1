/*
 * Compares a flat polygon's point and circle tests with answers worked out by hand for a square,
 * an L and a 24-cornered ring. A polygon is built from a name and a corner list, cut into one or
 * more pieces, then queried close to either side of its border. Bad corner lists and a zero radius
 * must end in a logged error and a false answer.
 */
#include "engine/physics/polygon_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "support/printers.h"

namespace {

using engine::LogLevel;
using engine::Polygon2D;
using engine::Vector2;
using veyran::testing::PrintTo;

// An L: the square (0..4, 0..4) without its top-right quarter (2..4, 2..4).
const std::vector<Vector2> kEll = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};

TEST(Polygon2DTest, ConvexPolygonsHoldTheirInsideAndEdges) {
    const std::vector<Vector2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    Polygon2D polygon("Square", square);
    EXPECT_EQ(polygon.pieceCount(), 1);
    EXPECT_TRUE(polygon.ContainsPoint({1, 1}));
    EXPECT_TRUE(polygon.ContainsPoint({2, 1}));
    EXPECT_FALSE(polygon.ContainsPoint({2.01f, 1}));
    EXPECT_TRUE(polygon.OverlapsCircle({3, 1}, 1.01f));
    EXPECT_FALSE(polygon.OverlapsCircle({3, 1}, 0.99f));
    // The centre is 1 past both edges, so merely widening each edge by the radius would accept
    // 1.4; the distance to the corner has to decide.
    EXPECT_FALSE(polygon.OverlapsCircle({3, 3}, 1.4f));  // the corner is sqrt(2) away
    EXPECT_TRUE(polygon.OverlapsCircle({3, 3}, 1.42f));
}

TEST(Polygon2DTest, ConcavePolygonsLeaveTheirNotchOut) {
    Polygon2D ell("Ell", kEll);
    EXPECT_GT(ell.pieceCount(), 1);
    EXPECT_TRUE(ell.ContainsPoint({1, 3}));
    EXPECT_TRUE(ell.ContainsPoint({3, 1}));
    // (3, 3) lies on the line from (4, 2) to (2, 4), so a test against the convex hull would count
    // it as inside.
    EXPECT_FALSE(ell.ContainsPoint({3, 3}));
    EXPECT_FALSE(ell.OverlapsCircle({3.2f, 3.2f}, 1.0f));
    // The notch's edges are 1.2 away, so a circle that just touches counts as overlapping.
    EXPECT_TRUE(ell.OverlapsCircle({3.2f, 3.2f}, 1.2f));

    std::vector<Vector2> clockwise(kEll.rbegin(), kEll.rend());
    Polygon2D reversed("Reversed", clockwise);
    EXPECT_FALSE(reversed.ContainsPoint({3, 3}));
    EXPECT_TRUE(reversed.ContainsPoint({1, 3}));
}

// Polygons are values: footprints get copied into records and reassigned.
TEST(Polygon2DTest, CopiesAnswerAsTheOriginalAndAnUnbuiltPolygonHoldsNothing) {
    Polygon2D copy;
    EXPECT_TRUE(copy.empty());
    EXPECT_FALSE(copy.ContainsPoint({0, 0}));
    EXPECT_FALSE(copy.OverlapsCircle({0, 0}, 1));
    {
        const Polygon2D ell("Ell", kEll);
        // The source dies at the end of this block, so the copy must not depend on its storage.
        copy = ell;
    }
    EXPECT_EQ(copy.name(), "Ell");
    EXPECT_TRUE(copy.ContainsPoint({1, 3}));
    EXPECT_FALSE(copy.ContainsPoint({3, 3}));
    copy = Polygon2D();
    EXPECT_FALSE(copy.ContainsPoint({1, 3}));
}

// A convex outline can still need several pieces when it has this many corners.
TEST(Polygon2DTest, ConvexPolygonsWithManyCornersAreCut) {
    std::vector<Vector2> circle;
    for (int i = 0; i < 24; ++i) {
        const float a = engine::math::kPi * 2 * static_cast<float>(i) / 24;
        circle.push_back({10 * std::cos(a), 10 * std::sin(a)});
    }
    Polygon2D polygon("Round", circle);
    EXPECT_GT(polygon.pieceCount(), 1);
    EXPECT_TRUE(polygon.ContainsPoint({9.5f, 0}));
    EXPECT_TRUE(polygon.ContainsPoint({0, 0}));
    // This point is about 10.6 from the centre, although each coordinate is below the radius of
    // 10.
    EXPECT_FALSE(polygon.ContainsPoint({7.5f, 7.5f}));
    EXPECT_TRUE(polygon.OverlapsCircle({12, 0}, 2.5f));
}

struct BadPolygon {
    const char* name;
    std::vector<Vector2> vertices;
    const char* message;
};

class BadPolygonTest : public testing::TestWithParam<BadPolygon> {};

TEST_P(BadPolygonTest, IsLoggedAndStaysEmpty) {
    engine::LogCapture log;
    Polygon2D polygon("Footprint", GetParam().vertices);
    EXPECT_TRUE(polygon.empty());
    EXPECT_FALSE(polygon.ContainsPoint({0.5f, 0.5f}));
    // A circle of radius 1 here would reach the corners or edges of each bad list, so false has to
    // come from the polygon being empty.
    EXPECT_FALSE(polygon.OverlapsCircle({0.5f, 0.5f}, 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().message));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// RepeatedCorners shrinks to two corners once points 0.001 and 0.002 apart are merged, and
// Bowtie's diagonals meet at (0.5, 0.5).
INSTANTIATE_TEST_SUITE_P(
    Footprints, BadPolygonTest,
    testing::Values(
        BadPolygon{"TwoCorners", {{0, 0}, {1, 0}}, "at least three distinct corners"},
        BadPolygon{"RepeatedCorners", {{0, 0}, {1, 0}, {1, 0.001f}, {0, 0.002f}}, "at least three"},
        BadPolygon{"OnALine", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "at least three distinct corners"},
        BadPolygon{"NotANumber", {{0, 0}, {1, kNaN}, {1, 1}}, "not a finite point"},
        BadPolygon{"Bowtie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, "edges that cross"}),
    [](const testing::TestParamInfo<BadPolygon>& info) { return info.param.name; });

TEST(Polygon2DTest, CircleTestsNeedAPositiveRadius) {
    engine::LogCapture log;
    Polygon2D ell("Ell", kEll);
    // The centre is inside the L, so only the zero radius can make this false.
    EXPECT_FALSE(ell.OverlapsCircle({1, 1}, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a positive radius"));
}

}  // namespace
