/*
 * Checks three components that turn a path into scene content: prefab copies set along it, the
 * points of a line, and a tube mesh wrapped around it. Tests set a component up through its
 * setters and then start the work, by calling Create or BuildSpaghetti or by stepping a frame.
 * Paths are straight or a single right-angled L, so the expected positions can be worked out by
 * hand. Setups that lack something must log one error and leave the output as it was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/bezier_path.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "support/runtime_fixture.h"
#include "world/props/instantiate_along_path.h"
#include "world/props/line_renderer_on_path.h"
#include "world/props/spaghetti_creator.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Absolute tolerance for each coordinate, to absorb float error from sampling and rotation.
constexpr float kEps = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

class PathDecorationsTest : public veyran::testing::RuntimeTest {
protected:
    // Straight from the origin along +x.
    engine::PathComponent* StraightPath(float length) {
        // The path's object stays at the origin, so its own coordinates are also world
        // coordinates.
        auto* path = engine::GameObject::Create("Path")->AddComponent<engine::PathComponent>();
        path->SetPath(engine::BezierPath::FromVertices({{0, 0, 0}, {length, 0, 0}}));
        return path;
    }
};

// ---- Copies --------------------------------------------------------------------------------------

TEST_F(PathDecorationsTest, CopiesGoAtEvenFractionsAsChildrenFacingAlongThePath) {
    // The build function does nothing, since only the number and placement of the copies matter.
    const engine::Prefab* post = engine::Assets::Create<engine::Prefab>("Post", [](engine::GameObject&) {});
    engine::GameObject* fence = engine::GameObject::Create("Fence");
    auto* along = fence->AddComponent<InstantiateAlongPath>();
    along->SetTemplate(post);
    along->SetPath(StraightPath(8));
    along->SetCount(4);
    along->Create();

    ASSERT_EQ(fence->transform().childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const engine::Transform* copy = fence->transform().children()[static_cast<size_t>(i)];
        // Copy i stands at the fraction i / 4 of the 8 m path, so at 0, 2, 4 and 6 m. The end of
        // the path gets no copy.
        ExpectNear(copy->position(), {2.0f * static_cast<float>(i), 0, 0});
        ExpectNear(copy->forward(), {1, 0, 0});
    }
}

TEST_F(PathDecorationsTest, CopiesAreRefusedWithoutATemplateOrPathOrCount) {
    const engine::Prefab* post = engine::Assets::Create<engine::Prefab>("Post", [](engine::GameObject&) {});
    struct Case {
        const char* name;
        bool withTemplate;
        bool withPath;
        int count;
    };
    // Each case leaves out one requirement and keeps the other two, so the refusal can be put down
    // to that one.
    for (const Case& c : std::vector<Case>{
             {"no template", false, true, 3}, {"no path", true, false, 3}, {"no count", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        // The log is shared by the whole loop; clearing it makes the count below belong to this
        // case.
        log.Clear();
        engine::GameObject* fence = engine::GameObject::Create("Fence");
        auto* along = fence->AddComponent<InstantiateAlongPath>();
        along->SetTemplate(c.withTemplate ? post : nullptr);
        along->SetPath(c.withPath ? StraightPath(8) : nullptr);
        along->SetCount(c.count);
        along->Create();
        EXPECT_EQ(fence->transform().childCount(), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "InstantiateAlongPath"), 1);
    }
}

// ---- Lines ---------------------------------------------------------------------------------------

TEST_F(PathDecorationsTest, ALineGetsAPointPerMetreRoundingTheLengthHalfToEven) {
    struct Case {
        float length;
        int points;
        float lastAt;  // metres along: the last point is held at the end
    };
    // A length of 10.4 rounds to 10 and gives 11 points, from 0 to 10 m. 10.5 is a tie and goes to
    // the even 10, so the last half metre stays uncovered. 11.5 ties up to 12 and gives 13 points;
    // the last would fall at 12 m, past the end, and is held at 11.5.
    for (const Case& c : std::vector<Case>{{10.4f, 11, 10}, {10.5f, 11, 10}, {11.5f, 13, 11.5f}}) {
        SCOPED_TRACE(c.length);
        engine::GameObject* object = engine::GameObject::Create("Line");
        auto* line = object->AddComponent<engine::LineRenderer>();
        auto* onPath = object->AddComponent<LineRendererOnPath>();
        onPath->SetPath(StraightPath(c.length));
        onPath->SetLine(line);
        StepFrames(1);
        ASSERT_EQ(line->positionCount(), c.points);
        ExpectNear(line->GetPosition(1), {1, 0, 0});
        ExpectNear(line->GetPosition(c.points - 1), {c.lastAt, 0, 0});
    }
}

TEST_F(PathDecorationsTest, ALineInItsOwnSpaceGetsThePointsRelativeToIt) {
    engine::GameObject* object = engine::GameObject::Create("Line");
    // The line's object is 5 m above the path, so the path's end at (2, 0, 0) becomes (2, -5, 0)
    // in the object's own space.
    object->transform().SetPosition({0, 5, 0});
    auto* line = object->AddComponent<engine::LineRenderer>();
    line->SetUseWorldSpace(false);
    auto* onPath = object->AddComponent<LineRendererOnPath>();
    onPath->SetPath(StraightPath(2));
    onPath->SetLine(line);
    StepFrames(1);
    ASSERT_EQ(line->positionCount(), 3);
    ExpectNear(line->GetPosition(2), {2, -5, 0});
}

TEST_F(PathDecorationsTest, ALineWithoutAPathIsRefusedAndLeftAlone) {
    engine::GameObject* object = engine::GameObject::Create("Line");
    auto* line = object->AddComponent<engine::LineRenderer>();
    // A count set beforehand shows that a refused line keeps its points instead of being cleared.
    line->SetPositionCount(2);
    object->AddComponent<LineRendererOnPath>()->SetLine(line);
    StepFrames(1);
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "LineRendererOnPath"), 1);
}

// ---- Tube mesh -----------------------------------------------------------------------------------

class TubeTest : public PathDecorationsTest {
protected:
    // Makes a tube on a new object and points `holder` at that object's filter, replacing the one
    // before. It only configures: the mesh is made later by BuildSpaghetti, or at start if the
    // test asks for that.
    SpaghettiCreator* Tube(engine::PathComponent* path, int sides, int segments, bool caps) {
        engine::GameObject* object = engine::GameObject::Create("Tube");
        holder = object->AddComponent<engine::MeshFilter>();
        auto* tube = object->AddComponent<SpaghettiCreator>();
        tube->SetPath(path);
        tube->SetMeshFilter(holder);
        tube->SetSides(sides);
        tube->SetNumSegments(segments);
        tube->SetCapEnds(caps);
        tube->SetThiccness(1);
        return tube;
    }

    // The filter of the last tube made. It shares the tube's object, so moving its transform moves
    // the tube as well.
    engine::MeshFilter* holder = nullptr;
};

// Three sides, two rings, on a 3 m path along +x, with a radius of 1 and the holder 1 m along: the
// sides start straight up (the path's normal) and turn 120 degrees each about +x.
TEST_F(TubeTest, ASmallCappedTubeMatchesItsHandWorkedMesh) {
    SpaghettiCreator* tube = Tube(StraightPath(3), 3, 1, true);
    // The mesh is stored in the holder's space, so rings at 0 and 3 m along the path come out at x
    // = -1 and x = 2. The move has to come before the frame that builds the mesh.
    holder->transform().SetPosition({1, 0, 0});
    tube->SetBuildAtStart(true);
    StepFrames(1);

    ASSERT_TRUE(tube->mesh());
    EXPECT_EQ(holder->sharedMesh(), tube->mesh());
    const engine::Mesh& mesh = *tube->mesh();
    // The sine of 120 degrees. The rim points are (0, cos, sin) of 0, 120 and 240 degrees.
    const float s = 0.8660254f;
    const std::vector<Vector3> rim{{0, 1, 0}, {0, -0.5f, s}, {0, -0.5f, -s}};
    // Vertex order: 0 to 2 the start ring, 3 to 5 the end ring, 6 to 8 the start cap's rim with
    // its centre at 9, 10 to 12 the end cap's rim with its centre at 13. The caps repeat the rim
    // positions because the flat ends need normals of their own, apart from those of the sides.
    std::vector<Vector3> expected;
    for (float x : {-1.0f, 2.0f})  // the two rings, in the holder's space
        for (const Vector3& v : rim) expected.push_back(v + Vector3{x, 0, 0});
    for (float x : {-1.0f, 2.0f}) {  // the two caps: rim, then centre
        for (const Vector3& v : rim) expected.push_back(v + Vector3{x, 0, 0});
        expected.push_back({x, 0, 0});
    }
    ASSERT_EQ(mesh.vertexCount(), static_cast<int>(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        ExpectNear(mesh.vertices()[k], expected[k]);
    }
    // Each side takes two triangles between the rings, and the third side wraps from vertex 2 back
    // to 0. The caps are wound in opposite directions, since they face opposite ways.
    EXPECT_EQ(mesh.triangles(),
              (std::vector<int>{0,  4,  3,  1,  4,  0,  1,  5,  4, 2, 5, 1, 2, 3, 5, 0, 3, 2,  // sides
                                9,  7,  6,  9,  8,  7,  9,  6,  8,                             // start
                                10, 11, 13, 11, 12, 13, 12, 10, 13}));                         // end

    ASSERT_EQ(mesh.uv().size(), expected.size());
    // Vertex 4 is the second of three around the end ring, which gives u = 1/3.
    EXPECT_EQ(mesh.uv()[4], (Vector2{1.0f / 3.0f, 3}));
    EXPECT_EQ(mesh.uv()[13], (Vector2{0, 0}));
    // The winding faces out: the caps' centres face back along the path and on along it.
    ASSERT_EQ(mesh.normals().size(), expected.size());
    ExpectNear(mesh.normals()[9], {-1, 0, 0});
    ExpectNear(mesh.normals()[13], {1, 0, 0});
    // Vertex 0 is at the top of the ring, so an outward normal has to point up.
    EXPECT_GT(mesh.normals()[0].y, 0);
}

TEST_F(TubeTest, VertexAndTriangleCountsFollowSidesSegmentsAndCaps) {
    struct Case {
        int sides;
        int segments;
        bool caps;
        int vertices;
        int triangles;
    };
    // Vertices are sides * (segments + 1), plus 2 * (sides + 1) for caps; triangles are 2 * sides
    // * segments, plus 2 * sides for caps. For 3 sides and 10 segments that is 33 and 60, and with
    // caps 41 and 66.
    for (const Case& c : std::vector<Case>{
             {3, 1, false, 6, 6}, {3, 1, true, 14, 12}, {3, 10, false, 33, 60}, {3, 10, true, 41, 66}}) {
        SCOPED_TRACE(testing::Message()
                     << c.sides << " sides, " << c.segments << " segments, caps " << c.caps);
        SpaghettiCreator* tube = Tube(StraightPath(5), c.sides, c.segments, c.caps);
        tube->BuildSpaghetti();
        ASSERT_TRUE(tube->mesh());
        EXPECT_EQ(tube->mesh()->vertexCount(), c.vertices);
        // The index list holds three entries per triangle.
        EXPECT_EQ(static_cast<int>(tube->mesh()->triangles().size()), 3 * c.triangles);
    }
}

// An L of two 4 m legs, with three segments: the corner, halfway, falls between the second and third
// rings' even fractions (1/3 and 2/3).
TEST_F(TubeTest, SnappingMovesARingOntoACornerAndTurnsItHalfway) {
    struct Case {
        bool snap;
        Vector3 thirdRingCentre;
    };
    // (d, 0, d) is the unit vector halfway between the legs' directions, +x and +z.
    const float d = 0.70710678f;
    // The third ring's even place is 2/3 of 8 m, or 5.33 m, which is 1.33 m up the second leg.
    // Snapping pulls it back to the corner at 4 m. The corner is equally far from the second ring
    // at 2.67 m, so this also pins down which of the two rings moves.
    for (const Case& c : std::vector<Case>{{true, {4, 0, 0}}, {false, {4, 0, 4.0f / 3.0f}}}) {
        SCOPED_TRACE(c.snap);
        auto* path = engine::GameObject::Create("L")->AddComponent<engine::PathComponent>();
        path->SetPath(engine::BezierPath::Through({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}));
        SpaghettiCreator* tube = Tube(path, 3, 3, false);
        tube->SetSnapToCornerVerts(c.snap);
        tube->BuildSpaghetti();
        ASSERT_TRUE(tube->mesh());
        const std::vector<Vector3>& v = tube->mesh()->vertices();
        ASSERT_EQ(v.size(), 12u);
        // Three points spaced evenly round a circle average to its centre.
        const Vector3 centre = (v[6] + v[7] + v[8]) / 3.0f;
        ExpectNear(centre, c.thirdRingCentre);
        // The other rings keep their even fractions.
        ExpectNear((v[3] + v[4] + v[5]) / 3.0f, {8.0f / 3.0f, 0, 0});
        if (c.snap) {  // the corner ring lies across the bisector of the turn
            for (size_t k = 6; k < 9; ++k) EXPECT_NEAR(glm::dot(v[k] - centre, Vector3{d, 0, d}), 0, kEps);
        }
    }
}

TEST_F(TubeTest, GetAnchorPointAnswersTheAnchorAControlPointBelongsTo) {
    auto* path = engine::GameObject::Create("L")->AddComponent<engine::PathComponent>();
    // Raising the path's object by 2 m shows that the answers are in world space.
    path->transform().SetPosition({0, 2, 0});
    path->SetPath(engine::BezierPath::Through({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}));
    SpaghettiCreator* tube = Tube(path, 3, 3, false);
    // Three anchors with two handles in each gap make control points 0 to 6, with anchors at 0, 3
    // and 6. The answer is the anchor at or before the index: 2 gives the first, 3 and 5 the
    // second, 6 the third.
    ExpectNear(tube->GetAnchorPoint(2), {0, 2, 0});
    ExpectNear(tube->GetAnchorPoint(3), {4, 2, 0});
    ExpectNear(tube->GetAnchorPoint(5), {4, 2, 0});
    ExpectNear(tube->GetAnchorPoint(6), {4, 2, 4});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // One past the last index answers a plain zero, without the path's 2 m offset, and logs an
    // error.
    ExpectNear(tube->GetAnchorPoint(7), {0, 0, 0});
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no control point 7"), 1);
}

TEST_F(TubeTest, RotatePointAroundAxisTurnsRightHandedInDegrees) {
    ExpectNear(SpaghettiCreator::RotatePointAroundAxis({0, 1, 0}, 90, {1, 0, 0}), {0, 0, 1});
    ExpectNear(SpaghettiCreator::RotatePointAroundAxis({1, 0, 0}, 180, {0, 1, 0}), {-1, 0, 0});
}

TEST_F(TubeTest, ATubeWithoutWhatItNeedsIsRefusedWithOneErrorAndNoMesh) {
    struct Case {
        const char* name;
        bool withPath;
        float length;
        bool withHolder;
        int sides;
        int segments;
    };
    // Every case spoils one requirement only. The path of no length has both its ends at the
    // origin.
    for (const Case& c : std::vector<Case>{{"no path", false, 3, true, 3, 2},
                                           {"no length", true, 0, true, 3, 2},
                                           {"no holder", true, 3, false, 3, 2},
                                           {"no sides", true, 3, true, 0, 2},
                                           {"no segments", true, 3, true, 3, 0}}) {
        SCOPED_TRACE(c.name);
        log.Clear();
        SpaghettiCreator* tube =
            Tube(c.withPath ? StraightPath(c.length) : nullptr, c.sides, c.segments, true);
        // Takes the filter from the tube only; `holder` still points to it, so the check below can
        // see that it received no mesh.
        if (!c.withHolder) tube->SetMeshFilter(nullptr);
        tube->BuildSpaghetti();
        EXPECT_FALSE(tube->mesh());
        EXPECT_FALSE(holder->sharedMesh());
        // The total shows that nothing else was logged beside the refusal counted next.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "built no tube"), 1);
    }
}

}  // namespace
