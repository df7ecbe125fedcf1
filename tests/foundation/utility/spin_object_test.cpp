#include "foundation/utility/spin_object.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::SpinObject;
using veyran::testing::RuntimeTest;

constexpr float kQuarter = 0.25f;

class SpinObjectTest : public RuntimeTest {};

TEST_F(SpinObjectTest, TurnsAboutTheWorldAxesThenItsOwnAtGameTimeRates) {
    auto* top = engine::GameObject::Create("Top");
    top->transform().SetEulerAngles({90, 0, 0});  // its own z axis now points down
    auto* spin = top->AddComponent<SpinObject>();
    spin->SetObj(top);
    spin->SetWorldSpin({0, 90, 0});
    StepFrames(4, kQuarter);  // a quarter turn about world y
    engine::Vector3 up = top->transform().up();
    EXPECT_NEAR(up.x, 1, 1e-4);  // the own up axis, once +z, now points along +x

    spin->SetWorldSpin({0, 0, 0});
    spin->SetSelfSpin({0, 0, 180});
    engine::Vector3 forward = top->transform().forward();
    StepFrames(4, kQuarter);  // half a turn about its own forward axis leaves that axis alone
    EXPECT_NEAR(glm::dot(top->transform().forward(), forward), 1, 1e-4);
    EXPECT_NEAR(glm::dot(top->transform().up(), up), -1, 1e-4);

    engine::Time::SetTimeScale(0);
    engine::Quaternion held = top->transform().rotation();
    StepFrames(4, kQuarter);
    EXPECT_EQ(top->transform().rotation(), held);
}

}  // namespace
