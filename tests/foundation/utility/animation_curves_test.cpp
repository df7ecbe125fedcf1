/*
 * Checks the curves of a newly created AnimationCurves asset by their shape: end values, direction
 * and a few points between. The asset is created first because the curves are then read through
 * instance(), which is expected to return that same object.
 */
#include "foundation/utility/animation_curves.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::AnimationCurves;

class AnimationCurvesTest : public veyran::testing::RuntimeTest {};

TEST_F(AnimationCurvesTest, NewAssetHasCurvesThatFitTheirNames) {
    auto* created = engine::Assets::Create<AnimationCurves>();
    ASSERT_EQ(AnimationCurves::instance(), created);
    const AnimationCurves& curves = *AnimationCurves::instance();

    const std::pair<const char*, const engine::AnimationCurve*> rising[] = {
        {"ease", &curves.ease}, {"easeIn", &curves.easeIn}, {"easeOut", &curves.easeOut}};
    for (const auto& [name, curve] : rising) {
        SCOPED_TRACE(name);
        EXPECT_FLOAT_EQ(curve->Evaluate(0), 0);
        EXPECT_FLOAT_EQ(curve->Evaluate(1), 1);
        EXPECT_FLOAT_EQ(curve->Evaluate(3), 1);  // held past the end
        // Starts at 0.05 so that the earlier sample never lies before 0; the 1e-5 leaves room for
        // float rounding on flat stretches.
        for (float t = 0.05f; t <= 1.0f; t += 0.05f)
            EXPECT_GE(curve->Evaluate(t), curve->Evaluate(t - 0.05f) - 1e-5f) << t;
    }
    EXPECT_NEAR(curves.ease.Evaluate(0.5f), 0.5f, 1e-4);
    // A straight line would give 0.25 here, so the two bounds tell a slow start from a fast one.
    EXPECT_LT(curves.easeIn.Evaluate(0.25f), 0.2f);
    EXPECT_GT(curves.easeOut.Evaluate(0.25f), 0.3f);

    EXPECT_FLOAT_EQ(curves.pingPong.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(curves.pingPong.Evaluate(1), 0);

    EXPECT_FLOAT_EQ(curves.bounce.Evaluate(0.4f), 1);
    EXPECT_LT(curves.bounce.Evaluate(0.6f), 0.9f);  // the rebound
    EXPECT_FLOAT_EQ(curves.bounce.Evaluate(1), 1);
    for (float t = 0; t <= 1.0f; t += 0.01f) EXPECT_LE(curves.bounce.Evaluate(t), 1.05f) << t;
}

}  // namespace
