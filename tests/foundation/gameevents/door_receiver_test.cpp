/*
 * Builds door frames with a sliding, swinging panel and checks how the two receiver components
 * move it, one addressed by its game object and one by an ID string. MakeDoor sets a door up,
 * SendDoor or SendID raises the fixture's shared event through the bus, and the test then steps
 * simulated time and reads the door's timer and the panel's pose. Doors made by MakeDoor listen to
 * the same event, so the payload alone decides which one answers. Settings such as the starting
 * state must be given before the door wakes, which is why they go through the setUp callback.
 */
#include "foundation/gameevents/door_receiver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/game_object.h"
#include "foundation/gameevents/event_receiver_door.h"
#include "foundation/gameevents/event_receiver_open_door_by_id.h"
#include "game_events_fixture.h"

namespace {

using engine::LogLevel;
using engine::Vector3;

// A door frame with a panel child that slides 2 m up and swings 90 degrees as it opens over a
// second; the panel starts off the frame's origin, so the closed pose is its own.
class DoorReceiverTest : public veyran::testing::GameEventsTest {
protected:
    // The callback runs last, so it can replace a default set above it, as the missing-mover test
    // does by passing a null mover.
    template <class D, class SetUp>
    D* MakeDoor(const char* name, SetUp setUp) {
        // While the batch is open the new door has not woken yet. SetOpenAtStart relies on this,
        // since it is refused on a door that is already awake.
        engine::CreationBatch batch(world());
        engine::GameObject* frame = engine::GameObject::Create(name);
        engine::GameObject* panel = engine::GameObject::Create(std::string(name) + " Panel");
        panel->transform().SetParent(&frame->transform(), false);
        panel->transform().SetLocalPosition({1, 0, 0});
        D* door = frame->AddComponent<D>();
        door->SetGameEvent(event);
        door->SetDoorMover(&panel->transform());
        door->SetMovementOffset({0, 2, 0});
        door->SetRotationOffset({0, 90, 0});
        setUp(*door);
        return door;
    }
    template <class D>
    D* MakeDoor(const char* name) {
        return MakeDoor<D>(name, [](D&) {});
    }
    // Child 0 is the panel MakeDoor attached. A part parented to the frame later comes after it,
    // so Height and Yaw keep reading the first panel.
    static engine::Transform& Panel(DoorReceiver& door) { return *door.gameObject().transform().GetChild(0); }
    static float Height(DoorReceiver& door) { return Panel(door).localPosition().y; }
    // Turns the forward vector by the panel's local rotation and measures its heading in degrees,
    // so a fully open panel reads 90.
    static float Yaw(DoorReceiver& door) {
        return engine::math::YawOf(Panel(door).localRotation() * engine::math::Forward());
    }

    // An empty open leaves the name "Open" out of the payload altogether, which is a different
    // send from one that carries false.
    void SendDoor(engine::GameObject* door, std::optional<bool> open, bool toggle = false) {
        GameEventInfo payload;
        payload.PutObject("Door", door);
        if (open) payload.PutBool("Open", *open);
        if (toggle) payload.PutBool("Toggle", true);
        GameEventManager::Invoke(event, payload);
    }
    void SendID(const char* id, bool open) {
        GameEventInfo payload;
        payload.PutString("DoorID", id);
        payload.PutBool("Open", open);
        GameEventManager::Invoke(event, payload);
    }

