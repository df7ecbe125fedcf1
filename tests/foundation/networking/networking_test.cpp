/*
 * Drives the networking facade through a whole session against an adapter inside the process. The
 * adapter answers each request within its listener, so one Connect call runs from the connection
 * to the joined room before it returns. Outgoing messages take three paths: sent directly, through
 * the global queue that needs a connection, or as a timed list that does not. The timing tests
 * rely on the game time recorded with each message sent.
 */
#include "foundation/networking/networking.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "loopback_adapter.h"
#include "support/runtime_fixture.h"

namespace {

using engine::LogLevel;
using networking_test::LoopbackAdapter;
using networking_test::Message;
using Networking = Corvo::Common::GenericNetworking::Networking;
namespace net = Corvo::Common::GenericNetworking;
using Strings = std::vector<std::string>;

class NetworkingTest : public veyran::testing::RuntimeTest {
protected:
    // The adapter is a member and so is built before SetUp; its listeners are in place when the
    // facade initialises.
    void SetUp() override { Networking::InitializeNetwork(); }
    LoopbackAdapter adapter;
};

TEST_F(NetworkingTest, ConnectingAsksForTheRoomListAndJoinsTheFirstRoom) {
    EXPECT_FALSE(Networking::connected());
    Networking::Connect();
    // The facade raises each request from its handler of the previous answer, ending with a join
    // of rooms[0], "Lobby".
    EXPECT_EQ(adapter.requests, (Strings{"connect", "room list", "join Lobby"}));
    EXPECT_EQ(Networking::myUser(), adapter.localUser);
    EXPECT_EQ(Networking::myRoom(), adapter.rooms[0]);
    EXPECT_TRUE(Networking::connected());
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Room joined!"));
}

// Does without the fixture, whose SetUp would already have initialised the facade before a
// listener could be added.
TEST(NetworkingStartTest, InitialisingAnnouncesItselfOnceAndASecondCallChangesNothing) {
    engine::LogCapture log;
    engine::Runtime runtime;
    LoopbackAdapter adapter;
    int announced = 0;
    Networking::initializeResponseEvent().AddListener([&] { ++announced; });
    Networking::InitializeNetwork();
    Networking::InitializeNetwork();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "already initialised"), 1);
    Networking::Connect();
    // Had the second call added the handlers again, requests would show up more than once here.
    EXPECT_EQ(adapter.requests, (Strings{"connect", "room list", "join Lobby"}))
        << "the connect handler runs once";
}

TEST_F(NetworkingTest, LeavingTheRoomKeepsTheUserWithoutAnIdentifierAndTheConnectedFlag) {
    Networking::Connect();
    // Leaving ends the room only; the user object and the connected flag last until the
    // disconnection below.
    adapter.LeaveRoom();
    EXPECT_EQ(Networking::myRoom(), nullptr);
    ASSERT_EQ(Networking::myUser(), adapter.localUser);
    EXPECT_EQ(adapter.localUser->userID(), -1);
    EXPECT_TRUE(Networking::connected());
    EXPECT_TRUE(adapter.rooms[0]->roomUsers->empty()) << "the room's user list is emptied";

    adapter.Disconnect("closed");
    EXPECT_EQ(Networking::myUser(), nullptr);
    EXPECT_FALSE(Networking::connected());
}

TEST_F(NetworkingTest, TheGlobalQueueSendsOneMessageEveryTwentiethOfAGameSecondWhileConnected) {
    for (const char* id : {"a", "b", "c"}) Networking::AddToGlobalCustomMessageQueue(Message(id));
    StepSeconds(0.5f);
    EXPECT_TRUE(adapter.sent.empty()) << "no sender before the connection";

    Networking::Connect();
    EXPECT_EQ(adapter.requests, (Strings{"connect", "custom a", "room list", "join Lobby"}))
        << "the oldest leaves inside the connect handler, before the room list is asked for";
    // The first message left inside Connect, so the others are due 0.05 and 0.10 game seconds
    // after this moment.
    const float connectedAt = engine::Time::time();
    engine::Time::SetTimeScale(0);
    StepSeconds(0.5f);
    EXPECT_EQ(adapter.SentIDs(), Strings{"a"}) << "nothing leaves while game time is frozen";
    engine::Time::SetTimeScale(1);
    const float frame = 0.005f;  // waits end on frames: fine ones keep the quantisation small
    // Long enough for both remaining messages, with ten frames to each interval.
    StepSeconds(0.2f, frame);
    ASSERT_EQ(adapter.SentIDs(), (Strings{"a", "b", "c"}));
    // Each wait can overrun by up to a frame, so the second message is allowed one frame of error
    // and the third two.
    EXPECT_NEAR(adapter.sent[1].gameTime - connectedAt, 0.05f, 1.01f * frame);
    EXPECT_NEAR(adapter.sent[2].gameTime - connectedAt, 0.10f, 2.01f * frame);
    // The gap may be longer than the interval but not shorter; the small slack is for float
    // rounding.
    EXPECT_GE(adapter.sent[2].gameTime - adapter.sent[1].gameTime, 0.05f - 1e-4f);
}

