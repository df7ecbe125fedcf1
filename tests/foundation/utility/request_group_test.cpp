/*
 * Runs one set of rules over eight request groups that differ in request type, order and error
 * text. A traits struct per group supplies the order, the expected messages and ways to build a
 * group, build a request and read its tag; the typed fixture uses these so that each test body is
 * written once. The tests hold requests through owning handles, end them by Destroy or by
 * deletion, and compare the tags left in the group. Walks are checked while their own bodies end,
 * add or clear requests. A last test covers the owner's name in errors.
 */
#include "foundation/utility/request_group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/game_time_freeze.h"
#include "foundation/utility/disableable_value.h"
#include "foundation/utility/enableable_value.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "player/movement/gravity_freeze_group.h"
#include "player/movement/movement_source_group.h"
#include "player/movement/rotation_source_group.h"
#include "story/interaction/button_prompt_group.h"
#include "support/runtime_fixture.h"

namespace {

using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// ---- the groups in use, one traits struct each ------------------------------------------------------
// Make(tag, level) gives a live request and its holder; the level only counts where the group sorts.

struct MovementGroup {
    using Group = RequestGroup<MovementSource, MovementSourceRules>;
    // Selects the expected list in the order test and tells the mid-walk test which end a newcomer
    // joins.
    static constexpr RequestOrder kOrder = RequestOrder::HighestFirst;
    static constexpr const char* kNoRequest = "MovementSourceGroup: AddMovementSource was given no request";
    // The tag appears in the message, so a refused request must still be readable after Destroy.
    static std::string Refused(const std::string& tag) {
        return "MovementSourceGroup: the movement request \"" + tag + "\" was destroyed before it was added";
    }
    static std::unique_ptr<Group> MakeGroup(Group::Listener left) {
        return std::make_unique<Group>(nullptr, std::move(left));
    }
    // The level is cast straight to the priority enum, so tests can rank requests with plain
    // numbers; a larger one sorts nearer the front.
    static auto Make(const std::string& tag, int level) {
        return std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr,
                                                static_cast<MovementPriorityLevel>(level),
                                                MovementSource::MotionType::Additive, tag);
    }
    static std::string Tag(const MovementSource& request) { return request.tag(); }
};

struct RotationGroup {
    using Group = RequestGroup<RotationSource, RotationSourceRules>;
    static constexpr RequestOrder kOrder = RequestOrder::HighestFirst;
    static constexpr const char* kNoRequest = "RotationSourceGroup: AddRotationSource was given no request";
    static std::string Refused(const std::string& tag) {
        return "RotationSourceGroup: the yaw request \"" + tag + "\" was destroyed before it was added";
    }
    static std::unique_ptr<Group> MakeGroup(Group::Listener left) {
        return std::make_unique<Group>(nullptr, std::move(left));
    }
    static auto Make(const std::string& tag, int level) {
        return std::make_unique<RotationSource>(0, static_cast<RotationPriorityLevel>(level), tag, 0);
    }
    static std::string Tag(const RotationSource& request) { return request.tag(); }
};

struct GravityGroup {
    using Group = RequestGroup<GravityFreeze, GravityFreezeRules>;
    static constexpr RequestOrder kOrder = RequestOrder::AsAdded;
    static constexpr const char* kNoRequest = "GravityFreezeGroup: AddGravityFreeze was given no freeze";
    static std::string Refused(const std::string& tag) {
        return "GravityFreezeGroup: the gravity freeze \"" + tag + "\" was destroyed before it was added";
    }
    static std::unique_ptr<Group> MakeGroup(Group::Listener left) {
        return std::make_unique<Group>(nullptr, std::move(left));
    }
    // The unnamed level keeps the signature the same as in the sorted groups, so the typed tests
    // can call Make(tag, level) for all of them.
    static auto Make(const std::string& tag, int) { return std::make_unique<GravityFreeze>(tag); }
    static std::string Tag(const GravityFreeze& request) { return request.tag(); }
};

