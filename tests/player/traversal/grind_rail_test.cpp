/*
 * Lays straight rails of known vertices and checks how each is cut into chunks with bounding
 * boxes, and when it can be found in the static set of rails. A rail takes its path from a
 * component on the same object and cuts its chunks in its first frame. The tests therefore set
 * everything up first, step one frame and then read the chunks or the set.
 */
#include "player/traversal/grind_rail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using veyran::testing::PrintTo;

// `count` vertices one metre apart along +x from `start`.
std::vector<Vector3> Vertices(int count, const Vector3& start = {0, 0, 0}) {
    std::vector<Vector3> vertices;
    // A count of n gives n - 1 segments: 250 vertices from the origin end at x = 249.
    for (int i = 0; i < count; ++i) vertices.push_back(start + Vector3(static_cast<float>(i), 0, 0));
    return vertices;
}

class GrindRailTest : public veyran::testing::RuntimeTest {
protected:
    // The path is on the object before the rail is added, and useChunks is set before any frame
    // runs. Both have to be in place when the rail starts, because that is when the chunks are
    // cut.
    GrindRail* Rail(std::vector<Vector3> vertices, bool useChunks = true,
                    const Vector3& position = {0, 0, 0}) {
        engine::GameObject* object = engine::GameObject::Create("Rail");
        object->transform().SetPosition(position);
        object->AddComponent<engine::PathComponent>()->SetPath(
            engine::BezierPath::FromVertices(std::move(vertices)));
        auto* rail = object->AddComponent<GrindRail>();
        rail->useChunks = useChunks;
        return rail;
    }
    static bool Registered(GrindRail* rail) {
        const std::vector<GrindRail*>& rails = GrindRail::grindRails();
        return std::find(rails.begin(), rails.end(), rail) != rails.end();
    }
};

struct ChunkCase {
    const char* name;
    int vertices;
    std::vector<std::pair<int, int>> chunks;  // start and end index, both inclusive
};

// Each case gives only a number of vertices and the index pairs expected from it. The boxes are
// tested separately below.
class GrindRailChunkTest : public GrindRailTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(GrindRailChunkTest, ThePathIsCutIntoChunksOfAHundredSegmentsSharingTheirEnds) {
    GrindRail* rail = Rail(Vertices(GetParam().vertices));
    EXPECT_TRUE(rail->chunks().empty()) << "cut when the rail starts";
    StepFrames(1);
    std::vector<std::pair<int, int>> chunks;
    for (const GrindRailChunk& chunk : rail->chunks()) chunks.emplace_back(chunk.startIndex, chunk.endIndex);
    EXPECT_EQ(chunks, GetParam().chunks);
}

// Neighbouring chunks share a vertex so that no segment falls between them: 250 vertices give 0 to
// 100, 100 to 200 and the rest, 200 to 249. With 101 vertices the first chunk already reaches the
// last vertex, and the expected second one holds that single vertex, 100 to 100.
INSTANTIATE_TEST_SUITE_P(
    Lengths, GrindRailChunkTest,
    ::testing::Values(ChunkCase{"OneSegment", 2, {{0, 1}}}, ChunkCase{"AHundredVertices", 100, {{0, 99}}},
                      ChunkCase{"AHundredAndOne", 101, {{0, 100}, {100, 100}}},
                      ChunkCase{"TwoHundredAndFifty", 250, {{0, 100}, {100, 200}, {200, 249}}}),
    veyran::testing::CaseName());

TEST_F(GrindRailTest, AChunksBoxPadsItsVerticesByFiveMetres) {
    GrindRail* rail = Rail(Vertices(250, {10, 2, -3}));
    StepFrames(1);
    // Padded by five, the box runs from 105 to 215 in x, -3 to 7 in y and -8 to 2 in z. The probes
    // lie 0.1 inside or outside those limits.
    const engine::Bounds& second = rail->chunks()[1].bounds;  // vertices 100..200: x from 110 to 210
    EXPECT_TRUE(second.Contains({150, 2 + 4.9f, -3}));
    EXPECT_TRUE(second.Contains({110 - 4.9f, 2 - 4.9f, -3 + 4.9f}));
    EXPECT_FALSE(second.Contains({110 - 5.1f, 2, -3}));
    EXPECT_FALSE(second.Contains({150, 2 - 5.1f, -3}));
    EXPECT_FALSE(second.Contains({150, 2, -3 + 5.1f}));
    EXPECT_FALSE(second.Contains({210 + 5.1f, 2 + 5.1f, -3 - 5.1f}));
}

// The box is centred on the rail's position, (3, 4, 5), and not on the middle of its vertices. It
// is so large that a test against it leaves no rail out, while the single chunk still spans all
// 250 vertices.
TEST_F(GrindRailTest, WithoutChunksOneBoxAroundTheRailTakesInTheWholeWorld) {
    GrindRail* rail = Rail(Vertices(250), false, {3, 4, 5});
    StepFrames(1);
    ASSERT_EQ(rail->chunks().size(), 1u);
    EXPECT_EQ(rail->chunks()[0].startIndex, 0);
    EXPECT_EQ(rail->chunks()[0].endIndex, 249);
    EXPECT_EQ(rail->chunks()[0].bounds.center, Vector3(3, 4, 5));
    EXPECT_TRUE(rail->chunks()[0].bounds.Contains({-400'000, 0, 400'000}));
}

// Searchable from its start while it is enabled; the set keeps the order rails became searchable.
TEST_F(GrindRailTest, ARailIsSearchableFromItsStartWhileItIsEnabled) {
    GrindRail* first = Rail(Vertices(3));
    GrindRail* second = Rail(Vertices(3));
    EXPECT_FALSE(Registered(first)) << "no chunks before its start";
    StepFrames(1);
    EXPECT_EQ(GrindRail::grindRails(), (std::vector<GrindRail*>{first, second}));
    EXPECT_NE(first->path(), nullptr);

    // Disabling removes the rail at once, and enabling puts it at the back without waiting for a
    // new start.
    first->SetEnabled(false);
    EXPECT_EQ(GrindRail::grindRails(), std::vector<GrindRail*>{second});
    first->SetEnabled(true);
    EXPECT_EQ(GrindRail::grindRails(), (std::vector<GrindRail*>{second, first}));
    first->SetEnabled(true);
    EXPECT_EQ(GrindRail::grindRails().size(), 2u) << "a second enable adds nothing";

    engine::Destroy(&second->gameObject());
    StepFrames(1);
    EXPECT_EQ(GrindRail::grindRails(), std::vector<GrindRail*>{first});
}

// Starting without a path component must leave the rail harmlessly empty: a null path, and no
// chunk for a search to enter.
TEST_F(GrindRailTest, ARailWithoutAPathIsSearchedForNothing) {
    auto* rail = engine::GameObject::Create("Bare")->AddComponent<GrindRail>();
    StepFrames(1);
    EXPECT_EQ(rail->path(), nullptr);
    EXPECT_TRUE(rail->chunks().empty());
}

}  // namespace