TEST_F(NetworkingTest, ADisconnectionDiscardsTheQueueAndAReconnectionKeepsIt) {
    Networking::Connect();
    Networking::AddToGlobalCustomMessageQueue(Message("kept"));
    Networking::Connect();  // replaces the running sender; the queue survives
    EXPECT_EQ(adapter.SentIDs(), Strings{"kept"});

    for (const char* id : {"x", "y"}) Networking::AddToGlobalCustomMessageQueue(Message(id));
    // One frame is less than the sending interval, so x and y are still waiting when the
    // connection drops.
    StepFrames(1);
    adapter.Disconnect("lost");
    EXPECT_EQ(Networking::queuedMessageCount(), 0u);
    StepSeconds(0.5f);
    Networking::Connect();
    // Half a second is ten intervals, enough for both messages to leave had they survived.
    StepSeconds(0.5f);
    EXPECT_EQ(adapter.SentIDs(), Strings{"kept"}) << "what was queued at the disconnection never leaves";
    // Shows that the new sender keeps running on an empty queue and picks up later messages.
    Networking::AddToGlobalCustomMessageQueue(Message("after"));
    StepSeconds(0.1f);
    EXPECT_EQ(adapter.sent.back().messageID, "after");
}

TEST_F(NetworkingTest, IncomingMessagesReachTheirReceiversOnceEachInOrderAdded) {
    Strings calls;
    auto first = Networking::Receiver(
        [&](const net::NetworkMessageRef& m) { calls.push_back("first " + m->messageID); });
    auto second = Networking::Receiver(
        [&](const net::NetworkMessageRef& m) { calls.push_back("second " + m->messageID); });
    Networking::AddCustomMessageReceiver("move", first);
    Networking::AddCustomMessageReceiver("move", second);
    // Adding the same receiver again neither calls it twice nor moves it behind the second one.
    Networking::AddCustomMessageReceiver("move", first);
    Networking::AddCustomMessageReceiver(
        "chat", Networking::Receiver([&](const net::NetworkMessageRef&) { calls.push_back("chat"); }));
    adapter.Receive(Message("move"));
    adapter.Receive(Message("nobody"));  // dropped without a word
    EXPECT_EQ(calls, (Strings{"first move", "second move"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // From here on the adapter hands each sent message back as an incoming one; before, it would
    // just have recorded it.
    adapter.echo = true;
    Networking::SendCustomMessage(Message("chat"));
    EXPECT_EQ(calls.back(), "chat") << "sent through the adapter and back";
}

TEST_F(NetworkingTest, ATimedListSendsInOrderWithItsDelayAndAnEmptyOneSendsNothing) {
    Networking::ExecuteCustomMessageQueue({}, 0.5f);
    EXPECT_TRUE(adapter.sent.empty());
    // No Connect comes first: unlike the global queue, a timed list needs no connection. Its first
    // message leaves inside the call.
    Networking::ExecuteCustomMessageQueue({Message("one"), Message("two"), Message("three")}, 0.25f);
    EXPECT_EQ(adapter.SentIDs(), Strings{"one"});
    // 0.3 seconds covers one delay of 0.25 but not two; the next step brings the total to 0.6,
    // past the 0.5 at which the third is due.
    StepSeconds(0.3f);
    EXPECT_EQ(adapter.SentIDs(), (Strings{"one", "two"}));
    StepSeconds(0.3f);
    EXPECT_EQ(adapter.SentIDs(), (Strings{"one", "two", "three"}));
    StepSeconds(1);
    EXPECT_EQ(adapter.sent.size(), 3u);
}

TEST_F(NetworkingTest, ResponsesThatDoNotFitTheSessionAreReportedAndChangeNothing) {
    adapter.LeaveRoom();  // never joined
    Networking::connectResponseEvent().Invoke(nullptr);
    Networking::roomListResponseEvent().Invoke({});
    Networking::joinRoomResponseEvent().Invoke(nullptr);
    Networking::customMessageResponseEvent().Invoke(nullptr);
    // One error for each of the five calls above: leaving without a room, a null user, an empty
    // room list, a null room and a null message.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_FALSE(Networking::connected());
    EXPECT_EQ(Networking::myUser(), nullptr);
    EXPECT_EQ(Networking::myRoom(), nullptr);
    // The refused connection must not lead on to a room list request.
    EXPECT_TRUE(adapter.requests.empty());
}

}  // namespace
