/*
 * Pins down how network payloads are printed, merged and shared, and how users, rooms and spawned
 * items use them. Merging copies references, not contents, so nested objects and arrays stay
 * common to sender and receiver; items differ in that they drop nested objects. Rooms work
 * directly on the user list they are given. The manager tests spawn items from prefabs under a
 * host object, then check lookup, updates and destruction, stepping frames where a destruction has
 * to take effect.
 */
#include "foundation/networking/network_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/networking/network_item.h"
#include "foundation/networking/network_item_manager.h"
#include "foundation/networking/network_message.h"
#include "foundation/networking/network_room.h"
#include "foundation/networking/network_user.h"
#include "support/runtime_fixture.h"

namespace {

namespace net = Corvo::Common::GenericNetworking;
using engine::LogLevel;

// A payload with a value of every kind; nested values shared with whoever built it.
struct Rich {
    net::NetworkObjectRef object = std::make_shared<net::NetworkObject>();
    net::NetworkObjectRef nested = std::make_shared<net::NetworkObject>();
    // Kept beside the payload so that a test can grow the array after handing it over and look for
    // the change on the other side.
    net::NetworkArray<int32_t> ints = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 2});
    Rich() {
        object->bools.Set("ready", true);
        object->ints.Set("hp", 30);
        object->floats.Set("speed", 1.5f);
        object->strings.Set("name", "Dax");
        object->networkObjects.Set("inner", nested);
        object->intArrays.Set("path", ints);
    }
};

TEST(NetworkObjectTest, ToStringPrintsEachNonEmptyMapInFieldOrder) {
    net::NetworkObject flagAndInt;
    flagAndInt.bools.Set("a", true);
    flagAndInt.ints.Set("n", 5);
    // Each section ends with a space, even the last one, and booleans print as True or False.
    EXPECT_EQ(flagAndInt.ToString(), "Bools: [\"a\", True] Ints: [\"n\", 5] ");
    EXPECT_EQ(net::NetworkObject().ToString(), "");

    net::NetworkObject all;
    all.floats.Set("f", 0.25f);
    all.strings.Set("s", "hi");
    auto inner = std::make_shared<net::NetworkObject>();
    inner->bools.Set("x", false);
    all.networkObjects.Set("o", inner);
    all.stringArrays.Set("l", std::make_shared<std::vector<std::string>>(std::vector<std::string>{"p", "q"}));
    // Set after the string arrays yet expected before them: the order of the sections follows the
    // fields, not the order of insertion.
    all.boolArrays.Set("b", std::make_shared<std::vector<bool>>(std::vector<bool>{true}));
    // An array prints one pair for each element with the key repeated, so "l" holding p and q
    // gives two pairs, each followed by a comma. A nested object prints its own text between
    // quotes, trailing space included and inner quotes unescaped.
    EXPECT_EQ(
        all.ToString(),
        "Floats: [\"f\", 0.25] Strings: [\"s\", \"hi\"] Network Objects: [\"o\", \"Bools: [\"x\", False] \"] "
        "Bool Arrays: [\"b\", \"True\"], String Arrays: [\"l\", \"p\"], [\"l\", \"q\"], ");
    net::NetworkMessage message("move");
    // A new message already has a parameters object, so it can be filled straight away.
    message.parameters->ints.Set("n", 5);
    EXPECT_EQ(message.ToString(), "move: Ints: [\"n\", 5] ");
}

TEST(NetworkObjectTest, CombineAddsNewKeysAndOverridesOnlyWhenAsked) {
    Rich update;
    // Both passes merge the same update into a fresh object. The shared key "hp" stays 99 without
    // overriding and becomes 30 with it; "own", which the update lacks, stays 1 either way.
    for (bool overrideValues : {false, true}) {
        net::NetworkObject mine;
        mine.ints.Set("hp", 99);
        mine.ints.Set("own", 1);
        mine.CombineWithNetworkObject(update.object.get(), overrideValues);
        EXPECT_EQ(*mine.ints.Find("hp"), overrideValues ? 30 : 99);
        EXPECT_EQ(*mine.ints.Find("own"), 1);
        EXPECT_EQ(*mine.strings.Find("name"), "Dax");
        EXPECT_EQ(*mine.networkObjects.Find("inner"), update.nested) << "shared, not copied";
    }
}

