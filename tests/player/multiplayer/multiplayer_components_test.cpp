/*
 * Checks three small components around the two-player mode: one that turns it on when pause is
 * pressed on its input set, one that turns it on and off by game events, and one that shows or
 * hides objects by mode. The tests act through a button, an event or the static Multiplayer calls
 * and then read the mode or the objects' active state. The button needs a stepped frame to be
 * noticed; the events and mode changes are expected to work within the call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/multiplayer/multiplayer_listener.h"
#include "player/multiplayer/multiplayer_receiver.h"
#include "player/multiplayer/multiplayer_set_active.h"
#include "support/printers.h"
#include "two_player_world.h"

namespace {

using two_player_test::TwoPlayerWorld;
using veyran::testing::PrintTo;

class MultiplayerComponentsTest : public TwoPlayerWorld {};

TEST_F(MultiplayerComponentsTest, PauseOnTheListenedDeviceStartsTwoPlayerMode) {
    engine::GameObject* object = engine::GameObject::Create("Join");
    auto* menuSet = object->AddComponent<InputSystem_Menu>();
    object->AddComponent<MultiplayerListener>()->SetInputSystem(menuSet);
    StepFrames(2);
    EXPECT_FALSE(Multiplayer::multiplayer());
    EXPECT_EQ(menuSet->deviceIndexPair().inputDeviceData.Get(),
              ApplicationConfigData::instance()->GetCurrentInputDevice(false));

    // The button is written directly and left down; the listener picks it up in the next stepped
    // frame.
    menuSet->pause.UpdateButton(true);
    StepFrames(1);
    EXPECT_TRUE(Multiplayer::multiplayer());
}

TEST_F(MultiplayerComponentsTest, ReceiverStartsAndStopsOnItsGameEvents) {
    using Corvo::Common::GameEvents::GameEventData;
    using Corvo::Common::GameEvents::GameEventManager;
    auto* start = engine::Assets::Create<GameEventData>("StartMultiplayer");
    auto* stop = engine::Assets::Create<GameEventData>("StopMultiplayer");
    engine::GameObject::Create("Receiver")->AddComponent<MultiplayerReceiver>()->SetEvents(start, stop);
    StepFrames(1);

    // No frame is stepped between the event and the check, so the receiver must change the mode
    // inside Invoke.
    GameEventManager::Invoke(start, nullptr);
    EXPECT_TRUE(Multiplayer::multiplayer());
    GameEventManager::Invoke(stop, nullptr);
    EXPECT_FALSE(Multiplayer::multiplayer());
}

// `activeInSingle` is the expected state before any join. In both cases it is the opposite of
// `stateIfMultiplayer`.
struct SetActiveCase {
    const char* name;
    bool stateIfMultiplayer;
    bool activeInSingle;
};

class SetActiveTest : public TwoPlayerWorld, public ::testing::WithParamInterface<SetActiveCase> {};

TEST_P(SetActiveTest, TargetsAreShownOnlyInTheirMode) {
    const SetActiveCase& c = GetParam();
    engine::GameObject* sign = engine::GameObject::Create("Sign");
    engine::GameObject* lamp = engine::GameObject::Create("Lamp");
    engine::GameObject::Create("Switch")->AddComponent<Multiplayer_SetActive>()->SetTargets(
        c.stateIfMultiplayer, {sign, lamp});
    // The first frame applies the single-player state; until then the targets keep the state they
    // were created with.
    StepFrames(1);
    EXPECT_EQ(sign->activeSelf(), c.activeInSingle);
    EXPECT_EQ(lamp->activeSelf(), c.activeInSingle);

    Multiplayer::BeginMultiplayer();
    // The switch follows the mode change without a frame. One target is checked on the way in and
    // the other on the way out.
    EXPECT_EQ(sign->activeSelf(), !c.activeInSingle);
    Multiplayer::EndMultiplayer();
    EXPECT_EQ(lamp->activeSelf(), c.activeInSingle);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetActiveTest,
                         ::testing::Values(SetActiveCase{"ShownInTwoPlayerPlay", true, false},
                                           SetActiveCase{"ShownInSinglePlay", false, true}),
                         veyran::testing::CaseName());

}  // namespace