// The rig's group names its player's object in errors; this one stands on "Jory".
struct CameraGroup {
    using Group = Actor_Camera2::CameraSourceGroup;
    // Among equal levels the newest goes in front: with b2 held at level 3, b3 at the same level
    // lands before it.
    static constexpr RequestOrder kOrder = RequestOrder::HighestFirstNewerOnTop;
    static constexpr const char* kNoRequest =
        "Actor_Camera2 on \"Jory\": AddCameraSource was given no request";
    static std::string Refused(const std::string& tag) {
        return "Actor_Camera2 on \"Jory\": the camera request \"" + tag +
               "\" was destroyed before it was added";
    }
    static std::unique_ptr<Group> MakeGroup(Group::Listener left) {
        // The component ties the group to a named object, which its messages quote.
        const auto* on = engine::GameObject::Create("Jory")->AddComponent<engine::Component>();
        return std::make_unique<Group>(on, std::move(left));
    }
    static auto Make(const std::string& tag, int level) {
        return CameraSource::Create(static_cast<CameraPriorityLevel>(level), {0, 0, 0},
                                    engine::math::Identity(), 60, 1, false, tag);
    }
    static std::string Tag(const CameraSource& request) { return request.tag; }
};

struct TimeFreezeGroup {
    using Group = RequestGroup<GameTimeFreeze, GameTimeFreezeRules>;
    static constexpr RequestOrder kOrder = RequestOrder::AsAdded;
    static constexpr const char* kNoRequest = "GameTime: AddTimeFreeze was given no token";
    static std::string Refused(const std::string& tag) {
        // This message is worded differently from the other groups', so each traits struct spells
        // out its own text.
        return "GameTime: the time freeze \"" + tag + "\" was added after it was destroyed";
    }
    static std::unique_ptr<Group> MakeGroup(Group::Listener left) {
        return std::make_unique<Group>(nullptr, std::move(left));
    }
    static auto Make(const std::string& tag, int) { return std::make_unique<GameTimeFreeze>(tag); }
    static std::string Tag(const GameTimeFreeze& request) { return request.tag(); }
};

// The counters' groups: a token carries its label alone.
struct EnablerGroup {
    using Group = RequestGroup<Corvo::Common::Utility::Enabler, Corvo::Common::Utility::EnablerRules>;
    static constexpr RequestOrder kOrder = RequestOrder::AsAdded;
    static constexpr const char* kNoRequest = "EnableableValue: AddEnabler was given no token";
    static std::string Refused(const std::string& tag) {
        return "EnableableValue: the enabler \"" + tag + "\" was destroyed before it was added";
    }
    static std::unique_ptr<Group> MakeGroup(Group::Listener left) {
        return std::make_unique<Group>(nullptr, std::move(left));
    }
    static auto Make(const std::string& tag, int) {
        return std::make_unique<Corvo::Common::Utility::Enabler>(tag);
    }
    static std::string Tag(const Corvo::Common::Utility::Enabler& request) { return request.tag(); }
};

struct DisablerGroup {
    using Group = RequestGroup<Corvo::Common::Utility::Disabler, Corvo::Common::Utility::DisablerRules>;
    static constexpr RequestOrder kOrder = RequestOrder::AsAdded;
    static constexpr const char* kNoRequest = "DisableableValue: AddDisabler was given no token";
    static std::string Refused(const std::string& tag) {
        return "DisableableValue: the disabler \"" + tag + "\" was destroyed before it was added";
    }
    static std::unique_ptr<Group> MakeGroup(Group::Listener left) {
        return std::make_unique<Group>(nullptr, std::move(left));
    }
    static auto Make(const std::string& tag, int) {
        return std::make_unique<Corvo::Common::Utility::Disabler>(tag);
    }
    static std::string Tag(const Corvo::Common::Utility::Disabler& request) { return request.tag(); }
};

