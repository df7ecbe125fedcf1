/*
 * Checks the channel that listeners register with and that calls them when raised. SetEvent
 * registers each listener, and its response appends a letter to one shared string, so the string
 * shows who answered, how often and in what order. The tests then disable, switch off, destroy or
 * move listeners and raise again.
 */
#include "world/crowds/npc_event_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"
#include "world/crowds/npc_event_listener.h"

namespace {

// A channel and three listeners that write their names when they answer.
class NPCEventDataTest : public veyran::testing::RuntimeTest {
protected:
    NPCEventDataTest() {
        channel = engine::Assets::Create<npc::NPCEventData>("Cheer");
        for (const char* name : {"A", "B", "C"}) {
            auto* listener = engine::GameObject::Create(name)->AddComponent<npc::NPCEventListener>();
            listener->Response().AddListener([this, name] { heard += name; });
            listener->SetEvent(channel);
            listeners.push_back(listener);
        }
    }
    npc::NPCEventData* channel = nullptr;
    std::vector<npc::NPCEventListener*> listeners;
    std::string heard;
};

TEST_F(NPCEventDataTest, RaisingAnswersEveryEnabledListenerOnceFromTheLastRegistered) {
    // The order is A, B, C, and a second entry for A would put an extra A in the string.
    channel->RegisterListener(listeners[0]);  // already there: not twice
    channel->Raise();
    EXPECT_EQ(heard, "CBA");

    heard.clear();
    listeners[1]->SetEnabled(false);
    channel->Raise();
    EXPECT_EQ(heard, "CA");

    heard.clear();
    // B left the list when disabled and rejoins at the end, giving A, C, B. C then drops out with
    // its object, so raising from the back gives "BA".
    listeners[1]->SetEnabled(true);  // back in, now the last registered
    listeners[2]->gameObject().SetActive(false);
    channel->Raise();
    EXPECT_EQ(heard, "BA");

    heard.clear();
    engine::Destroy(&listeners[0]->gameObject());
    // The frame lets the destruction take effect before the channel is raised.
    StepFrames(1);
    channel->Raise();
    EXPECT_EQ(heard, "B");
    EXPECT_EQ(channel->eventListeners().size(), 1u);
}

TEST_F(NPCEventDataTest, AListenerMovedToAnotherChannelAnswersOnlyThatOne) {
    auto* other = engine::Assets::Create<npc::NPCEventData>("Boo");
    listeners[0]->SetEvent(other);
    channel->Raise();
    EXPECT_EQ(heard, "CB");
    heard.clear();
    other->Raise();
    EXPECT_EQ(heard, "A");
    channel->UnregisterListener(listeners[0]);  // not there: nothing happens
    EXPECT_EQ(channel->eventListeners().size(), 2u);
}

}  // namespace
