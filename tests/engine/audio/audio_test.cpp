/*
 * Drives audio events, buses and emitters against small catalogs that the fixtures load before any
 * instance is made. Tests act through handles, whose calls report success as a bool, and then look
 * at the record behind the handle with Audio::Find, which still answers after the handle is
 * released. Playback advances as frames are stepped, at 20 ms each, so lengths and fades turn into
 * exact frame counts. An instance leaves Audio::instances() once it is both released and silent;
 * the order of stop and release therefore decides when it is freed.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Audio;
using engine::AudioEventInstance;
using engine::AudioPlaybackState;
using engine::AudioStopCause;
using engine::AudioStopMode;
using engine::LogLevel;

constexpr const char* kLine = "event:/VO/Line";        // 100 ms, no fade
constexpr const char* kMusic = "event:/Music/Forest";  // looping, 200 ms fade-out, one seeking parameter
constexpr const char* kSnapshot = "snapshot:/Combat";

// Loads one event of each behaviour the tests need: a short one that ends by itself, a loop with a
// fade and parameters, and a looping snapshot with a short fade.
class AudioTest : public veyran::testing::RuntimeTest {
protected:
    AudioTest() {
        engine::AudioCatalog catalog;
        catalog.events.push_back({.path = kLine, .lengthMs = 100, .bus = "vca:/Dialog"});
        // Only Snow_Altitude has a seek speed, so it glides towards a new value while Forest_Camp
        // takes it at once.
        catalog.events.push_back(
            {.path = kMusic,
             .looping = true,
             .fadeOutMs = 200,
             .bus = "vca:/Music",
             .parameters = {{.name = "Forest_Camp"},
                            {.name = "Snow_Altitude", .maximum = 10, .defaultValue = 2, .seekSpeed = 5}}});
        catalog.events.push_back({.path = kSnapshot, .looping = true, .fadeOutMs = 40});
        catalog.buses = {"vca:/Dialog", "vca:/Music"};
        Audio::LoadCatalog(catalog);
    }

    // Dereferences the record without a check, so pass only a handle that came from a successful
    // CreateInstance.
    static AudioPlaybackState State(const AudioEventInstance& instance) {
        return Audio::Find(instance)->state;
    }
};

// Follows a single instance through two runs, to show that reaching the end stops it without using
// it up.
TEST_F(AudioTest, AnInstanceStartsPlaysToTheEndOfItsTimelineAndCanStartAgain) {
    AudioEventInstance line = Audio::CreateInstance(kLine);
    ASSERT_TRUE(line.IsValid());
    EXPECT_EQ(State(line), AudioPlaybackState::Stopped);
    int length = 0;
    EXPECT_TRUE(line.GetLength(&length));
    EXPECT_EQ(length, 100);

    EXPECT_TRUE(line.Start());
    StepFrames(4);  // 80 ms
    EXPECT_EQ(State(line), AudioPlaybackState::Playing);
    // The fifth frame brings the timeline to 100 ms, the whole length of the event.
    StepFrames(1);
    EXPECT_EQ(State(line), AudioPlaybackState::Stopped);
    // The cause tells a natural end from a stop that was asked for; the state is Stopped in both
    // cases.
    EXPECT_EQ(Audio::Find(line)->lastStop, AudioStopCause::Ended);
    EXPECT_TRUE(line.IsValid());  // not released: it may play again

    EXPECT_TRUE(line.Start());
    EXPECT_EQ(State(line), AudioPlaybackState::Playing);
    // The same instance counts both starts, while its timeline goes back to 0 with the second one.
    EXPECT_EQ(Audio::Find(line)->startCount, 2);
    EXPECT_EQ(Audio::Find(line)->timelineMs, 0);
}

TEST_F(AudioTest, ALoopingEventPlaysUntilStopped) {
    AudioEventInstance music = Audio::CreateInstance(kMusic);
    music.Start();
    // Far longer than any length or fade in the catalog, so only looping keeps the music going.
    StepSeconds(5);
    EXPECT_EQ(State(music), AudioPlaybackState::Playing);
    EXPECT_EQ(Audio::SoundingCount(kMusic), 1);
}

// ---- Stopping --------------------------------------------------------------------------------------

struct StopCase {
    std::string name;
    const char* path;
    AudioStopMode mode;
    // Fade length divided by the 20 ms frame: 200 ms gives 10 and 40 ms gives 2.
    int framesToSilence;  // 0: silent at once
    AudioStopCause cause;
};

class AudioStopTest : public AudioTest, public ::testing::WithParamInterface<StopCase> {};

// Stops a running instance and checks the exact frame on which it falls silent. Rows that expect
// silence at once return early, because they have no Stopping phase to look at.
TEST_P(AudioStopTest, FallsSilentAtOnceOrAfterTheEventsFadeOut) {
    const StopCase& c = GetParam();
    AudioEventInstance instance = Audio::CreateInstance(c.path);
    instance.Start();
    StepFrames(1);
    EXPECT_TRUE(instance.Stop(c.mode));
    // The cause is recorded when Stop is called, not when the sound has faded away.
    EXPECT_EQ(Audio::Find(instance)->lastStop, c.cause);
    if (c.framesToSilence == 0) {
        EXPECT_EQ(State(instance), AudioPlaybackState::Stopped);
        return;
    }
    EXPECT_EQ(State(instance), AudioPlaybackState::Stopping);
    instance.Stop(AudioStopMode::AllowFadeOut);  // a second fading stop lets the first fade finish
    // Goes to the last frame of the fade and then over it. For the 200 ms row that is 9 frames, or
    // 180 ms, still Stopping, and one more to reach Stopped.
    StepFrames(c.framesToSilence - 1);
    EXPECT_EQ(State(instance), AudioPlaybackState::Stopping);
    StepFrames(1);
    EXPECT_EQ(State(instance), AudioPlaybackState::Stopped);
}

using veyran::testing::PrintTo;
// The cause follows the mode that was asked for: the line has no fade and falls silent at once,
// yet it records AllowFadeOut.
INSTANTIATE_TEST_SUITE_P(
    Modes, AudioStopTest,
    ::testing::Values(
        StopCase{"ImmediateCutsAFadingEvent", kMusic, AudioStopMode::Immediate, 0, AudioStopCause::Immediate},
        StopCase{"FadeOutOf200ms", kMusic, AudioStopMode::AllowFadeOut, 10, AudioStopCause::AllowFadeOut},
        StopCase{"FadeOutOfASnapshot", kSnapshot, AudioStopMode::AllowFadeOut, 2,
                 AudioStopCause::AllowFadeOut},
        StopCase{"FadeOutOfAnEventWithoutOne", kLine, AudioStopMode::AllowFadeOut, 0,
                 AudioStopCause::AllowFadeOut}),
    veyran::testing::CaseName());

// The cut comes 40 ms into a 200 ms fade, and the recorded cause changes from AllowFadeOut to
// Immediate.
TEST_F(AudioTest, AnImmediateStopCutsAFadeOutShort) {
    AudioEventInstance music = Audio::CreateInstance(kMusic);
    music.Start();
    music.Stop(AudioStopMode::AllowFadeOut);
    StepFrames(2);
    music.Stop(AudioStopMode::Immediate);
    EXPECT_EQ(State(music), AudioPlaybackState::Stopped);
    EXPECT_EQ(Audio::Find(music)->lastStop, AudioStopCause::Immediate);
}

// ---- Release -------------------------------------------------------------------------------------

TEST_F(AudioTest, AReleasedHandleRefusesEverythingWhileItsSoundPlaysOnUntilFreed) {
    AudioEventInstance line = Audio::CreateInstance(kLine);
    line.Start();
    // Release gives up the handle and not the sound, so from here on every call through it returns
    // false.
    EXPECT_TRUE(line.Release());

    EXPECT_FALSE(line.IsValid());
    EXPECT_FALSE(line.Start());
    EXPECT_FALSE(line.Stop(AudioStopMode::Immediate));
    EXPECT_FALSE(line.Release());
    EXPECT_FALSE(line.SetVolume(0.5f));
    float value = 0;
    EXPECT_FALSE(line.GetVolume(&value));
    EXPECT_EQ(Audio::SoundingCount(kLine), 1);  // fire and forget: it still plays out
    // Released but still sounding, so the instance remains in the live list until its timeline
    // ends.
    EXPECT_EQ(Audio::instances().size(), 1u);

    // Five frames are the full 100 ms; the end of the sound is what frees the released instance.
    StepFrames(5);
    EXPECT_TRUE(Audio::instances().empty());
    const engine::AudioInstanceRecord* record = Audio::Find(line);
    ASSERT_NE(record, nullptr);  // kept for reading back
    EXPECT_TRUE(record->released);
    EXPECT_EQ(record->lastStop, AudioStopCause::Ended);
    // Given no text, the count covers every error, so none of the refused calls above may have
    // logged one.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Stop has to come before Release in both cases, since a released handle refuses Stop.
TEST_F(AudioTest, StopThenReleaseFreesTheInstanceAtOnceAndAFadingOneAfterItsFade) {
    AudioEventInstance line = Audio::CreateInstance(kLine);
    AudioEventInstance music = Audio::CreateInstance(kMusic);
    line.Start();
    music.Start();
    line.Stop(AudioStopMode::Immediate);
    line.Release();
    music.Stop(AudioStopMode::AllowFadeOut);
    music.Release();
    // The line was already silent when released and is gone at once; the music is held by its
    // fade.
    ASSERT_EQ(Audio::instances().size(), 1u);
    EXPECT_EQ(Audio::instances()[0]->path, kMusic);
    StepSeconds(0.2f);
    EXPECT_TRUE(Audio::instances().empty());
    // InstancesOf still finds the freed instance, unlike instances(), which lists live ones.
    EXPECT_EQ(Audio::InstancesOf(kMusic).size(), 1u);
}

TEST_F(AudioTest, AnEmptyHandleAndOneOfAnEarlierRuntimeAreRefusedQuietly) {
    AudioEventInstance empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.Stop(AudioStopMode::AllowFadeOut));
    EXPECT_FALSE(empty.Release());

    AudioEventInstance old = Audio::CreateInstance(kLine);
    // The old runtime is destroyed in a step of its own. Assigning the new one directly would
    // construct it while the old one still existed, and the check without a runtime would not be
    // possible.
    runtime.reset();
    EXPECT_FALSE(old.IsValid());  // no runtime at all
    runtime = std::make_unique<engine::Runtime>();
    // The new runtime needs the catalog loaded again before it can create an instance of this
    // path.
    Audio::LoadCatalog({.events = {{.path = kLine, .lengthMs = 100}}});
    AudioEventInstance fresh = Audio::CreateInstance(kLine);
    EXPECT_FALSE(old.IsValid());  // ids never repeat, so the new instance is not reached through it
    EXPECT_FALSE(old == fresh);
    EXPECT_TRUE(fresh.IsValid());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioTest, HandlesHashAndCompareByInstance) {
    AudioEventInstance a = Audio::CreateInstance(kMusic);
    AudioEventInstance b = Audio::CreateInstance(kMusic);
    // Both handles share a path, so a size of 2 shows that identity comes from the instance, with
    // the repeated handle folded into one entry.
    std::unordered_set<AudioEventInstance> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.contains(b));
}

// ---- Parameters and 3D attributes ----------------------------------------------------------------

TEST_F(AudioTest, ParametersStartAtTheirDefaultAreClampedAndSeekAtTheirSpeed) {
    AudioEventInstance music = Audio::CreateInstance(kMusic);
    // Neither variable starts at a value the test expects, so a getter that reports success
    // without filling them would be caught.
    float value = -1, playing = -1;
    ASSERT_TRUE(music.GetParameter("Snow_Altitude", &value, &playing));
    EXPECT_FLOAT_EQ(value, 2);
    EXPECT_FLOAT_EQ(playing, 2);
    EXPECT_FALSE(music.GetParameter("Missing", &value));
    EXPECT_FALSE(music.SetParameter("Missing", 1));

    EXPECT_TRUE(music.SetParameter("Snow_Altitude", 50));  // clamped to the range 0..10
    music.GetParameter("Snow_Altitude", &value, &playing);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FLOAT_EQ(playing, 2);  // seeks at 5 per second
    // One second at 5 per second takes the playing value from 2 to 7, while the target stays at
    // 10.
    StepSeconds(1);
    music.GetParameter("Snow_Altitude", &value, &playing);
    EXPECT_NEAR(playing, 7, 1e-4);
    // Another second would lead to 12, but seeking stops at the target.
    StepSeconds(1);
    music.GetParameter("Snow_Altitude", &value, &playing);
    EXPECT_FLOAT_EQ(playing, 10);

    // Without the flag the fall from 10 to 0 would take two seconds; with it the playing value is
    // there without a step.
    music.SetParameter("Snow_Altitude", 0, /*ignoreSeekSpeed=*/true);
    music.GetParameter("Snow_Altitude", &value, &playing);
    EXPECT_FLOAT_EQ(playing, 0);
    music.SetParameter("Forest_Camp", 1);  // no seek speed: jumps
    EXPECT_FLOAT_EQ(Audio::Find(music)->FindParameter("Forest_Camp")->finalValue, 1);
    EXPECT_FALSE(music.SetParameter("Forest_Camp", std::numeric_limits<float>::quiet_NaN()));
}

