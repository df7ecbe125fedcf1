#include "presentation/audio/fmod_event_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Audio;
using engine::AudioEventInstance;

constexpr const char* kFight = "event:/Music/Fight";   // "Phase" seeks at 2 a second
constexpr const char* kWind = "event:/Ambience/Wind";  // "Phase" jumps

class FMODEventManagerTest : public veyran::testing::RuntimeTest {
protected:
    FMODEventManagerTest() {
        engine::AudioCatalog catalog;
        catalog.events.push_back({.path = kFight,
                                  .looping = true,
                                  .parameters = {{.name = "Phase", .maximum = 4, .seekSpeed = 2}}});
        catalog.events.push_back(
            {.path = kWind, .looping = true, .parameters = {{.name = "Phase", .maximum = 4}}});
        Audio::LoadCatalog(catalog);
    }

    static AudioEventInstance Started(std::string_view path) {
        AudioEventInstance instance = Audio::CreateInstance(path);
        instance.Start();
        return instance;
    }

    // {value set, value playing}
    static std::pair<float, float> Phase(const AudioEventInstance& instance) {
        float value = -1, playing = -1;
        instance.GetParameter("Phase", &value, &playing);
        return {value, playing};
    }
};

TEST_F(FMODEventManagerTest, AParameterReachesEveryRegisteredInstanceOfThePathAtItsSeekSpeed) {
    AudioEventInstance first = Started(kFight);
    AudioEventInstance second = Started(kFight);
    AudioEventInstance wind = Started(kWind);
    FMODEventManager::RegisterEvent(kFight, first);
    FMODEventManager::RegisterEvent(kFight, second);
    FMODEventManager::RegisterEvent(kFight, first);  // kept once
    FMODEventManager::RegisterEvent(kWind, wind);
    using Entry = std::pair<std::string, AudioEventInstance>;
    EXPECT_EQ(FMODEventManager::AllEvents(),
              (std::vector<Entry>{{kWind, wind}, {kFight, first}, {kFight, second}}))
        << "by path, then in registration order";

    FMODEventManager::SetParameterOnEvent(kFight, "Phase", 3);
    EXPECT_EQ(Phase(first), std::make_pair(3.0f, 0.0f)) << "the value seeks, it does not jump";
    EXPECT_EQ(Phase(second).first, 3.0f);
    EXPECT_EQ(Phase(wind).first, 0.0f) << "another path is left alone";

    FMODEventManager::SetParameterOnEvent(kFight, "Intensity", 1);  // nobody has it: nothing happens
    FMODEventManager::SetParameterOnEvent("event:/Nobody", "Phase", 1);
    EXPECT_EQ(Phase(first).first, 3.0f);
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(FMODEventManagerTest, DeregisteredAndReleasedInstancesAreNoLongerReached) {
    AudioEventInstance first = Started(kFight);
    AudioEventInstance second = Started(kFight);
    FMODEventManager::RegisterEvent(kFight, first);
    FMODEventManager::RegisterEvent(kFight, second);

    FMODEventManager::DeregisterEvent(kFight, first);
    FMODEventManager::DeregisterEvent("event:/Nobody", second);  // an unknown path changes nothing
    FMODEventManager::SetParameterOnEvent(kFight, "Phase", 2);
    EXPECT_EQ(Phase(first).first, 0.0f);
    EXPECT_EQ(Phase(second).first, 2.0f);

    // Released without deregistering: passed over quietly.
    second.Stop(engine::AudioStopMode::Immediate);
    second.Release();
    FMODEventManager::SetParameterOnEvent(kFight, "Phase", 4);
    EXPECT_EQ(log.entries().size(), 0u);

    // The path goes with its last instance and comes back with a new one.
    FMODEventManager::DeregisterEvent(kFight, second);
    FMODEventManager::RegisterEvent(kFight, first);
    FMODEventManager::SetParameterOnEvent(kFight, "Phase", 1);
    EXPECT_EQ(Phase(first).first, 1.0f);
}

}  // namespace

namespace {

TEST_F(FMODEventManagerTest, APathIsPresentExactlyWhileItHoldsAnInstance) {
    AudioEventInstance first = Started(kFight);
    AudioEventInstance second = Started(kFight);

    // A look-up of an absent path answers empty and stores nothing.
    EXPECT_TRUE(FMODEventManager::GetEventInstances(kFight).empty());
    EXPECT_FALSE(FMODEventManager::HasPath(kFight));

    // Twice registered is once kept: one deregistration empties the set and takes the path away.
    FMODEventManager::RegisterEvent(kFight, first);
    FMODEventManager::RegisterEvent(kFight, first);
    EXPECT_EQ(FMODEventManager::GetEventInstances(kFight), std::vector<AudioEventInstance>{first});
    FMODEventManager::DeregisterEvent(kFight, first);
    EXPECT_FALSE(FMODEventManager::HasPath(kFight));

    // An instance that is not in the set leaves the set and its path as they were.
    FMODEventManager::RegisterEvent(kFight, first);
    FMODEventManager::DeregisterEvent(kFight, second);
    FMODEventManager::DeregisterEvent(kWind, first);
    EXPECT_EQ(FMODEventManager::GetEventInstances(kFight), std::vector<AudioEventInstance>{first});
    EXPECT_FALSE(FMODEventManager::HasPath(kWind));

    // The copy handed out is the caller's: changing it leaves the registry alone.
    std::vector<AudioEventInstance> copy = FMODEventManager::GetEventInstances(kFight);
    copy.push_back(second);
    EXPECT_EQ(FMODEventManager::GetEventInstances(kFight).size(), 1u);
}

}  // namespace
