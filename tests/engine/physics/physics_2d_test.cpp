/*
 * Checks circle queries against 2D polygon and circle colliders: where the shapes lie, which
 * layers are seen, how changes to objects reach the queries, and how bad input is refused. Tests
 * build shapes through the Polygon and Circle helpers and compare the names that Found returns,
 * order included. Nearly all of them run without stepping a frame, so a moved, disabled or
 * reshaped collider has to be right at the very next query.
 */
#include "engine/physics/physics_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/allocation_counter.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::LogLevel;
using engine::Physics2D;
using engine::Vector2;
using engine::Vector3;
using Names = std::vector<std::string>;

// A 10 m square around the origin of its object.
const std::vector<Vector2> kSquare = {{5, 5}, {5, -5}, {-5, -5}, {-5, 5}};

class Physics2DTest : public veyran::testing::RuntimeTest {
protected:
    static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

    // Layer and position are set before the helpers below add a collider, so the collider joins an
    // object that is already in place.
    GameObject* Object(const std::string& name, const Vector3& position, int layer) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(layer);
        object->transform().SetPosition(position);
        return object;
    }
    engine::PolygonCollider2D* Polygon(const std::string& name, const Vector3& position,
                                       const std::vector<Vector2>& points = kSquare, int layer = 0) {
        auto* polygon = Object(name, position, layer)->AddComponent<engine::PolygonCollider2D>();
        polygon->SetPoints(points);
        return polygon;
    }
    engine::CircleCollider2D* Circle(const std::string& name, const Vector3& position, float radius,
                                     int layer = 0) {
        auto* circle = Object(name, position, layer)->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(radius);
        return circle;
    }
    // Keeps the order of the query's result, so comparing with a list of names checks the order as
    // well as the contents.
    static Names Found(const Vector2& center, float radius, int mask = Physics2D::kAllLayers) {
        Names names;
        for (Collider2D* c : Physics2D::OverlapCircleAll(center, radius, mask))
            names.push_back(c->gameObject().name());
        return names;
    }
};

TEST_F(Physics2DTest, ShapesLieAtTheObjectsXAndHeightAndCirclesFindWhatTheyTouch) {
    // The ground-plane position is (x, height): the object's z plays no part.
    Polygon("Square", Vector3(20, 3, 100));
    Circle("Disc", Vector3(-10, 0, -50), 2);
    EXPECT_EQ(Found({20, 3}, 0.5f), Names{"Square"});
    // Read as (x, z), the square would reach from 95 to 105 and be hit. At its real height its top
    // is at 8, and this circle reaches down only to 50.
    EXPECT_EQ(Found({20, 100}, 50), Names{}) << "z is not the second coordinate";
    // The square's right edge is at x = 25, and 27 - 2.0 = 25 just touches it, while 1.99 stops
    // 0.01 short. The disc is probed the same way from above: its top is at 2, and 4 - 2.0 = 2.
    EXPECT_EQ(Found({27, 3}, 2.0f), Names{"Square"}) << "touching the edge counts";
    EXPECT_EQ(Found({27, 3}, 1.99f), Names{});
    EXPECT_EQ(Found({-10, 4}, 2.0f), Names{"Disc"});
    EXPECT_EQ(Found({-10, 4}, 1.99f), Names{});
    EXPECT_EQ(Found({5, 0}, 100), (Names{"Square", "Disc"})) << "in the order the shapes entered the world";
}