TEST_F(AudioTest, AttributesAndVolumeAreKeptAsSet) {
    AudioEventInstance line = Audio::CreateInstance(kLine);
    engine::Audio3DAttributes attributes;
    attributes.position = {1, 2, 3};
    attributes.velocity = {0, 0, 4};
    EXPECT_TRUE(line.Set3DAttributes(attributes));
    EXPECT_EQ(Audio::Find(line)->attributes.position, engine::Vector3(1, 2, 3));
    EXPECT_TRUE(line.SetVolume(0.25f));
    // A negative volume is refused and not clamped to 0, so the 0.25 set before it is still read
    // back.
    EXPECT_FALSE(line.SetVolume(-1));
    float volume = 0;
    line.GetVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.25f);
    std::string path;
    EXPECT_TRUE(line.GetPath(&path));
    EXPECT_EQ(path, kLine);
}

// ---- One-shots -----------------------------------------------------------------------------------

TEST_F(AudioTest, AOneShotPlaysOnceAtItsPositionAndIsFreedAtItsEnd) {
    Audio::PlayOneShot(kLine, {4, 0, -2});
    // PlayOneShot gives back no handle here, so the record is looked up by its path.
    std::vector<const engine::AudioInstanceRecord*> played = Audio::InstancesOf(kLine);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0]->oneShot);
    // A one-shot counts as released from the start, and therefore goes away by itself when the
    // line ends after five frames.
    EXPECT_TRUE(played[0]->released);
    EXPECT_EQ(played[0]->state, AudioPlaybackState::Playing);
    EXPECT_EQ(played[0]->attributes.position, engine::Vector3(4, 0, -2));
    StepFrames(5);
    EXPECT_EQ(Audio::SoundingCount(kLine), 0);
    EXPECT_TRUE(Audio::instances().empty());
}

