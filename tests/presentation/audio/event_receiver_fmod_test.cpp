/*
 * Checks how events sent through GameEventManager turn into sound. The fixture loads a small
 * catalogue, creates three event assets on GlobalReferences and then calls
 * EventReceiver_FMOD::Initialize. The tests invoke those assets with a GameEventInfo payload and
 * read the outcome from the engine's audio instance records. The plain and 3D events give
 * one-shots, while the parameter event changes instances already registered with FMODEventManager.
 * An empty log is expected throughout, so a payload that plays nothing must do so quietly.
 */
#include "presentation/audio/event_receiver_fmod.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "presentation/audio/fmod_event_manager.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using engine::Audio;
using engine::AudioEventInstance;
using engine::Vector3;
using veyran::testing::PrintTo;

constexpr const char* kChime = "event:/SFX/Chime";
constexpr const char* kRiver = "event:/Ambience/River";  // "Flow" jumps

class EventReceiverFMODTest : public veyran::testing::RuntimeTest {
protected:
    EventReceiverFMODTest() {
        engine::AudioCatalog catalog;
        catalog.events.push_back({.path = kChime, .lengthMs = 2000});
        catalog.events.push_back(
            {.path = kRiver, .looping = true, .parameters = {{.name = "Flow", .maximum = 10}}});
        Audio::LoadCatalog(catalog);
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->FMODEvent = engine::Assets::Create<GameEventData>("AudioEvent");
        globals->FMODEvent3D = engine::Assets::Create<GameEventData>("AudioEvent3D");
        globals->FMODParameterEvent = engine::Assets::Create<GameEventData>("AudioParameter");
        // Comes last so that the catalogue and the three event assets already exist when the
        // receiver is set up.
        EventReceiver_FMOD::Initialize();
    }

    GlobalReferences* globals = nullptr;
};

// Destroyed differs from None in that the payload does carry a Location, but the object behind it
// is gone by the time the event is raised.
enum class Location { None, Living, Destroyed };

struct OneShotCase {
    const char* name;
    bool threeD;  // sent on the 3D event instead of the plain one
    const char* path;
    Location location;
    // Expected number of instance records; with 0 the checks on the first record are skipped and
    // the position below is not read.
    int played;
    Vector3 at;
};

class EventReceiverFMODOneShot : public EventReceiverFMODTest,
                                 public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(EventReceiverFMODOneShot, PlaysThePathOnceWhereThePayloadSays) {
    const OneShotCase& c = GetParam();
    engine::GameObject* bell = engine::GameObject::Create("Bell");
    bell->transform().SetPosition({4, 1, -2});
    GameEventInfo info;
    info.PutFMODEvent("Event", c.path);
    if (c.location != Location::None) info.PutObject("Location", bell);
    // The payload is filled first and the bell destroyed afterwards, with one frame stepped in
    // between, so the event is raised with a stale Location. The sound must then fall back to the
    // origin, not to the bell's old place at (4, 1, -2).
    if (c.location == Location::Destroyed) {
        engine::Destroy(bell);
        StepFrames(1);
    }

    GameEventManager::Invoke((c.threeD ? globals->FMODEvent3D : globals->FMODEvent).Get(), info);

    const std::vector<const engine::AudioInstanceRecord*> played = Audio::instances();
    // A wrong count has to end the test here, because played[0] is read next and the vector may be
    // empty.
    ASSERT_EQ(static_cast<int>(played.size()), c.played);
    if (c.played > 0) {
        EXPECT_TRUE(played[0]->oneShot);
        EXPECT_EQ(played[0]->attributes.position, c.at);
    }
    EXPECT_EQ(log.entries().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, EventReceiverFMODOneShot,
    ::testing::Values(OneShotCase{"AtTheLocation", false, kChime, Location::Living, 1, {4, 1, -2}},
                      OneShotCase{"ThreeDAtTheLocation", true, kChime, Location::Living, 1, {4, 1, -2}},
                      OneShotCase{"NoLocationAtTheOrigin", false, kChime, Location::None, 1, {0, 0, 0}},
                      OneShotCase{
                          "DestroyedLocationAtTheOrigin", true, kChime, Location::Destroyed, 1, {0, 0, 0}},
                      OneShotCase{"EmptyPathPlaysNothing", false, "", Location::Living, 0, {}}),
    veyran::testing::CaseName());

TEST_F(EventReceiverFMODTest, APayloadWithoutAnEventPlaysNothing) {
    GameEventManager::Invoke(globals->FMODEvent.Get(), GameEventInfo{});
    EventReceiver_FMOD::PlayFMODEventOneShot("");
    EXPECT_TRUE(Audio::instances().empty());
    EXPECT_EQ(log.entries().size(), 0u);
}

// Both instances are registered under one path and one is released while still in the registry.
// Sending Flow = 7 must set 7 on the live one and leave the other's record at its starting 0.
TEST_F(EventReceiverFMODTest, TheParameterEventReachesOnlyTheLiveInstancesOfItsPath) {
    AudioEventInstance live = Audio::CreateInstance(kRiver);
    AudioEventInstance released = Audio::CreateInstance(kRiver);
    live.Start();
    released.Start();
    FMODEventManager::RegisterEvent(kRiver, live);
    FMODEventManager::RegisterEvent(kRiver, released);
    // Fetched while the handle is still live, so the check at the end reads the record directly
    // and does not depend on looking up a released handle.
    const engine::AudioInstanceRecord* releasedRecord = Audio::Find(released);
    released.Release();  // by its owner, who forgot to deregister it

    GameEventInfo info;
    info.PutFMODEvent("Event", kRiver);
    info.PutString("Parameter", "Flow");
    info.PutFloat("Value", 7);
    GameEventManager::Invoke(globals->FMODParameterEvent.Get(), info);

    float flow = -1;
    ASSERT_TRUE(live.GetParameter("Flow", &flow));
    EXPECT_EQ(flow, 7);
    ASSERT_NE(releasedRecord, nullptr);
    EXPECT_EQ(releasedRecord->FindParameter("Flow")->value, 0) << "a released handle is skipped";
    EXPECT_EQ(log.entries().size(), 0u);
}

}  // namespace