    GameEventData* event = MakeEvent("Doors");
};

TEST_F(DoorReceiverTest, OpensAlongItsCurveAndTurnsBackMidWay) {
    auto* door = MakeDoor<EventReceiver_Door>("Gate");
    EXPECT_FALSE(door->open());
    SendDoor(&door->gameObject(), true);
    StepSeconds(0.5f);
    // Half of the one-second opening has passed. A curve value of 0.5 times the offsets of 2 m and
    // 90 degrees gives 1 m and 45 degrees, while x keeps the closed pose's 1.
    EXPECT_NEAR(door->timer(), 0.5f, 0.02f);
    EXPECT_NEAR(Height(*door), 1.0f, 0.04f);
    EXPECT_NEAR(Panel(*door).localPosition().x, 1.0f, 1e-5f) << "offsets add to the closed pose";
    EXPECT_NEAR(Yaw(*door), 45, 1.5f);

    SendDoor(&door->gameObject(), false);  // closing from half-way open
    // The timer runs back from where it stood, 0.5 - 0.25 = 0.25, without jumping to fully open
    // first. The further second would take it below zero, so the exact 0 shows the lower clamp.
    StepSeconds(0.25f);
    EXPECT_NEAR(door->timer(), 0.25f, 0.02f);
    StepSeconds(1);
    EXPECT_EQ(door->timer(), 0);
    EXPECT_NEAR(Height(*door), 0, 1e-5f);

    SendDoor(&door->gameObject(), true);
    StepSeconds(1.5f);
    EXPECT_EQ(door->timer(), 1) << "never past the target";
    EXPECT_NEAR(Height(*door), 2, 1e-5f);
    EXPECT_NEAR(Yaw(*door), 90, 1e-3f);
}

TEST_F(DoorReceiverTest, DoorAnswersOnlySendsNamingItsOwnObjectTogglesAndCloseWithoutOpen) {
    auto* door = MakeDoor<EventReceiver_Door>("Gate");
    auto* other = MakeDoor<EventReceiver_Door>("Other");
    SendDoor(&other->gameObject(), true);
    EXPECT_FALSE(door->open());
    EXPECT_TRUE(other->open());
    // The door is closed and Open says false, so only the toggle can explain it ending up open.
    SendDoor(&door->gameObject(), false, /*toggle=*/true);
    EXPECT_TRUE(door->open()) << "toggle wins over Open";
    SendDoor(&door->gameObject(), std::nullopt, /*toggle=*/true);
    EXPECT_FALSE(door->open());
    // Opened first so that the next send, which carries neither Open nor Toggle, has a visible
    // effect.
    SendDoor(&door->gameObject(), true);
    SendDoor(&door->gameObject(), std::nullopt);
    EXPECT_FALSE(door->open()) << "a send without Open closes";
    EXPECT_TRUE(other->open());
}

TEST_F(DoorReceiverTest, DoorByIDAnswersItsIDAndBothOfferTheAuthoredCommands) {
    auto* door = MakeDoor<EventReceiver_OpenDoorByID>("Vault", [](auto& d) { d.SetDoorID("Vault.1"); });
    // Raised on the same event the door listens to, so it is the differing ID that keeps the door
    // shut.
    SendID("Vault.2", true);
    EXPECT_FALSE(door->open());
    SendID("Vault.1", true);
    EXPECT_TRUE(door->open());
    SendID("Vault.1", false);
    EXPECT_FALSE(door->open());
    // The direct commands need no payload or event. Toggling a closed door opens it, then Close
    // and Open set the state outright.
    door->ToggleOpen();
    EXPECT_TRUE(door->open());
    door->Close();
    EXPECT_FALSE(door->open());
    door->Open();
    EXPECT_TRUE(door->open());
}

TEST_F(DoorReceiverTest, AnOvershootingCurveCarriesTheDoorPastOpenButNotTheDoorByID) {
    // Peaks at 1.2 half-way, settles at 1.
    const engine::AnimationCurve overshoot({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    auto* free = MakeDoor<EventReceiver_Door>("Free", [&](auto& d) { d.SetOpenCloseCurve(overshoot); });
    auto* held = MakeDoor<EventReceiver_OpenDoorByID>("Held", [&](auto& d) {
        d.SetOpenCloseCurve(overshoot);
        d.SetDoorID("Held");
    });
    SendDoor(&free->gameObject(), true);
    SendID("Held", true);
    float freePeak = 0, heldPeak = 0, freeYawPeak = 0;
    // 90 frames of 0.02 s cover 1.8 s, longer than the one-second opening. The peaks are sampled
    // on each frame because the overshoot is over by the time the door rests.
    for (int frame = 0; frame < 90; ++frame) {
        StepFrames(1);
        freePeak = std::max(freePeak, Height(*free));
        heldPeak = std::max(heldPeak, Height(*held));
        freeYawPeak = std::max(freeYawPeak, Yaw(*free));
    }
    // The curve's 1.2 times the 2 m offset gives 2.4 m, and times 90 degrees gives 108, hence the
    // bound of 100. The door by ID is held at a curve value of 1 and never rises above 2 m.
    EXPECT_NEAR(freePeak, 2.4f, 0.05f);
    EXPECT_GT(freeYawPeak, 100) << "the rotation overshoots too";
    EXPECT_NEAR(heldPeak, 2.0f, 1e-5f);
    EXPECT_NEAR(Height(*free), 2.0f, 1e-5f);
}

TEST_F(DoorReceiverTest, OpenAtStartOpensOverItsFirstLengthAndFrozenTimeHoldsIt) {
    auto* door = MakeDoor<EventReceiver_Door>("Gate", [](auto& d) {
        d.SetOpenAtStart(true);
        d.SetOpenCloseLength(2);
    });
    EXPECT_TRUE(door->open());
    EXPECT_NEAR(Height(*door), 0, 1e-5f) << "it starts from the closed pose";
    // The timer is a fraction of the length and not a count of seconds: 1 s of a 2 s opening reads
    // 0.5.
    StepSeconds(1);
    EXPECT_NEAR(door->timer(), 0.5f, 0.02f);
    // The door counts game time, so with a time scale of 0 a whole real second leaves the timer
    // exactly equal.
    engine::Time::SetTimeScale(0);
    const float held = door->timer();
    StepSeconds(1);
    EXPECT_EQ(door->timer(), held);
    engine::Time::SetTimeScale(1);
    StepSeconds(1.1f);
    EXPECT_EQ(door->timer(), 1);
}

TEST_F(DoorReceiverTest, ANonPositiveLengthOrAMissingMoverIsReportedOnceWithoutHarm) {
    // A length of zero has no duration to move through, so the door goes straight to its fully
    // open pose. The error count stays at 1 although several frames run.
    auto* instant = MakeDoor<EventReceiver_Door>("Instant", [](auto& d) { d.SetOpenCloseLength(0); });
    SendDoor(&instant->gameObject(), true);
    StepFrames(3);
    EXPECT_EQ(instant->timer(), 1);
    EXPECT_NEAR(Height(*instant), 2, 1e-5f);
    EXPECT_EQ(log.Count(LogLevel::Error, "open-close length must be positive"), 1);

    MakeDoor<EventReceiver_Door>("Loose", [](auto& d) { d.SetDoorMover(nullptr); });
    StepFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no moving part"), 1);
}

// A running door given its settings late: a new moving part closes where it stands, a new event is
// heard and the old one no longer is, and the starting state is refused with one line.
TEST_F(DoorReceiverTest, SettingsGivenAfterItWokeTakeEffectOrAreRefusedWithOneLine) {
    auto* door = MakeDoor<EventReceiver_Door>("Gate");
    engine::GameObject* spare = engine::GameObject::Create("Spare Panel");
    spare->transform().SetParent(&door->gameObject().transform(), false);
    // The spare's closed height is 0.5, so opening it by the 2 m offset must end at 2.5. A door
    // still using the first panel's closed pose would end elsewhere.
    spare->transform().SetLocalPosition({-3, 0.5f, 0});
    door->SetDoorMover(&spare->transform());
    GameEventData* other = MakeEvent("Other Doors");
    door->SetGameEvent(other);

    SendDoor(&door->gameObject(), true);
    EXPECT_FALSE(door->open()) << "the old event is left";
    // SendDoor raises only the fixture's own event, so the payload for the new one is put together
    // by hand.
    GameEventInfo payload;
    payload.PutObject("Door", &door->gameObject());
    payload.PutBool("Open", true);
    GameEventManager::Invoke(other, payload);
    EXPECT_TRUE(door->open());
    StepSeconds(1.5f);
    EXPECT_NEAR(spare->transform().localPosition().y, 2.5f, 1e-5f) << "opens from its own closed pose";
    EXPECT_NEAR(spare->transform().localPosition().x, -3, 1e-5f);
    EXPECT_NEAR(Height(*door), 0, 1e-5f) << "the first panel is left where it was";

    // Closed first, so that an accepted SetOpenAtStart(true) could show up as an open door.
    door->Close();
    door->SetOpenAtStart(true);
    EXPECT_EQ(log.Count(LogLevel::Error, "SetOpenAtStart after the door woke is refused"), 1);
    EXPECT_FALSE(door->open());
}

}  // namespace