// ---- Unknown paths -------------------------------------------------------------------------------

TEST_F(AudioTest, APathTheCatalogLacksPlaysNothingAndIsLoggedOnce) {
    EXPECT_FALSE(Audio::CreateInstance("event:/Nowhere").IsValid());
    // The second request for the same path comes through another call, yet the log below may hold
    // one error for it.
    Audio::PlayOneShot("event:/Nowhere");
    EXPECT_FALSE(Audio::CreateInstance("snapshot:/Nowhere").IsValid());
    EXPECT_FALSE(Audio::GetBus("vca:/Nowhere").IsValid());
    EXPECT_EQ(log.Count(LogLevel::Error, "\"event:/Nowhere\" is not in the audio catalog"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "snapshot \"snapshot:/Nowhere\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "bus \"vca:/Nowhere\""), 1);
    EXPECT_TRUE(Audio::instances().empty());
}

TEST_F(AudioTest, AnEmptyPathPlaysNothingAndIsNotLogged) {
    EXPECT_FALSE(Audio::CreateInstance("").IsValid());
    Audio::PlayOneShot("", {1, 1, 1});
    EXPECT_FALSE(Audio::GetBus("").IsValid());
    // Looks at the whole log and not just at errors, so a warning would fail the test as well.
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(Audio::instances().empty());
}

