#include "player/traversal/grappling_point.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class GrapplingPointTest : public veyran::testing::RuntimeTest {
protected:
    static bool Registered(GrapplingPoint* point) {
        return GrapplingPoint::grapplingPoints().contains(point);
    }
};

// The grapple scores only enabled points: the registry follows each point's enabling both ways, the
// second time too, and forgets a destroyed one.
TEST_F(GrapplingPointTest, TheRegistryHoldsExactlyTheEnabledPoints) {
    auto* pole = engine::GameObject::Create("Pole")->AddComponent<GrapplingPoint>();
    auto* hook = engine::GameObject::Create("Hook")->AddComponent<GrapplingPoint>();
    StepFrames(1);
    EXPECT_TRUE(Registered(pole));
    EXPECT_TRUE(Registered(hook));

    for (int round = 0; round < 2; ++round) {
        pole->SetEnabled(false);
        EXPECT_FALSE(Registered(pole)) << round;
        hook->gameObject().SetActive(false);
        EXPECT_FALSE(Registered(hook)) << round;
        pole->SetEnabled(true);
        hook->gameObject().SetActive(true);
        EXPECT_TRUE(Registered(pole)) << round;
        EXPECT_TRUE(Registered(hook)) << round;
    }

    engine::Destroy(&hook->gameObject());
    StepFrames(1);
    EXPECT_EQ(GrapplingPoint::grapplingPoints().size(), 1u);
}

}  // namespace
