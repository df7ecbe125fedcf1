/*
 * Drives a burst of items through simulated time and checks where they land, how high they bounce,
 * what is logged and when the burst object removes itself. Burst() builds the scene and sets up
 * the component before any frame is stepped; a test may then override some settings, steps time
 * and looks at the items. The fixture's burst reference reads as null once the object is
 * destroyed, and that is how the tests see that the component has finished.
 */
#include "world/setpieces/bounce_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "support/runtime_fixture.h"

namespace {

using engine::LogLevel;
using engine::Vector3;

class BounceItemsTest : public veyran::testing::RuntimeTest {
protected:
    // A burst at (10, 0, 5) of `count` items, 4 m out, bouncing 1 s up to 2 m.
    BounceItems* Burst(int count) {
        engine::GameObject* object = engine::GameObject::Create("Crate Burst");
        object->transform().SetPosition(kCentre);
        burst = object;
        std::vector<engine::Ref<engine::GameObject>> list;
        for (int i = 0; i < count; ++i) {
            // The component gets a Ref to the item while the test keeps a plain pointer, which
            // must not be used once the item has been destroyed.
            items.push_back(engine::GameObject::Create("Item"));
            list.emplace_back(items.back());
        }
        auto* bounce = object->AddComponent<BounceItems>();
        bounce->SetItems(std::move(list));
        bounce->SetBlastRadius(4);
        bounce->SetBounceTime(1);
        bounce->SetBounceHeightMultiplier(2);
        // The curve peaks at 1 halfway through, so with the height multiplier of 2 an item is 2 m
        // up after 0.5 s of the 1 s bounce.
        bounce->SetBounceCurve(engine::AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}}));
        bounce->SetSpeedCurve(engine::AnimationCurve::Constant(0, 1, 1));
        return bounce;
    }

    static constexpr Vector3 kCentre{10, 0, 5};
    engine::Ref<engine::GameObject> burst;
    std::vector<engine::GameObject*> items;
};

// Four items split the circle into steps of 90 degrees, turning from +x towards +z, so item 1
// lands at (10, 0, 9). A zero angle range and a radius factor fixed at 1 leave nothing to chance.
TEST_F(BounceItemsTest, FourItemsWithNoVarianceLandAlongTheFourAxesInOrderThenTheBurstGoes) {
    BounceItems* bounce = Burst(4);
    bounce->SetAngleVarianceRange({0, 0});
    bounce->SetBlastRadiusVarianceRange({1, 1});
    StepSeconds(0.5f);
    for (engine::GameObject* item : items)
        EXPECT_NEAR(item->transform().position().y, 2, 0.1f) << "mid-bounce";
    ASSERT_TRUE(burst.Get());
    EXPECT_EQ(bounce->movesCompleted(), 0);
    // Brings the total to 1.1 s, just past the 1 s bounce.
    StepSeconds(0.6f);
    const std::vector<Vector3> axes{{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_NEAR(glm::distance(items[i]->transform().position(), kCentre + axes[i] * 4.0f), 0, 0.15f)
            << "item " << i;
    EXPECT_FALSE(burst.Get()) << "removed once the fourth has landed";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(BounceItemsTest, VarianceKeepsEachItemWithinItsRangesAndTheSpeedCurveSetsThePace) {
    BounceItems* bounce = Burst(6);
    bounce->SetAngleVarianceRange({-0.2f, 0.2f});
    bounce->SetBlastRadiusVarianceRange({0.5f, 1.5f});
    bounce->SetSpeedCurve(engine::AnimationCurve::Constant(0, 1, 2));  // twice as fast: half a second
    StepSeconds(0.56f);
    EXPECT_FALSE(burst.Get());
    for (size_t i = 0; i < items.size(); ++i) {
        const Vector3 out = items[i]->transform().position() - kCentre;
        const float radius = glm::length(glm::vec2(out.x, out.z));
        // The variance is a factor on the 4 m radius, which allows 2 to 6 m; the 0.2 m on either
        // side is tolerance.
        EXPECT_GE(radius, 4 * 0.5f - 0.2f);
        EXPECT_LE(radius, 4 * 1.5f + 0.2f);
        const float angle = std::atan2(out.z, out.x);
        const float planned = 2 * engine::math::kPi * static_cast<float>(i) / 6;
        // The remainder wraps the difference into -pi..pi. Item 5 is planned at 5.24 rad but atan2
        // reports about -1.05, and the raw difference of -6.28 wraps to roughly 0.
        EXPECT_LE(std::abs(std::remainder(angle - planned, 2 * engine::math::kPi)), 0.2f + 0.05f)
            << "item " << i;
    }
}

TEST_F(BounceItemsTest, AnItemTakenAwayMidBounceStillCountsSoTheBurstGoes) {
    Burst(3);
    StepSeconds(0.3f);
    // The pointer is stale from here on, so the test only looks at the burst. A burst that waited
    // for three landings would never go.
    engine::Destroy(items[1]);
    StepSeconds(1);
    EXPECT_FALSE(burst.Get());
}

struct AuthoringCase {
    const char* name;
    int items;
    float bounceTime;
    float speed;        // the speed curve's constant value
    const char* error;  // told once
    bool burstGoes;
};

class BounceItemsAuthoringTest : public BounceItemsTest,
                                 public ::testing::WithParamInterface<AuthoringCase> {};

TEST_P(BounceItemsAuthoringTest, BadAuthoringIsToldOnceAndNoItemIsLeftHalfway) {
    const AuthoringCase& c = GetParam();
    BounceItems* bounce = Burst(c.items);
    bounce->SetBounceTime(c.bounceTime);
    bounce->SetSpeedCurve(engine::AnimationCurve::Constant(0, 1, c.speed));
    StepSeconds(2);
    // The two counts together mean that exactly one error was logged and that it was the expected
    // one, even after 2 s of frames.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
    EXPECT_EQ(!burst.Get(), c.burstGoes);
    // The distance includes height, so an item stuck in the air or left at the centre fails as
    // well. With no items the loop checks nothing.
    for (engine::GameObject* item : items)
        EXPECT_NEAR(glm::distance(item->transform().position(), kCentre), 4, 0.15f) << "landed on the ring";
}

INSTANTIATE_TEST_SUITE_P(Authoring, BounceItemsAuthoringTest,
                         ::testing::Values(AuthoringCase{"NoItems", 0, 1, 1, "has no items", false},
                                           AuthoringCase{"NoBounceTime", 3, 0, 1, "bounce time 0", true},
                                           AuthoringCase{"StalledSpeed", 3, 1, 0, "speed curve", true}),
                         veyran::testing::CaseName());

TEST_F(BounceItemsTest, EveryBurstDrawsTheSameVarianceAndLeavesTheGlobalSequenceAlone) {
    engine::Random::Seed(7);
    const float expected = engine::Random::Value();
    // Seeding again rewinds the sequence, so the final Value() equals the expected one only if
    // neither burst drew from the global generator in between.
    engine::Random::Seed(7);
    std::vector<Vector3> firstPlaces, secondPlaces;
    for (std::vector<Vector3>* places : {&firstPlaces, &secondPlaces}) {
        BounceItems* bounce = Burst(2);
        bounce->SetAngleVarianceRange({-1, 1});
        for (int i = 0; i < 2; ++i) places->push_back(bounce->CalculatePos(i));
        items.clear();
    }
    EXPECT_EQ(firstPlaces, secondPlaces);
    EXPECT_EQ(engine::Random::Value(), expected);
}

}  // namespace