// ---- Catalog and buses ---------------------------------------------------------------------------

TEST_F(AudioTest, TheCatalogRefusesPathsOfTheWrongKindAndKeepsTheFirstOfTwins) {
    // Loads on top of the fixture's catalog, where the line already exists at 100 ms. The twin
    // with 999 ms is dropped with a warning, so the length read below is still 100.
    Audio::LoadCatalog({.events = {{.path = "sound/Line"}, {.path = kLine, .lengthMs = 999}},
                        .buses = {"Music", "bus:/Master"}});
    EXPECT_EQ(log.Count(LogLevel::Error, "\"sound/Line\" is neither an event"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Music\" is neither a bus"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "listed twice"), 1);
    int length = 0;
    EXPECT_TRUE(Audio::GetEventLength(kLine, &length));
    EXPECT_EQ(length, 100);
    EXPECT_FALSE(Audio::HasEvent("sound/Line"));
    // A good entry is taken even though the one before it in the same list was refused.
    EXPECT_TRUE(Audio::GetBus("bus:/Master").IsValid());
}

// The volume belongs to the bus and not to the handle. The two refused values in between must
// leave the stored 4/9 as it is.
TEST_F(AudioTest, ABusStartsFullAndKeepsAVolumeSetByPath) {
    engine::AudioBus music = Audio::GetBus("vca:/Music");
    float volume = 0;
    ASSERT_TRUE(music.GetVolume(&volume));
    EXPECT_FLOAT_EQ(volume, 1);
    EXPECT_TRUE(music.SetVolume(4.0f / 9.0f));
    EXPECT_FALSE(music.SetVolume(-0.1f));
    EXPECT_FALSE(music.SetVolume(std::numeric_limits<float>::infinity()));
    Audio::GetBus("vca:/Music").GetVolume(&volume);  // a second handle reads the same bus
    EXPECT_FLOAT_EQ(volume, 4.0f / 9.0f);
    // A bus handle that names no bus refuses the write.
    EXPECT_FALSE(engine::AudioBus().SetVolume(1));
}

}  // namespace

