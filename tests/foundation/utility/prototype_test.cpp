/*
 * Exercises a JSON-backed record through a three-field struct: SetData takes effect while the
 * record is editable and is ignored while it is locked. The fixture authors one value and
 * subscribes two listeners that append to a shared list, so a test can compare what was stored
 * with what was announced. Load callbacks and cloning are checked against the same authored value.
 */
#include "foundation/utility/prototype.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/asset_registry.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::Prototype;
using ::testing::ElementsAre;

struct Loadout {
    std::string name;
    std::vector<int32_t> slots;
    float weight = 0;

    // Self is deduced, so one field list can bind to a const or a mutable record. The call order
    // matches the key order the clone test compares as text.
    template <class Self, class Fields>
    static void JsonFields(Self& self, Fields& fields) {
        fields("name", self.name);
        fields("slots", self.slots);
        fields("weight", self.weight);
    }
    friend bool operator==(const Loadout&, const Loadout&) = default;
};

class LoadoutPrototype : public Prototype<Loadout> {
public:
    explicit LoadoutPrototype(std::string name) : Prototype(std::move(name)) {}
};

class PrototypeTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        // Authoring works on the locked record, and it comes before the listeners are added so
        // that `changes` starts empty.
        prototype->SetAuthoredData({"Starter", {1, 2}, 0.5f});
        prototype->DataChanged().Add(
            [this](const Loadout& data) { changes.push_back("first:" + data.name); });
        prototype->DataChanged().Add(
            [this](const Loadout& data) { changes.push_back("second:" + data.name); });
    }

    LoadoutPrototype* prototype = engine::Assets::Create<LoadoutPrototype>("Loadout");
    std::vector<std::string> changes;
};

TEST_F(PrototypeTest, ALockedRecordIgnoresWritesAndAnnouncesNothing) {
    prototype->SetData({"Other", {}, 9});
    EXPECT_EQ(prototype->Data(), (Loadout{"Starter", {1, 2}, 0.5f}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(PrototypeTest, AnEditableRecordIsStoredAndAnnouncedToEverySubscriberInOrder) {
    prototype->SetEditable(true);
    prototype->SetData({"Heavy", {3}, 2});
    EXPECT_EQ(prototype->Data().name, "Heavy");
    EXPECT_THAT(changes, ElementsAre("first:Heavy", "second:Heavy"));

    // Locked again, the next write is ignored.
    prototype->SetEditable(false);
    prototype->SetData({"Light", {}, 0});
    EXPECT_EQ(prototype->Data().name, "Heavy");
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(PrototypeTest, LoadedCallbacksArePlainMulticast) {
    std::vector<std::string> loads;
    const LoadoutPrototype::Callback record([&loads](const Loadout& data) { loads.push_back(data.name); });
    prototype->OnDataLoaded();  // nobody listens yet
    prototype->DataLoaded().Add(record);
    prototype->DataLoaded().Add(record);
    prototype->OnDataLoaded();
    EXPECT_THAT(loads, ElementsAre("Starter", "Starter"));

    // One Remove ends both entries made by the two Adds: the count stays at 2 after another load.
    prototype->DataLoaded().Remove(record);
    prototype->OnDataLoaded();
    EXPECT_EQ(loads.size(), 2u);
}

TEST_F(PrototypeTest, CloneIsASeparateCopyReadBackFromCompactJson) {
    EXPECT_EQ(prototype->SerializeToJson(), R"({"name":"Starter","slots":[1,2],"weight":0.5})");
    EXPECT_FALSE(prototype->IsNull());

    Loadout copy = prototype->Clone();
    EXPECT_EQ(copy, prototype->Data());
    // Growing the copy's vector would show in the original if the two shared storage.
    copy.slots.push_back(7);
    copy.name = "Changed";
    EXPECT_EQ(prototype->Data(), (Loadout{"Starter", {1, 2}, 0.5f}));
}

}  // namespace
