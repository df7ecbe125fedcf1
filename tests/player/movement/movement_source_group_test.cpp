/*
 * Checks how a group of movement requests is resolved into one velocity. The group keeps borrowed
 * pointers sorted by priority level. The highest override sets a threshold: requests below it are
 * masked, and those at or above it are summed, additives included. A request given a transform is
 * turned by its rotation before it counts. The tests own the requests, so they can end a request
 * or a group in either order, and they count logged errors to see that bad input is reported
 * without flooding the log.
 */
#include "player/movement/movement_source_group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/movement/movement_source.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::PrintTo;

using engine::LogLevel;
using engine::Vector3;
using Level = MovementPriorityLevel;
using Mode = MovementSource::MotionType;
using veyran::testing::RuntimeTest;

constexpr Mode kOverride = Mode::Override;
constexpr Mode kAdditive = Mode::Additive;

// A plain aggregate, so the table below can write a request as {level, mode, movement}.
struct Request {
    Level level;
    Mode mode;
    Vector3 movement;
};

// Passes no transform, so the movement is taken as world space. The tag is the text that logged
// errors quote, which lets a test tell whose error it counted.
std::unique_ptr<MovementSource> Make(const Request& r, const char* tag = "Test") {
    return std::make_unique<MovementSource>(r.movement, nullptr, r.level, r.mode, tag);
}

// Compares each component with a small tolerance, since rotated vectors do not come out exact.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// ---- combining -------------------------------------------------------------------------------------

struct CombineCase {
    const char* name;
    std::vector<Request> requests;  // in the order of adding
    Vector3 expected;
};