namespace {

using engine::Audio;
using engine::AudioPlaybackState;
using engine::AudioStopCause;

// ---- Emitters ------------------------------------------------------------------------------------

class AudioEmitterTest : public veyran::testing::RuntimeTest {
protected:
    // The catalog is in place before anything plays, and the object is moved off the origin so
    // that a position that was never passed on would show.
    AudioEmitterTest() {
        Audio::LoadCatalog(
            {.events = {{.path = "event:/Ambience/Forest", .looping = true, .fadeOutMs = 100}}});
        object = engine::GameObject::Create("Stream");
        object->transform().SetPosition({1, 0, 2});
        emitter = object->AddComponent<engine::AudioEmitter>();
        emitter->eventPath = "event:/Ambience/Forest";
    }
    engine::GameObject* object = nullptr;
    engine::AudioEmitter* emitter = nullptr;
};

TEST_F(AudioEmitterTest, PlaysAtItsObjectFollowsItAndStopsWithItsFadeSetting) {
    EXPECT_FALSE(emitter->IsPlaying());
    emitter->Play();
    EXPECT_TRUE(emitter->IsPlaying());
    const engine::AudioInstanceRecord* first = Audio::Find(emitter->instance());
    // The position is handed over by Play itself; no frame has been stepped yet.
    EXPECT_EQ(first->attributes.position, engine::Vector3(1, 0, 2));
    object->transform().SetPosition({5, 0, 5});
    // A later move reaches the sound with the next step.
    StepFrames(1);
    EXPECT_EQ(Audio::Find(emitter->instance())->attributes.position, engine::Vector3(5, 0, 5));

    // Keeps the handle, because the emitter goes on to play other instances while the checks below
    // still need this one.
    const engine::AudioEventInstance played = emitter->instance();
    emitter->Stop();
    // A sound that is fading out no longer counts as playing for the emitter.
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_EQ(Audio::Find(played)->lastStop, AudioStopCause::AllowFadeOut);
    EXPECT_TRUE(Audio::Find(played)->released);

    emitter->allowFadeout = false;
    emitter->Play();
    emitter->Play();  // a second play replaces the first
    // Three plays, two of them sounding: the first is still in its fade since no frame has passed,
    // the second was cut at once because fading is now off, and the third is playing.
    EXPECT_EQ(Audio::SoundingCount("event:/Ambience/Forest"), 2) << "the first one still fading";
    const engine::AudioEventInstance second = emitter->instance();
    // Disabling the emitter stops its sound by the same fade setting as Stop.
    emitter->SetEnabled(false);
    EXPECT_EQ(Audio::Find(second)->lastStop, AudioStopCause::Immediate);
}

TEST_F(AudioEmitterTest, PlaysOnStartWhenAskedAndDestroyingItStopsTheSound) {
    auto* other = engine::GameObject::Create("Other")->AddComponent<engine::AudioEmitter>();
    other->eventPath = "event:/Ambience/Forest";
    // Set after the component was added and still in time, since playback begins with the step
    // below.
    other->playOnStart = true;
    StepFrames(1);
    ASSERT_TRUE(other->IsPlaying());
    // Taken before the object is destroyed, because the emitter cannot be asked for it afterwards.
    const engine::AudioEventInstance played = other->instance();
    engine::Destroy(&other->gameObject());
    StepFrames(1);
    // Asks only that it no longer plays: with a 100 ms fade the instance may still be Stopping
    // after one frame.
    EXPECT_NE(Audio::Find(played)->state, AudioPlaybackState::Playing);

    emitter->eventPath = "";
    emitter->Play();  // nothing, quietly
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
