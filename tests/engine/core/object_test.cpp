/*
 * Tests that a Ref or ObjectHandle never mistakes a new object for the dead one it pointed to,
 * even when both had the same slot. This is tried on plain objects and on GameObjects owned by a
 * world, whose memory is freed later than they are destroyed. Further tests cover comparison,
 * checked casts and the shortening of type names.
 */
#include "engine/core/object.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <typeinfo>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Ref;
using engine::RefCast;

class Thing : public engine::Object {
public:
    using Object::Object;
};
// Derives from Thing so that the tests can convert a Ref up to the base and cast it back down.
class Gadget : public Thing {
public:
    using Thing::Thing;
};

TEST(RefTest, RefToDeletedObjectStaysEmptyWhenANewObjectTakesItsSlot) {
    auto first = std::make_unique<Thing>("first");
    Ref<Thing> stale(first.get());
    // Kept only to compare addresses after the object is gone; it is never dereferenced.
    const void* slot = stale.handle().identityKey();
    first.reset();

    auto second = std::make_unique<Thing>("second");
    Ref<Thing> fresh(second.get());
    // A precondition: without a reused slot the checks below would pass without testing anything.
    ASSERT_EQ(fresh.handle().identityKey(), slot) << "the slot should have been handed out again";

    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_TRUE(stale == nullptr);
    EXPECT_FALSE(stale == fresh);
    EXPECT_FALSE(stale.handle().SameIdentity(fresh.handle()));
    EXPECT_EQ(fresh.Get(), second.get());
}

TEST(RefTest, HandlesTellNeverSetFromDestroyed) {
    engine::ObjectHandle never;
    EXPECT_TRUE(never.IsEmpty());
    EXPECT_FALSE(never.IsAlive());

    auto thing = std::make_unique<Thing>("thing");
    engine::ObjectHandle handle = thing->handle();
    EXPECT_TRUE(handle.IsAlive());
    thing.reset();
    // A handle to a destroyed object is neither empty nor alive, which sets it apart from one that
    // was never set.
    EXPECT_FALSE(handle.IsEmpty());
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST(RefTest, RefsCompareByObject) {
    Gadget a("a");
    Gadget b("b");
    Ref<Gadget> a1(a), a2(&a), b1(b);
    Ref<Thing> aAsThing = a1;

    EXPECT_TRUE(a1 == a2);
    EXPECT_FALSE(a1 == b1);
    EXPECT_TRUE(aAsThing == Ref<Thing>(a2));
    EXPECT_TRUE(a1 == &a);
    EXPECT_TRUE(Ref<Thing>() == nullptr);
    EXPECT_EQ(a1->name(), "a");
}

TEST(RefTest, RefCastChecksTheTypeAndTheLife) {
    auto gadget = std::make_unique<Gadget>("gadget");
    Thing plain("plain");

    EXPECT_EQ(RefCast<Gadget>(Ref<Thing>(gadget.get())).Get(), gadget.get());
    // The object is a plain Thing, so the cast down gives an empty Ref.
    EXPECT_FALSE(RefCast<Gadget>(Ref<Thing>(plain)));

    // Taken while the gadget lives; the cast below must notice its death and not touch the freed
    // memory.
    Ref<Thing> gone(gadget.get());
    gadget.reset();
    EXPECT_FALSE(RefCast<Gadget>(gone));
}

class RefInWorldTest : public veyran::testing::RuntimeTest {};

TEST_F(RefInWorldTest, RefToDestroyedSceneObjectStaysEmptyAfterItsMemoryIsReused) {
    engine::GameObject* first = world().CreateGameObject("first");
    Ref<engine::GameObject> stale(first);
    const void* slot = stale.handle().identityKey();

    world().DestroyImmediate(first);
    EXPECT_FALSE(stale) << "empty as soon as the destruction hooks have returned";
    // Needed for the test: until the frame has run the old slot is still taken, and the next
    // object would get another one.
    StepFrames(1);  // frees the memory

    engine::GameObject* second = world().CreateGameObject("second");
    ASSERT_EQ(Ref<engine::GameObject>(second).handle().identityKey(), slot);
    EXPECT_FALSE(stale);
    EXPECT_NE(stale.Get(), second);
}

struct TypeNameCase {
    std::string input;
    std::string expected;
};

void PrintTo(const TypeNameCase& c, std::ostream* os) {
    *os << c.input << " is " << c.expected;
}

class ShortTypeNameTest : public ::testing::TestWithParam<TypeNameCase> {};

TEST_P(ShortTypeNameTest, DropsNamespacesButKeepsTemplateArguments) {
    EXPECT_EQ(engine::ShortTypeName(GetParam().input), GetParam().expected);
}

// The typeid cases take whatever form the compiler gives, so they also cover its spelling of
// names. Cutting at the last "::" would turn the final case into "GameObject>", so the search must
// stop at the template arguments.
INSTANTIATE_TEST_SUITE_P(
    Names, ShortTypeNameTest,
    ::testing::Values(TypeNameCase{"Corvo::Common::Utility::CoroutineRunner", "CoroutineRunner"},
                      TypeNameCase{"GlobalType", "GlobalType"},
                      TypeNameCase{typeid(engine::GameObject).name(), "GameObject"},
                      TypeNameCase{typeid(Gadget).name(), "Gadget"},
                      TypeNameCase{typeid(Ref<engine::GameObject>).name(), "Ref<engine::GameObject>"}));

}  // namespace