struct ButtonPromptTokens {
    using Group = RequestGroup<ButtonPrompt, ButtonPromptRules>;
    static constexpr RequestOrder kOrder = RequestOrder::HighestFirst;
    static constexpr const char* kNoRequest = "ButtonPromptGroup: AddButtonPrompt was given no prompt";
    static std::string Refused(const std::string& tag) {
        return "ButtonPromptGroup: the button prompt \"" + tag + "\" was destroyed before it was added";
    }
    static std::unique_ptr<Group> MakeGroup(Group::Listener left) {
        return std::make_unique<Group>(nullptr, std::move(left));
    }
    static auto Make(const std::string& tag, int level) {
        return std::make_unique<ButtonPrompt>(tag, static_cast<ButtonPromptPriorityLevel>(level),
                                              "Character.Interact", engine::Vector3(0, 0, 0), false, false);
    }
    static std::string Tag(const ButtonPrompt& request) { return request.tag(); }
};

// ---- the rules, for every group ------------------------------------------------------------------

template <class Traits>
class RequestGroupRulesTest : public veyran::testing::RuntimeTest {
protected:
    using Group = typename Traits::Group;
    using Holder = decltype(Traits::Make("", 0));
    using Request = typename Holder::element_type;

    // With the default empty listener the group has nobody to tell, for tests that look at its
    // contents alone.
    std::unique_ptr<Group> MakeGroup(typename Group::Listener left = {}) {
        return Traits::MakeGroup(std::move(left));
    }

    // Live requests with these tags, added to `group` so that it holds them in this order whatever
    // its order rule (the levels go down).
    std::vector<Holder> Fill(Group& group, std::vector<std::string> tags) {
        std::vector<Holder> held;
        // Three tags get levels 3, 2 and 1, so a sorted group puts each new request behind the
        // earlier ones, just where a group that keeps the order of adding puts it.
        int level = static_cast<int>(tags.size());
        for (const std::string& tag : tags) {
            held.push_back(Traits::Make(tag, level--));
            group.Add(held.back().get());
        }
        // The caller must keep this vector: dropping a holder deletes its request, which then
        // leaves the group.
        return held;
    }

    static std::vector<std::string> Tags(const std::vector<Request*>& requests) {
        std::vector<std::string> tags;
        for (const Request* request : requests) tags.push_back(Traits::Tag(*request));
        return tags;
    }
};

using Groups = ::testing::Types<MovementGroup, RotationGroup, GravityGroup, CameraGroup, TimeFreezeGroup,
                                EnablerGroup, DisablerGroup, ButtonPromptTokens>;
TYPED_TEST_SUITE(RequestGroupRulesTest, Groups);

TYPED_TEST(RequestGroupRulesTest, RefusesNoRequestAndAnEndedOneWithOneErrorEach) {
    auto group = this->MakeGroup();
    auto held = this->Fill(*group, {"Kept"});
    auto ended = TypeParam::Make("Ended", 1);
    // Destroy ends the request but leaves the object alive in its holder, so Add receives a valid
    // pointer and has to look at its ended state.
    ended->Destroy();
    EXPECT_FALSE(group->Add(nullptr));
    EXPECT_FALSE(group->Add(ended.get()));
    EXPECT_THAT(this->Tags(group->requests()), ElementsAre("Kept"));
    EXPECT_EQ(this->log.Count(LogLevel::Error, TypeParam::kNoRequest), 1);
    EXPECT_EQ(this->log.Count(LogLevel::Error, TypeParam::Refused("Ended")), 1);
    EXPECT_EQ(this->log.Count(LogLevel::Error), 2);
}

TYPED_TEST(RequestGroupRulesTest, HoldsARequestOnceAndOneEndReleasesIt) {
    auto group = this->MakeGroup();
    auto request = TypeParam::Make("Twice", 1);
    int ended = 0;
    request->destroyEvent().AddListener([&ended](auto* const&) { ++ended; });
    EXPECT_TRUE(group->Add(request.get()));
    // A duplicate is refused with false and no error, unlike a null or ended request; the count of
    // zero errors below covers this.
    EXPECT_FALSE(group->Add(request.get()));
    EXPECT_EQ(group->size(), 1u);
    request->Destroy();
    // The second call must do nothing: the event fires on the first Destroy alone, so `ended`
    // stays at 1.
    request->Destroy();
    EXPECT_TRUE(group->empty());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(this->log.Count(LogLevel::Error), 0);

    auto fresh = TypeParam::Make("Twice", 1);  // the effect starts again with a new request
    EXPECT_TRUE(group->Add(fresh.get()));
    EXPECT_TRUE(group->Contains(fresh.get()));
}

