#include "ui/menus/pause_receiver.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/flow/game_time.h"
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

    PauseReceiver::Unpause();
    PauseReceiver::Unpause();
    EXPECT_FALSE(PauseReceiver::paused());
    EXPECT_FALSE(GameTime::TimeFrozen());
}

TEST_F(PauseReceiverTest, FollowsTheSharedPauseAndUnpauseEvents) {
    auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
    globals->pauseGameEvent = engine::Assets::Create<GameEventData>("PauseGame");
    globals->unpauseGameEvent = engine::Assets::Create<GameEventData>("UnpauseGame");
    PauseReceiver::Initialize();

    GameEventManager::Invoke(globals->pauseGameEvent.Get(), GameEventInfo{});
    EXPECT_TRUE(PauseReceiver::paused());
    GameEventManager::Invoke(globals->unpauseGameEvent.Get(), GameEventInfo{});
    EXPECT_FALSE(PauseReceiver::paused());
}

TEST_F(PauseReceiverTest, ANewRuntimeStartsUnpausedWithTimeRunning) {
    PauseReceiver::Pause();
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_FALSE(PauseReceiver::paused());
    EXPECT_FALSE(GameTime::TimeFrozen());
}

}  // namespace
