/*
 * Drives AnimateVertexColors through a gradient and checks what reaches the vertex colours of a
 * mesh filter. Make builds the object and keeps the mesh and its holder in the fixture, the tests
 * advance frames of a chosen length, and Colors reads the holder's own mesh back. The shared mesh
 * stays at hand so that a test can show it was left alone. Make has to run before Colors, which
 * dereferences the holder.
 */
#include "foundation/utility/animate_vertex_colors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/curve.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Color;
using veyran::testing::RuntimeTest;

// A three-vertex mesh shared by two objects, coloured from black to white over one second.
class AnimateVertexColorsTest : public RuntimeTest {
protected:
    // Returns the component before it has started, so a test can still change its settings ahead
    // of the first StepFrames.
    AnimateVertexColors* Make(bool onStart) {
        shared =
            std::make_shared<engine::Mesh>(std::vector<engine::Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        auto* crystal = engine::GameObject::Create("Crystal");
        holder = crystal->AddComponent<engine::MeshFilter>();
        holder->SetSharedMesh(shared);
        auto* animate = crystal->AddComponent<AnimateVertexColors>();
        animate->SetMesh(holder);
        animate->SetAnimateOnStart(onStart);
        // Black at 0 and white at 1 make every channel equal to the elapsed fraction, so 0.25
        // reads as 0.25 in r, g and b alike and a test may check whichever it likes.
        animate->SetGradient(engine::Gradient({{{0, 0, 0}, 0}, {{1, 1, 1}, 1}}, {{1, 0}, {1, 1}}));
        return animate;
    }
    const std::vector<Color>& Colors() const { return holder->mesh()->colors(); }

    std::shared_ptr<engine::Mesh> shared;
    engine::MeshFilter* holder = nullptr;
};

TEST_F(AnimateVertexColorsTest, RunsThroughTheGradientOnceAndEndsOnItsLastColour) {
    Make(true);
    StepFrames(1, 0.25f);
    ASSERT_EQ(Colors().size(), 3u);
    for (const Color& color : Colors()) EXPECT_FLOAT_EQ(color.r, 0.25f);
    StepFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(Colors()[2].g, 1);
    StepFrames(1, 0.25f);  // one write past the end, at 1.1
    EXPECT_FLOAT_EQ(Colors()[0].b, 1);
    EXPECT_TRUE(shared->colors().empty());  // the shared mesh is never written
}

TEST_F(AnimateVertexColorsTest, BeginningAfterTheEndFillsTheListButNoLongerWritesTheMesh) {
    AnimateVertexColors* animate = Make(false);
    StepFrames(2, 0.25f);
    EXPECT_TRUE(holder->mesh()->colors().empty());
    animate->BeginAnimation();
    StepFrames(6, 0.25f);
    // Green cannot come out of a black-to-white gradient, so finding it afterwards shows that the
    // second run wrote nothing to the mesh.
    holder->mesh()->SetColors({{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}});
    animate->BeginAnimation();
    EXPECT_FLOAT_EQ(animate->vertexColors()[0].r, 1);  // the end colour
    StepFrames(3, 0.25f);
    EXPECT_EQ(Colors()[0], Color(0, 1, 0, 1));
}

TEST_F(AnimateVertexColorsTest, NonPositiveLengthIsReportedAndEndsAtOnce) {
    Make(true)->SetAnimationLength(-1);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Colors()[0].r, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the length -1 is not positive"));
}

}  // namespace