// Destroy and deletion end a request alike: it leaves every group holding it, once, and the group
// tells its owner after it has let go.
TYPED_TEST(RequestGroupRulesTest, AnEndedRequestLeavesEveryGroupAndTheRestKeepTheirOrder) {
    std::vector<std::string> left;
    // The listener needs the group to query it, but the group is built from the listener, so a
    // pointer is captured by reference and filled in afterwards.
    typename TestFixture::Group* first = nullptr;
    auto firstGroup = this->MakeGroup(
        typename TestFixture::Group::Listener([&](typename TestFixture::Request* const& request) {
            // Runs inside the group's notification. It reads the tag even when the request is
            // being deleted, so the group has to tell its owner while the object is still
            // readable, and the suffix would show up in `left` if the group had not yet let go.
            left.push_back(TypeParam::Tag(*request) + (first->Contains(request) ? " (still held)" : ""));
        }));
    first = firstGroup.get();
    auto second = this->MakeGroup();
    auto held = this->Fill(*first, {"a", "b", "c"});
    for (auto& request : held) second->Add(request.get());

    held[1]->Destroy();
    EXPECT_THAT(this->Tags(first->requests()), ElementsAre("a", "c"));
    EXPECT_THAT(this->Tags(second->requests()), ElementsAre("a", "c"));
    // Deleting without Destroy first has to take the same way out, reported once as "c".
    held[2].reset();
    EXPECT_THAT(this->Tags(first->requests()), ElementsAre("a"));
    EXPECT_THAT(this->Tags(second->requests()), ElementsAre("a"));
    EXPECT_THAT(left, ElementsAre("b", "c"));
}

TYPED_TEST(RequestGroupRulesTest, ARequestCanEndAfterItsGroupHasGone) {
    auto group = this->MakeGroup();
    auto held = this->Fill(*group, {"Destroyed", "Deleted"});
    // The requests outlive their group here, so the group has to unhook itself from them or their
    // ending would call into freed memory.
    group.reset();
    held[0]->Destroy();  // must reach no group
    held[1].reset();
    EXPECT_TRUE(held[0]->destroyed());
}

// a, b, a newcomer at b's level, then the way back: b ends and another newcomer of that level comes.
TYPED_TEST(RequestGroupRulesTest, KeepsItsOrderWhateverTheOrderOfAdding) {
    auto group = this->MakeGroup();
    std::vector<typename TestFixture::Holder> held;
    // After these four adds a highest-first group holds b, b2, mid, low, and a newer-on-top group
    // holds b2, b, mid, low.
    for (const auto& [tag, level] :
         std::vector<std::pair<std::string, int>>{{"low", 1}, {"b", 3}, {"mid", 2}, {"b2", 3}}) {
        held.push_back(TypeParam::Make(tag, level));
        group->Add(held.back().get());
    }
    held[1]->Destroy();
    held.push_back(TypeParam::Make("b3", 3));
    group->Add(held.back().get());

    std::vector<std::string> expected;
    // After b leaves, b3 goes to the tail in added order, behind b2 in HighestFirst, and ahead of
    // b2 in HighestFirstNewerOnTop.
    switch (TypeParam::kOrder) {
        case RequestOrder::AsAdded:
            expected = {"low", "mid", "b2", "b3"};
            break;
        case RequestOrder::HighestFirst:
            expected = {"b2", "b3", "mid", "low"};
            break;
        case RequestOrder::HighestFirstNewerOnTop:
            expected = {"b3", "b2", "mid", "low"};
            break;
    }
    EXPECT_THAT(this->Tags(group->requests()), ElementsAreArray(expected));
}