TEST_F(Physics2DTest, ConcaveFootprintsLeaveTheirNotchOut) {
    // An L: 0..4 square without its top-right quarter.
    Polygon("Ell", Vector3(0, 0, 0), {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
    // The point lies in the missing quarter, 1.5 from both edges of the notch. A radius of 0.5
    // therefore misses, although the bounding box contains the point, and 1.5 just touches.
    EXPECT_EQ(Found({3.5f, 3.5f}, 0.5f), Names{});
    EXPECT_EQ(Found({3.5f, 3.5f}, 1.5f), Names{"Ell"});
    EXPECT_EQ(Found({1, 3}, 0.1f), Names{"Ell"});
}

TEST_F(Physics2DTest, TheLayerMaskChoosesByTheObjectsCurrentLayer) {
    auto* region = Polygon("Region", Vector3(0, 0, 0), kSquare, Layer("Regions"));
    Polygon("Floor", Vector3(0, 0, 0), kSquare, Layer("Ground"));
    const int regions = engine::LayerMask::GetMask("Regions");
    // Both squares cover the same ground, so only the mask can tell them apart.
    EXPECT_EQ(Found({0, 0}, 1, regions), Names{"Region"});
    region->gameObject().SetLayer(Layer("Ground"));
    EXPECT_EQ(Found({0, 0}, 1, regions), Names{});
    region->gameObject().SetLayer(Layer("Regions"));
    EXPECT_EQ(Found({0, 0}, 1, regions), Names{"Region"}) << "and back";
}

TEST_F(Physics2DTest, ShapesFollowTheirObjectAndItsParents) {
    GameObject* parent = GameObject::Create("Parent");
    auto* disc = Circle("Disc", Vector3(0, 0, 0), 1);
    disc->transform().SetParent(&parent->transform(), false);
    EXPECT_EQ(Found({0, 0}, 0.5f), Names{"Disc"});

    // The parent is at the origin, so the local position is also the world position until the
    // parent moves.
    disc->transform().SetLocalPosition(Vector3(30, 0, 0));
    EXPECT_EQ(Found({0, 0}, 0.5f), Names{});
    EXPECT_EQ(Found({30, 0}, 0.5f), Names{"Disc"});
    // Only the parent moves, and the disc has to follow: local (30, 0) plus the parent's height of
    // 40 gives (30, 40).
    parent->transform().SetPosition(Vector3(0, 40, 0));
    EXPECT_EQ(Found({30, 0}, 0.5f), Names{});
    EXPECT_EQ(Found({30, 40}, 0.5f), Names{"Disc"});
    parent->transform().SetPosition(Vector3(0, 0, 0));
    EXPECT_EQ(Found({30, 0}, 0.5f), Names{"Disc"}) << "moved back";
}

TEST_F(Physics2DTest, ShapesLeaveWhenDisabledDeactivatedOrDestroyedAndComeBackWhenEnabled) {
    auto* square = Polygon("Square", Vector3(0, 0, 0));
    // No frame runs between these changes and the queries, so leaving and returning must both show
    // at once.
    square->SetEnabled(false);
    EXPECT_EQ(Found({0, 0}, 1), Names{});
    square->SetEnabled(true);
    EXPECT_EQ(Found({0, 0}, 1), Names{"Square"});
    square->gameObject().SetActive(false);
    EXPECT_EQ(Found({0, 0}, 1), Names{});
    square->gameObject().SetActive(true);
    EXPECT_EQ(Found({0, 0}, 1), Names{"Square"});

    engine::Destroy(square);
    EXPECT_EQ(Found({0, 0}, 1), Names{"Square"}) << "destruction takes effect at the end of the frame";
    StepFrames(1);
    EXPECT_EQ(Found({0, 0}, 1), Names{});
}

TEST_F(Physics2DTest, NewPointsAndRadiiApplyAtOnceAndBadOnesAreRefused) {
    auto* square = Polygon("Square", Vector3(0, 0, 0));
    // The triangle starts at x = 10, so a circle of radius 1 at the origin no longer finds
    // anything. The point (11.5, 0.5) lies below the slanted edge, which is at height 1.5 there.
    square->SetPoints(std::vector<Vector2>{{10, 0}, {12, 0}, {12, 2}});
    EXPECT_EQ(Found({0, 0}, 1), Names{});
    EXPECT_EQ(Found({11.5f, 0.5f}, 0.1f), Names{"Square"});

    // The edges from (0, 0) to (1, 1) and from (0, 1) to (1, 0) cross at (0.5, 0.5).
    square->SetPoints(std::vector<Vector2>{{0, 0}, {1, 1}, {0, 1}, {1, 0}});  // a bow tie
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Polygon \"Square\" has edges that cross; it is left empty."));
    // The previous triangle's corner at (10, 0) is about 9.51 away, within this radius of 10, so
    // an empty result also shows that the old shape is gone.
    EXPECT_EQ(Found({0.5f, 0.5f}, 10), Names{}) << "a refused polygon finds nothing";
    EXPECT_EQ(square->points().size(), 4u) << "the points are kept as given";
    square->SetPoints(kSquare);
    EXPECT_EQ(Found({0, 0}, 1), Names{"Square"});

    auto* disc = Circle("Disc", Vector3(50, 0, 0), 1);
    disc->SetRadius(3);
    // With radius 3 the disc reaches x = 53, just where this circle begins. With the old radius of
    // 1 it would end at 51 and be missed.
    EXPECT_EQ(Found({54, 0}, 1), Names{"Disc"});
    // Unlike a refused polygon, which is left empty, a refused radius leaves the previous one in
    // force.
    disc->SetRadius(-1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CircleCollider2D on \"Disc\": the radius must be positive"));
    EXPECT_EQ(disc->radius(), 3);
}

TEST_F(Physics2DTest, BadQueriesAreLoggedAndFindNothing) {
    Polygon("Square", Vector3(0, 0, 0));
    // The zero and the infinite radius log the same message, hence the count of 2 below; the NaN
    // centre has a message of its own.
    EXPECT_EQ(Found({0, 0}, 0), Names{});
    EXPECT_EQ(Found({0, 0}, std::numeric_limits<float>::infinity()), Names{});
    EXPECT_EQ(Found({std::nanf(""), 0}, 1), Names{});
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Physics2D.OverlapCircleAll: the radius must be positive and finite"), 2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Physics2D.OverlapCircleAll: the centre is not a finite point"));
}

TEST_F(Physics2DTest, SteadyQueriesAllocateNothing) {
    // Lays out ten columns and six rows, 30 m apart, with the row taken by integer division:
    // number 23 lands at (90, 60).
    for (int i = 0; i < 60; ++i) Polygon("Region", Vector3(30.0f * (i % 10), 30.0f * (i / 10), 0));
    GameObject* walker = GameObject::Create("Walker");
    std::vector<Collider2D*> found;
    // There are 60 shapes, so the result list cannot outgrow this and any allocation counted comes
    // from elsewhere.
    found.reserve(64);
    // Moves an object and queries around it with three radii, refilling the same vector, so both
    // moving and querying are covered by the count.
    auto frame = [&](int i) {
        walker->transform().SetPosition(Vector3(i * 0.5f, 20, 0));
        const Vector3 at = walker->transform().position();
        for (float radius : {20.0f, 60.0f, 90.0f}) Physics2D::OverlapCircleAll({at.x, at.y}, radius, found);
    };
    // Ten frames run before counting, so that storage set up on first use is not held against the
    // steady state.
    for (int i = 0; i < 10; ++i) frame(i);
    veyran::testing::AllocationCounter counter;
    // The walk goes on to x = 99.5, past regions the warm-up never came near, so a buffer that
    // still had to grow would be counted.
    for (int i = 10; i < 200; ++i) frame(i);
    EXPECT_EQ(counter.count(), 0);
}

}  // namespace
