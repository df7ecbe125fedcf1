/*
 * Checks the game's pause, which is held as a tagged time freeze in GameTime. The tests pause and
 * unpause by direct calls, through the shared game events, and through the return to the main
 * menu, then compare PauseReceiver::paused with the state of GameTime. Tests that use the events
 * create the GlobalReferences asset first and call Initialize after it.
 */
#include "ui/menus/pause_receiver.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/flow/game_time.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

class PauseReceiverTest : public veyran::testing::RuntimeTest {};

TEST_F(PauseReceiverTest, PausingHoldsOneFreezeTaggedPauseUntilUnpaused) {
    EXPECT_FALSE(PauseReceiver::paused());
    PauseReceiver::Pause();
    PauseReceiver::Pause();  // a second pause does nothing
    EXPECT_TRUE(PauseReceiver::paused());
    ASSERT_EQ(GameTime::timeFreezes().size(), 1u);
    EXPECT_EQ(GameTime::timeFreezes().front()->tag(), "Pause");

    // Pauses are not counted: one call ends the pause although Pause was called twice, and the
    // next call finds nothing to end.
    PauseReceiver::Unpause();
    PauseReceiver::Unpause();
    EXPECT_FALSE(PauseReceiver::paused());
    EXPECT_FALSE(GameTime::TimeFrozen());
}

TEST_F(PauseReceiverTest, FollowsTheSharedPauseAndUnpauseEvents) {
    // Initialize receives no arguments, so the asset and both its events are set up before it is
    // called.
    auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
    globals->pauseGameEvent = engine::Assets::Create<GameEventData>("PauseGame");
    globals->unpauseGameEvent = engine::Assets::Create<GameEventData>("UnpauseGame");
    PauseReceiver::Initialize();

    GameEventManager::Invoke(globals->pauseGameEvent.Get(), GameEventInfo{});
    EXPECT_TRUE(PauseReceiver::paused());
    GameEventManager::Invoke(globals->unpauseGameEvent.Get(), GameEventInfo{});
    EXPECT_FALSE(PauseReceiver::paused());
}

// The world-scene change pauses through the shared event too, and nothing of the game menu is there
// to unpause: the return to the main menu itself must let game time run again.
TEST_F(PauseReceiverTest, TheReturnToTheMenuUnpausesWhoeverHeldThePause) {
    auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
    globals->pauseGameEvent = engine::Assets::Create<GameEventData>("PauseGame");
    globals->unpauseGameEvent = engine::Assets::Create<GameEventData>("UnpauseGame");
    PauseReceiver::Initialize();
    GameEventManager::Invoke(globals->pauseGameEvent.Get(), GameEventInfo{});
    ASSERT_TRUE(GameTime::TimeFrozen());

    Quitting::quitToMenuEvent().Invoke();
    EXPECT_FALSE(PauseReceiver::paused());
    EXPECT_FALSE(GameTime::TimeFrozen());

    // And the next pause works as the first did.
    GameEventManager::Invoke(globals->pauseGameEvent.Get(), GameEventInfo{});
    EXPECT_TRUE(PauseReceiver::paused());
    // A freeze left over from the first pause would make this 2.
    EXPECT_EQ(GameTime::timeFreezes().size(), 1u);
}

TEST_F(PauseReceiverTest, ANewRuntimeStartsUnpausedWithTimeRunning) {
    PauseReceiver::Pause();
    // Reset first, so that the old runtime is destroyed before the new one is built. Assigning the
    // new one directly would construct it while the old one still existed.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_FALSE(PauseReceiver::paused());
    EXPECT_FALSE(GameTime::TimeFrozen());
}

}  // namespace