// What a walk's body does when it meets `at`: end some requests, by Destroy or by deletion, or let
// go of them all.
struct MidWalkCase {
    const char* name;
    bool backward;
    // Tag of the request whose visit triggers the actions; on other visits the body just records.
    const char* at;
    std::vector<std::string> destroy;
    std::vector<std::string> remove;  // deleted
    bool clear;
    // In walk order, so a backward case reads from d down.
    std::vector<std::string> visited;
    // Front to back, whichever way the walk went.
    std::vector<std::string> heldAfter;
};

// Each case starts from a, b, c, d. In the first, the visit to b destroys b and deletes d, so the
// walk goes on to c and stops: visited a, b, c and held a, c. In the fourth, walking back, the
// visit to c destroys a and deletes c itself, so b is next and last, leaving b, d.
const std::vector<MidWalkCase> kMidWalkCases = {
    {"ForwardEndsItselfAndOneAhead", false, "b", {"b"}, {"d"}, false, {"a", "b", "c"}, {"a", "c"}},
    {"ForwardEndsOneBehind", false, "c", {}, {"a"}, false, {"a", "b", "c", "d"}, {"b", "c", "d"}},
    {"ForwardEndsTheOneAfterItself", false, "a", {"b"}, {}, false, {"a", "c", "d"}, {"a", "c", "d"}},
    {"BackwardEndsItselfAndOneAhead", true, "c", {"a"}, {"c"}, false, {"d", "c", "b"}, {"b", "d"}},
    {"BackwardEndsOneBehind", true, "b", {"d"}, {}, false, {"d", "c", "b", "a"}, {"a", "b", "c"}},
    {"ForwardClears", false, "b", {}, {}, true, {"a", "b"}, {}},
    {"BackwardClears", true, "c", {}, {}, true, {"d", "c"}, {}},
};

TYPED_TEST(RequestGroupRulesTest, WalksVisitEveryHeldRequestOnceWhileRequestsEndMidWalk) {
    for (const MidWalkCase& c : kMidWalkCases) {
        SCOPED_TRACE(c.name);
        auto group = this->MakeGroup();
        auto held = this->Fill(*group, {"a", "b", "c", "d"});
        // Returns the holder by reference so that reset() below empties the entry in `held`.
        // Emptied holders are skipped, because an earlier action may have deleted their request.
        auto find = [&](const std::string& tag) -> typename TestFixture::Holder& {
            for (auto& request : held)
                if (request && TypeParam::Tag(*request) == tag) return request;
            // A tag that is misspelt or already deleted stops the test rather than yielding a null
            // holder.
            throw std::logic_error("no request " + tag);
        };
        std::vector<std::string> visited;
        auto body = [&](typename TestFixture::Request* request) {
            const std::string tag = TypeParam::Tag(*request);
            visited.push_back(tag);
            if (tag != c.at) return;
            for (const std::string& t : c.destroy) find(t)->Destroy();
            // This may delete the request being visited, so nothing after this line touches
            // `request`, and the walk must step on without reading it.
            for (const std::string& t : c.remove) find(t).reset();
            // Clearing mid-walk must end the walk: ForwardClears visits a and b and nothing more.
            if (c.clear) group->Clear();
        };
        if (c.backward)
            for (auto* request : group->BackToFront()) body(request);
        else
            for (auto* request : group->FrontToBack()) body(request);
        EXPECT_THAT(visited, ElementsAreArray(c.visited));
        EXPECT_THAT(this->Tags(group->requests()), ElementsAreArray(c.heldAfter));
    }
}

