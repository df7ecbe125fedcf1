/*
 * Checks the direction that a PositionData angle stands for, and that the GlobalReferences asset
 * can be reached through its static instance. Angles are read as degrees about the vertical,
 * starting from +z and growing toward +x. The instance check creates the asset first, because the
 * lookup has to find that same object.
 */
#include "foundation/utility/global_references.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class GlobalReferencesTest : public veyran::testing::RuntimeTest {};

TEST_F(GlobalReferencesTest, ObjectPlacedFromAPositionAtNinetyDegreesFacesPlusX) {
    auto* place = engine::Assets::Create<PositionData>("Checkpoint", engine::Vector3(4, 1, -2), 90.0f);
    engine::GameObject* object = engine::GameObject::Create("Placed");
    object->transform().SetPositionAndRotation(place->position, place->rotation());

    // Forward is +z before the turn, so a yaw of 90 takes it to +x.
    const engine::Vector3 forward = object->transform().forward();
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.y, 0, 1e-5);
    EXPECT_NEAR(forward.z, 0, 1e-5);
    // A pure turn about the vertical: the object's up stays world up.
    const engine::Vector3 up = object->transform().up();
    EXPECT_NEAR(up.y, 1, 1e-5);
    // Exact equality holds because the position is handed over as it is, while the turned vectors
    // above carry rounding.
    EXPECT_EQ(object->transform().position(), engine::Vector3(4, 1, -2));
}

TEST_F(GlobalReferencesTest, AngleZeroFacesPlusZAndMinusNinetyFacesMinusX) {
    // These are plain local objects, since the rotation depends on the stored angle and needs no
    // registered asset.
    const PositionData ahead("Ahead", {}, 0.0f);
    const PositionData left("Left", {}, -90.0f);
    const engine::Vector3 aheadForward = ahead.rotation() * engine::math::Forward();
    const engine::Vector3 leftForward = left.rotation() * engine::math::Forward();
    EXPECT_NEAR(aheadForward.z, 1, 1e-5);
    EXPECT_NEAR(leftForward.x, -1, 1e-5);
}

TEST_F(GlobalReferencesTest, TheOneAssetIsReachedThroughInstanceWithItsStartPosition) {
    auto* start = engine::Assets::Create<PositionData>("GameStart", engine::Vector3(10, 0, 5), 180.0f);
    auto* references = engine::Assets::Create<GlobalReferences>("GlobalReferences");
    references->gameStartPosition = start;
    // ASSERT stops here if the lookup fails, because the next lines go through the returned
    // pointer.
    ASSERT_EQ(GlobalReferences::instance(), references);
    EXPECT_EQ(GlobalReferences::instance()->gameStartPosition.Get(), start);
    EXPECT_FALSE(GlobalReferences::instance()->quitToMainMenuEvent);  // unset fields stay empty
    // An empty log shows that neither the lookup nor the unset event field was reported as an
    // error.
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