TEST(NetworkUserTest, UpdatesMergeEveryMapByReferenceAndIdentifiersSetTheFlags) {
    net::NetworkUser user(4, "Jory");
    std::vector<net::NetworkObjectRef> heard;
    user.receiveUpdateEvent().AddListener([&](const net::NetworkObjectRef& data) { heard.push_back(data); });
    Rich update;
    user.ReceiveUpdate(update.object);
    EXPECT_EQ(*user.userData().networkObjects.Find("inner"), update.nested);
    // Grows the array from two elements to three after the merge; the user sees it, so whoever
    // keeps a reference can still alter the user's data.
    update.ints->push_back(3);
    EXPECT_EQ((*user.userData().intArrays.Find("path"))->size(), 3u) << "the array is the very same";
    auto second = std::make_shared<net::NetworkObject>();
    second->ints.Set("hp", 12);
    // Updates override: "hp" goes from 30 to 12.
    user.ReceiveUpdate(second);
    EXPECT_EQ(*user.userData().ints.Find("hp"), 12);
    EXPECT_EQ(*user.userData().strings.Find("name"), "Dax") << "keys the update lacks stay";
    // Compares pointers: listeners receive the very update objects, not the merged data.
    EXPECT_EQ(heard, (std::vector<net::NetworkObjectRef>{update.object, second}));

    // The flags come from comparing the given identifier with the user's own, here 4, and a later
    // call can change the answer.
    user.CheckIsMe(4);
    user.CheckIsLead(5);
    EXPECT_TRUE(user.isMe());
    EXPECT_FALSE(user.isLead());
    user.CheckIsLead(4);
    EXPECT_TRUE(user.isLead());
    // Leaving replaces the identifier with -1, so the user can no longer be found under 4.
    user.LeaveRoom();
    EXPECT_EQ(user.userID(), -1);
}

TEST(NetworkRoomTest, KeepsTheGivenListAndAnnouncesJoinsAndLeavesEvenOfStrangers) {
    net::NetworkRoom room(1, "Lobby");
    EXPECT_EQ(room.GetUserByID(1), nullptr) << "no list yet";
    auto list = std::make_shared<std::vector<net::NetworkUserRef>>();
    room.SetUsers(list);
    auto a = std::make_shared<net::NetworkUser>(1, "A");
    // Shares identifier 1 with A, to separate lookups by identifier from removal by object.
    auto twin = std::make_shared<net::NetworkUser>(1, "Twin");
    list->push_back(a);
    EXPECT_EQ(room.GetUserByID(1), a) << "the room holds that very list";

    std::vector<std::string> events;
    room.userJoinEvent.AddListener(
        [&](const net::NetworkUserRef& u) { events.push_back("join " + u->userName()); });
    room.userLeaveEvent.AddListener(
        [&](const net::NetworkUserRef& u) { events.push_back("leave " + u->userName()); });
    room.UserJoin(twin);
    EXPECT_EQ(room.GetUserByID(1), a) << "the first with the identifier";
    room.UserLeave(a);
    EXPECT_EQ(room.GetUserByID(1), twin);
    // Twin has the same identifier and must survive this call, so removal goes by the object
    // itself. The leave event is raised all the same.
    room.UserLeave(a);  // not in the room any more
    EXPECT_EQ(events, (std::vector<std::string>{"join Twin", "leave A", "leave A"}));
    // Read through the test's own pointer: joins and leaves edit the given list in place.
    EXPECT_EQ(list->size(), 1u);
}

// Plain events keep duplicates, unlike the custom message receivers of Networking, where adding
// the same receiver again has no effect.
TEST(NetworkRoomTest, PlainEventsCallARepeatedListenerTwice) {
    net::UserEvent event;
    int calls = 0;
    auto count = [&](const net::NetworkUserRef&) { ++calls; };
    event.AddListener(count);
    event.AddListener(count);
    event.Invoke(nullptr);
    EXPECT_EQ(calls, 2);
}

// A manager on an object away from the origin, with one template that carries an item and one
// that does not.
class NetworkItemManagerTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::GameObject* host = engine::GameObject::Create("Network");
        host->transform().SetPosition({10, 0, 0});
        manager = host->AddComponent<net::NetworkItemManager>();
        // The pairs hold addresses of the prefabs, which are fixture members and so outlive the
        // test body.
        manager->SetTemplateIDPairs({{1, &crate}, {2, &bare}});
        manager->InitializeItemManager();
    }
    // The nested object is there so that a test can see the item leave it out.
    static net::NetworkObjectRef Data(int hp) {
        auto data = std::make_shared<net::NetworkObject>();
        data->ints.Set("hp", hp);
        data->networkObjects.Set("inner", std::make_shared<net::NetworkObject>());
        return data;
    }

    engine::Prefab crate{"Crate", [](engine::GameObject& root) { root.AddComponent<net::NetworkItem>(); }};
    engine::Prefab bare{"Bare", [](engine::GameObject&) {}};
    net::NetworkItemManager* manager = nullptr;
};