class MovementCombineTest : public RuntimeTest, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(MovementCombineTest, SumsEveryRequestAtOrAboveTheHighestOverride) {
    const CombineCase& c = GetParam();
    MovementSourceGroup group;
    // Declared after the group, so the requests are deleted first and take themselves out of a
    // group that is still alive.
    std::vector<std::unique_ptr<MovementSource>> held;
    for (const Request& r : c.requests) {
        held.push_back(Make(r));
        // The group gets the address of the request itself. When the vector grows it moves the
        // unique_ptrs, not the requests, so pointers added earlier stay valid.
        group.AddMovementSource(held.back().get());
    }
    // In OverrideKeepsHigherAdditives the dodge sets the threshold: the stick's (1, 0, 0) drops
    // out, and (0, 0, 8) + (0.5, 0, 0) gives (0.5, 0, 8). In HighestOverrideMasksLowerOverride the
    // conversation's zero velocity still masks the dodge and the wind, leaving only the debug
    // fly's (0, 1, 0).
    ExpectNear(group.GetFinalMovement(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MovementCombineTest,
                         ::testing::Values(CombineCase{"Empty", {}, {0, 0, 0}},
                                           CombineCase{"OnlyAdditives",
                                                       {{Level::UserInput, kAdditive, {1, 0, 0}},
                                                        {Level::Wind, kAdditive, {0, 0, 2}},
                                                        {Level::FlameBoost, kAdditive, {0, 3, 0}}},
                                                       {1, 3, 2}},
                                           // A dodge masks the stick but not the wind above it.
                                           CombineCase{"OverrideKeepsHigherAdditives",
                                                       {{Level::UserInput, kAdditive, {1, 0, 0}},
                                                        {Level::Dodge, kOverride, {0, 0, 8}},
                                                        {Level::Wind, kAdditive, {0.5f, 0, 0}}},
                                                       {0.5f, 0, 8}},
                                           CombineCase{"HighestOverrideMasksLowerOverride",
                                                       {{Level::Dodge, kOverride, {0, 0, 8}},
                                                        {Level::Conversation, kOverride, {0, 0, 0}},
                                                        {Level::Wind, kAdditive, {1, 0, 0}},
                                                        {Level::DebugFly, kAdditive, {0, 1, 0}}},
                                                       {0, 1, 0}},
                                           CombineCase{"OverrideAndAdditiveOfOneLevelBothCount",
                                                       {{Level::GetHit, kAdditive, {1, 0, 0}},
                                                        {Level::GetHit, kOverride, {0, 0, 2}},
                                                        {Level::UserInput, kAdditive, {5, 5, 5}}},
                                                       {1, 0, 2}},
                                           CombineCase{"LowestOverrideStillMasksNothingAbove",
                                                       {{Level::Gravity, kOverride, {0, -9, 0}},
                                                        {Level::UserInput, kAdditive, {1, 0, 0}}},
                                                       {1, -9, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MovementSourceGroupOrderTest, KeepsRequestsSortedHighestPriorityFirstWhateverTheOrderOfAdding) {
    MovementSourceGroup group;
    auto low = Make({Level::UserInput, kAdditive, {}});
    auto high = Make({Level::Cutscene, kAdditive, {}});
    auto middle = Make({Level::Dodge, kAdditive, {}});
    group.AddMovementSource(low.get());
    group.AddMovementSource(high.get());
    // Added last but belongs between the other two, so neither appending nor putting it in front
    // would give the expected order.
    group.AddMovementSource(middle.get());
    EXPECT_THAT(group.movementSources(), ::testing::ElementsAre(high.get(), middle.get(), low.get()));
}

// ---- influence -------------------------------------------------------------------------------------

TEST(MovementSourceGroupInfluenceTest, CountsOnlyRequestsAtOrAboveTheThresholdThatTheGroupHolds) {
    MovementSourceGroup group;
    auto stick = Make({Level::UserInput, kAdditive, {}});
    auto dodge = Make({Level::Dodge, kOverride, {}});
    auto wind = Make({Level::Wind, kAdditive, {}});
    // Never added. Its level is above every threshold in this test, so a false answer for it can
    // come only from the membership check.
    auto stranger = Make({Level::DebugFly, kOverride, {}});
    group.AddMovementSource(stick.get());
    EXPECT_TRUE(group.HasInfluence(stick.get()));  // alone, the lowest sets the threshold
    // The override raises the threshold from the stick's level to the dodge's: the stick loses its
    // influence, while the wind above keeps it.
    group.AddMovementSource(dodge.get());
    group.AddMovementSource(wind.get());
    EXPECT_FALSE(group.HasInfluence(stick.get()));
    EXPECT_TRUE(group.HasInfluence(dodge.get()));
    EXPECT_TRUE(group.HasInfluence(wind.get()));
    EXPECT_FALSE(group.HasInfluence(stranger.get()));
    EXPECT_FALSE(group.HasInfluence(nullptr));
}

// ---- local space -----------------------------------------------------------------------------------

class MovementLocalSpaceTest : public RuntimeTest {};

TEST_F(MovementLocalSpaceTest, TurnsMovementByTheTransformsRotationOnly) {
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    camera->transform().SetRotation(engine::math::YawRotation(90));
    // The scale and position are there to be ignored. Applying them would stretch the result to
    // length 3 or shift it by 10.
    camera->transform().SetLocalScale({3, 3, 3});
    camera->transform().SetPosition({10, 0, 10});
    MovementSource source({0, 0, 1}, &camera->transform(), Level::UserInput, kAdditive, "Stick");
    MovementSourceGroup group;
    group.AddMovementSource(&source);
    // A yaw of +90 degrees takes +z to +x, so a forward push becomes (1, 0, 0).
    ExpectNear(group.GetFinalMovement(), {1, 0, 0});
}

TEST_F(MovementLocalSpaceTest, TreatsADestroyedTransformAsWorldSpace) {
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    camera->transform().SetRotation(engine::math::YawRotation(90));
    MovementSource source({0, 0, 1}, &camera->transform(), Level::UserInput, kAdditive, "Stick");
    MovementSourceGroup group;
    group.AddMovementSource(&source);
    // Destroyed at once rather than later, so the request must already see its transform as gone
    // in the next line.
    engine::DestroyImmediate(camera);
    EXPECT_EQ(source.localSpaceObject(), nullptr);
    // The movement comes back unturned. A rotation still in use would give (1, 0, 0).
    ExpectNear(group.GetFinalMovement(), {0, 0, 1});
}

// ---- membership and destruction ----------------------------------------------------------------------

class MovementSourceLifetimeTest : public RuntimeTest {};

TEST_F(MovementSourceLifetimeTest, AddingTheSameRequestTwiceLeavesOneEntry) {
    MovementSourceGroup group;
    auto source = Make({Level::UserInput, kAdditive, {1, 0, 0}});
    group.AddMovementSource(source.get());
    group.AddMovementSource(source.get());
    EXPECT_EQ(group.movementSources().size(), 1u);
    // A second entry would have been summed as well and given (2, 0, 0).
    ExpectNear(group.GetFinalMovement(), {1, 0, 0});
}

TEST_F(MovementSourceLifetimeTest, DestroyRemovesTheRequestFromEveryGroupOnceAndRaisesItsEventOnce) {
    MovementSourceGroup first, second;
    auto source = Make({Level::Dodge, kOverride, {0, 0, 8}});
    // Attached before the first Destroy, so it sees both calls and can show that only one raised
    // the event.
    veyran::testing::EventRecorder raised(source->destroyEvent());
    first.AddMovementSource(source.get());
    second.AddMovementSource(source.get());
    source->Destroy();
    EXPECT_TRUE(source->destroyed());
    EXPECT_TRUE(first.movementSources().empty());
    EXPECT_TRUE(second.movementSources().empty());
    // A second Destroy must do nothing: the request has already left its groups and told its
    // listeners.
    source->Destroy();
    EXPECT_EQ(raised.count(), 1u);
}

TEST_F(MovementSourceLifetimeTest, RemovalKeepsTheOrderOfTheRest) {
    MovementSourceGroup group;
    auto a = Make({Level::Cutscene, kAdditive, {}});
    auto b = Make({Level::Dodge, kAdditive, {}});
    auto c = Make({Level::UserInput, kAdditive, {}});
    for (auto* s : {a.get(), b.get(), c.get()}) group.AddMovementSource(s);
    // Taking out the middle entry must leave its neighbours in order, because resolving depends on
    // the highest priority coming first.
    b->Destroy();
    EXPECT_THAT(group.movementSources(), ::testing::ElementsAre(a.get(), c.get()));
}

TEST_F(MovementSourceLifetimeTest, DeletingARequestWithoutDestroyTakesItOutOfItsGroups) {
    MovementSourceGroup group;
    auto source = Make({Level::Conversation, kOverride, {0, 0, 0}});
    auto stick = Make({Level::UserInput, kAdditive, {1, 0, 0}});
    group.AddMovementSource(source.get());
    group.AddMovementSource(stick.get());
    // Only the destructor runs here, with no call to Destroy. If the entry stayed, the group would
    // hold a dangling pointer.
    source.reset();
    ASSERT_EQ(group.movementSources().size(), 1u);
    // The deleted request was an override of zero velocity that masked the stick; the stick's
    // movement returning shows that the threshold went with it.
    ExpectNear(group.GetFinalMovement(), {1, 0, 0});
}

TEST_F(MovementSourceLifetimeTest, ARequestOutlivingItsGroupCanStillBeDestroyed) {
    auto source = Make({Level::UserInput, kAdditive, {1, 0, 0}});
    {
        // The inner scope ends the group while the request is still alive, so the group's end has
        // to break the link from its side.
        MovementSourceGroup group;
        group.AddMovementSource(source.get());
    }
    source->Destroy();  // the gone group must not be called
    EXPECT_TRUE(source->destroyed());
}

// A destroyed override left in a group would never leave it and would hold the character still
// for good: the group refuses it and says so.
TEST_F(MovementSourceLifetimeTest, RefusesARequestDestroyedBeforeItIsAdded) {
    MovementSourceGroup group;
    auto stick = Make({Level::UserInput, kAdditive, {1, 0, 0}});
    auto hold = Make({Level::Cutscene, kOverride, {0, 0, 0}}, "Crystal bridge");
    group.AddMovementSource(stick.get());
    // The order is the point: the request leaves its groups when it is destroyed, and this one is
    // in none yet, so nothing would remove it after a later add.
    hold->Destroy();
    group.AddMovementSource(hold.get());
    EXPECT_EQ(group.movementSources().size(), 1u);
    ExpectNear(group.GetFinalMovement(), {1, 0, 0});
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Crystal bridge\" was destroyed before it was added"), 1);
}

TEST_F(MovementSourceLifetimeTest, RefusesNoRequestWithAnError) {
    MovementSourceGroup group;
    group.AddMovementSource(nullptr);
    EXPECT_TRUE(group.movementSources().empty());
    // A null request is reported and dropped, so the list never holds an entry that resolving
    // would have to check.
    EXPECT_EQ(log.Count(LogLevel::Error, "AddMovementSource was given no request"), 1);
}

// ---- bad values ------------------------------------------------------------------------------------

class MovementSourceValueTest : public RuntimeTest {};

TEST_F(MovementSourceValueTest, ANonFiniteVelocityCountsAsZeroWithOneErrorUntilAFiniteOneIsSet) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MovementSourceGroup group;
    auto stick = Make({Level::UserInput, kAdditive, {1, 0, 0}}, "User Input");
    auto wind = Make({Level::Wind, kAdditive, {0, 0, 1}});
    group.AddMovementSource(stick.get());
    group.AddMovementSource(wind.get());
    // Three bad writes stand for a source that is set every frame: only the first may log. One bad
    // component voids the whole vector, so the finite z of 2 does not count either and only the
    // wind's (0, 0, 1) remains.
    for (int frame = 0; frame < 3; ++frame) stick->SetMovement({nan, 0, 2});
    ExpectNear(group.GetFinalMovement(), {0, 0, 1});
    EXPECT_EQ(log.Count(LogLevel::Error, "\"User Input\""), 1);

    // A finite value takes effect at once and also re-arms the report, so the infinity written
    // next logs a second error.
    stick->SetMovement({2, 0, 0});
    ExpectNear(group.GetFinalMovement(), {2, 0, 1});
    stick->SetMovement({0, std::numeric_limits<float>::infinity(), 0});
    EXPECT_EQ(log.Count(LogLevel::Error, "\"User Input\""), 2);
}

TEST_F(MovementSourceValueTest, ANonFiniteVelocityAtConstructionCountsAsZero) {
    // The constructor must check its value as SetMovement does, or a NaN could reach the sum
    // without any setter being called.
    auto source = Make({Level::UserInput, kAdditive, {0, std::nanf(""), 0}}, "Knock-back");
    ExpectNear(source->movement(), {0, 0, 0});
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Knock-back\""), 1);
}

}  // namespace