// A newcomer of the highest level goes to the head of a sorted group and to the tail of the others:
// a walk meets it only when it lands on the side the walk is heading to.
TYPED_TEST(RequestGroupRulesTest, ARequestAddedMidWalkIsHeldAndNoRequestIsVisitedTwice) {
    const bool sorted = TypeParam::kOrder != RequestOrder::AsAdded;
    for (const bool backward : {false, true}) {
        SCOPED_TRACE(backward ? "backward" : "forward");
        auto group = this->MakeGroup();
        auto held = this->Fill(*group, {"a", "b", "c"});
        // Level 5 outranks the 3, 2 and 1 given by Fill, so both sorted orders put the newcomer at
        // the head.
        auto newcomer = TypeParam::Make("new", 5);
        std::vector<std::string> visited;
        auto body = [&](typename TestFixture::Request* request) {
            visited.push_back(TypeParam::Tag(*request));
            if (visited.back() == "b") group->Add(newcomer.get());
        };
        if (backward)
            for (auto* request : group->BackToFront()) body(request);
        else
            for (auto* request : group->FrontToBack()) body(request);
        // The walk meets the newcomer when backward and sorted agree: backward in a sorted group
        // reaches the head last, forward in an unsorted one reaches the tail last. In the other
        // two pairings it lands behind the walk.
        const bool metIt = backward == sorted;
        std::vector<std::string> expected =
            backward ? std::vector<std::string>{"c", "b", "a"} : std::vector<std::string>{"a", "b", "c"};
        if (metIt) expected.push_back("new");
        EXPECT_THAT(visited, ElementsAreArray(expected));
        EXPECT_TRUE(group->Contains(newcomer.get()));
    }
}

TYPED_TEST(RequestGroupRulesTest, AWalkInsideAWalkKeepsBothInStep) {
    auto group = this->MakeGroup();
    auto held = this->Fill(*group, {"a", "b", "c"});
    std::vector<std::string> outer, inner;
    for (auto* request : group->FrontToBack()) {
        outer.push_back(TypeParam::Tag(*request));
        // Limits the nested walk to the first outer visit, so b ends just once.
        if (outer.size() > 1) continue;
        for (auto* nested : group->BackToFront()) {
            inner.push_back(TypeParam::Tag(*nested));
            // Ends a request the inner walk stands on and the outer walk, still at a, has yet to
            // reach: the inner goes on to a, the outer skips to c.
            if (inner.back() == "b") held[1]->Destroy();
        }
    }
    EXPECT_THAT(inner, ElementsAre("c", "b", "a"));
    EXPECT_THAT(outer, ElementsAre("a", "c"));
}

// A run's reset lets go of requests whose holders may have deleted them already; the same live
// requests can be held again afterwards and still leave once.
TYPED_TEST(RequestGroupRulesTest, AfterClearTheSameRequestComesBackAndStillLeavesOnce) {
    int left = 0;
    auto group = this->MakeGroup(
        typename TestFixture::Group::Listener([&left](typename TestFixture::Request* const&) { ++left; }));
    auto held = this->Fill(*group, {"Again", "Dropped"});
    // With its listeners removed, the deletion below does not reach the group, which keeps a
    // pointer to a dead object. Clear then has to drop that pointer without reading through it.
    held[1]->destroyEvent().RemoveAllListeners();  // its holder dropped it before the reset
    held[1].reset();
    group->Clear();
    EXPECT_TRUE(group->empty());
    // Clear is no ending: the owner is told about neither the live request nor the deleted one.
    EXPECT_EQ(left, 0);

    // Holding it again must not stack a second hook on top of one left from before Clear: one
    // Destroy gives `left` 1.
    EXPECT_TRUE(group->Add(held[0].get()));
    EXPECT_FALSE(group->Add(held[0].get()));
    held[0]->Destroy();
    EXPECT_TRUE(group->empty());
    EXPECT_EQ(left, 1);
}

// ---- the group's name in errors ------------------------------------------------------------------

class RequestGroupNameTest : public veyran::testing::RuntimeTest {};

TEST_F(RequestGroupNameTest, AGroupOnAComponentNamesItsObjectAsItIsCalledWhenTheErrorIsLogged) {
    engine::GameObject* object = engine::GameObject::Create("Jory");
    Actor_Camera2::CameraSourceGroup group(object->AddComponent<engine::Component>());
    group.Add(nullptr);
    // Renaming between two identical errors tells a name read at logging time from one stored at
    // construction: the messages say Jory once, then Dax once.
    object->SetName("Dax");
    group.Add(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Actor_Camera2 on \"Jory\": AddCameraSource was given no request"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Actor_Camera2 on \"Dax\": AddCameraSource was given no request"),
              1);
}

}  // namespace