TEST_F(NetworkItemManagerTest, SpawnsItemsUnderItselfInitialisedFromTheirData) {
    EXPECT_EQ(net::NetworkItemManager::instance(), manager);
    net::NetworkItem* item = manager->OnSpawnItem(1, 40, Data(5));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform().parent(), &manager->transform());
    // The host stands at x = 10, so this shows that the item appears at the manager and not at the
    // world's origin.
    EXPECT_NEAR(item->transform().position().x, 10, 1e-5f);
    EXPECT_EQ(item->uniqueID(), 40);
    EXPECT_EQ(item->templateID(), 1);
    EXPECT_EQ(*item->data().ints.Find("hp"), 5);
    EXPECT_TRUE(item->data().networkObjects.empty()) << "an item keeps no nested values";

    // A repeated identifier is not refused: a second item is made, but lookups go on returning the
    // first.
    net::NetworkItem* same = manager->OnSpawnItem(1, 40, Data(6));
    EXPECT_EQ(manager->GetItemByUniqueID(40), item) << "the first spawned wins";
    EXPECT_EQ(manager->GetItemByUniqueID(41), nullptr);

    int heard = 0;
    // Adds up nested values, not calls: a total of 1 means one update that carried one nested
    // object.
    same->receiveUpdateEvent().AddListener(
        [&](const net::NetworkObjectRef& d) { heard += d->networkObjects.size(); });
    auto nestedOnly = std::make_shared<net::NetworkObject>();
    nestedOnly->networkObjects.Set("n", std::make_shared<net::NetworkObject>());
    manager->OnNetworkItemUpdate(same, nestedOnly);
    EXPECT_EQ(heard, 1) << "listeners get the nested values";
    EXPECT_EQ(*same->data().ints.Find("hp"), 6);
    EXPECT_TRUE(same->data().networkObjects.empty());
    // A null item has to be tolerated; getting past this call is the whole check.
    manager->OnNetworkItemUpdate(nullptr, nestedOnly);
}

TEST_F(NetworkItemManagerTest, DestroyingForgetsItemsAndDestroysEvenUnlistedOnes) {
    net::NetworkItem* kept = manager->OnSpawnItem(1, 1, Data(1));
    net::NetworkItem* dropped = manager->OnSpawnItem(1, 2, Data(1));
    net::NetworkItem* lost = manager->OnSpawnItem(1, 3, Data(1));
    manager->OnDestroyItem(dropped);
    // The item leaves the list at once, before any frame has run.
    EXPECT_EQ(manager->items().size(), 2u);
    // Bypasses OnDestroyItem, so the manager has to drop the entry without being told.
    engine::Destroy(&lost->gameObject());  // gone another way
    StepFrames(2);
    ASSERT_EQ(manager->items().size(), 1u);
    EXPECT_EQ(manager->items()[0].Get(), kept);

    // Made directly from the prefab, so the manager has never listed it.
    engine::GameObject* stray = engine::Instantiate(crate);
    manager->OnDestroyItem(stray->GetComponent<net::NetworkItem>());
    StepFrames(1);
    EXPECT_EQ(engine::GameObject::Find("Crate"), &kept->gameObject()) << "the stray one is destroyed too";
}

TEST_F(NetworkItemManagerTest, UnknownTemplatesAndTemplatesWithoutAnItemAreReportedAndLeaveNothing) {
    EXPECT_EQ(manager->OnSpawnItem(9, 1, Data(1)), nullptr);
    // Template 2 exists but carries no NetworkItem, so its instance must be destroyed again. The
    // frame stepped below lets that happen before the search for "Bare".
    EXPECT_EQ(manager->OnSpawnItem(2, 2, Data(1)), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    StepFrames(1);
    EXPECT_EQ(engine::GameObject::Find("Bare"), nullptr);
    EXPECT_TRUE(manager->items().empty());
}

}  // namespace
