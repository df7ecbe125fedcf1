/*
 * Checks the life of an FMOD_EventInstance component: it waits out a delay, starts an instance of
 * the path its emitter names, keeps that instance registered with FMODEventManager, and on
 * destruction stops, releases and deregisters it. The tests drive time with StepSeconds and read
 * the results from Audio's records and the manager's registry.
 */
#include "presentation/audio/fmod_event_instance.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_emitter.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "presentation/audio/fmod_event_manager.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Audio;

constexpr const char* kWaterfall = "event:/Ambience/Waterfall";

class FMODEventInstanceTest : public veyran::testing::RuntimeTest {
protected:
    FMODEventInstanceTest() {
        engine::AudioCatalog catalog;
        catalog.events.push_back({.path = kWaterfall, .looping = true, .fadeOutMs = 500});
        Audio::LoadCatalog(catalog);
        object = engine::GameObject::Create("Waterfall");
        emitter = object->AddComponent<engine::AudioEmitter>();
        emitter->eventPath = kWaterfall;
    }

    // The emitter and the delay are set after AddComponent but before any frame is stepped, which
    // is early enough for the component to use them.
    FMOD_EventInstance* Add(float delay) {
        auto* component = object->AddComponent<FMOD_EventInstance>();
        component->SetFMODEvent(emitter);
        component->SetInitializeAfterSeconds(delay);
        return component;
    }

    engine::GameObject* object = nullptr;
    engine::AudioEmitter* emitter = nullptr;
};

TEST_F(FMODEventInstanceTest, RunsItsInstanceAfterTheDelayInGameTimeAndEndsItWithAFade) {
    FMOD_EventInstance* component = Add(2);
    engine::Time::SetTimeScale(0);  // game time frozen: the delay does not run
    StepSeconds(5);
    EXPECT_TRUE(Audio::InstancesOf(kWaterfall).empty());

    engine::Time::SetTimeScale(1);
    // 1.9 s falls just short of the 2 s delay, and the next 0.2 s brings the total to 2.1 s. The
    // five seconds stepped at time scale 0 must count for nothing.
    StepSeconds(1.9f);
    EXPECT_TRUE(Audio::InstancesOf(kWaterfall).empty());
    StepSeconds(0.2f);
    const engine::AudioEventInstance instance = component->eventInstance();
    ASSERT_TRUE(instance.IsValid());
    const engine::AudioInstanceRecord* record = Audio::Find(instance);
    EXPECT_EQ(record->state, engine::AudioPlaybackState::Playing);
    EXPECT_EQ(FMODEventManager::GetEventInstances(kWaterfall), std::vector{instance});
    EXPECT_FALSE(emitter->IsPlaying()) << "the emitter only names the path";

    // The emitter going first does not strand the registration.
    engine::Destroy(emitter);
    StepFrames(1);
    engine::Destroy(component);
    StepFrames(1);
    EXPECT_FALSE(FMODEventManager::HasPath(kWaterfall));
    // The record outlives both the component and the release, and it keeps the stop cause, which
    // tells a fade from an immediate cut.
    record = Audio::Find(instance);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->lastStop, engine::AudioStopCause::AllowFadeOut);
    EXPECT_TRUE(record->released);
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(FMODEventInstanceTest, OneDestroyedWhileWaitingNeverStartsAnInstance) {
    FMOD_EventInstance* component = Add(1);
    StepSeconds(0.5f);
    engine::Destroy(component);
    // Brings the total to 2.5 s, well past the 1 s delay, so a start left pending by the destroyed
    // component would show up here.
    StepSeconds(2);
    EXPECT_TRUE(Audio::InstancesOf(kWaterfall).empty());
    EXPECT_FALSE(FMODEventManager::HasPath(kWaterfall));
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(FMODEventInstanceTest, WithoutAnEmitterItSaysSoAndPlaysNothing) {
    auto* component = object->AddComponent<FMOD_EventInstance>();
    StepSeconds(0.5f);
    EXPECT_FALSE(component->eventInstance().IsValid());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no emitter"));
    EXPECT_FALSE(FMODEventManager::HasPath(""));
}

}  // namespace
