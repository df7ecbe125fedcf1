/*
 * Tests the music puzzle room, in which a beat clock drives tiles, speakers, rings and lights.
 * ThrumPuzzle turns frame time into numbered beats; each piece listens to them and looks its own
 * pattern up by beat number. The fixture creates the room and the player on request, records the
 * beats, and steps frames until enough have come. Order matters: pieces need a frame to start, and
 * the lights need a room that is current by then. Entries are made by calling Trigger directly,
 * and their effect is read from the player's Actor_LordThrum.
 */
#include "story/activities/thrum_puzzle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_catalog.h"
#include "engine/core/curve.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/light.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/simple_animation.h"
#include "player/actor/actor.h"
#include "story/activities/actor_lord_thrum.h"
#include "story/activities/thrum.h"
#include "story/activities/thrum_door.h"
#include "story/activities/thrum_funky_lights.h"
#include "story/activities/thrum_pulses.h"
#include "story/activities/thrum_tiles.h"
#include "support/game_event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using engine::LogLevel;
using engine::Vector3;
using veyran::testing::GameEventRecorder;

// A room controller on its own object and a player on a floor with the puzzle-room behaviour, out of
// the pieces' way (they are set off by hand, as his trigger detector would). Every beat the room raises is
// kept in `beats`.
class ThrumPuzzleTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        // The scene change and teleport events are replaced by recorders, so leaving the room
        // shows up as a count and a payload instead of a real scene load.
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->changeSceneEvent = changes.event();
        globals->teleportPlayerToObjectEvent = teleports.event();
    }
    // Makes the room and runs its first frame. The tempo and the wrap are set before that frame,
    // because the room starts in it.
    ThrumPuzzle* Room(float bpm = 220, int32_t maxBeats = 1024) {
        engine::GameObject* object = engine::GameObject::Create("Room");
        room = object->AddComponent<ThrumPuzzle>();
        room->SetBpm(bpm);
        room->SetMaxBeats(maxBeats);
        room->beatEvent().AddListener(
            Corvo::Common::Utility::Listener<int>([this](int beat) { beats.push_back(beat); }));
        StepFrames(1);  // it starts
        // Drops anything raised while starting, so tests compare only the beats that follow.
        beats.clear();
        return room;
    }
    // Builds a hero with the puzzle behaviour at z = -15, inside the floor's edge at -20 but away
    // from the pieces. `thrum` is filled while BuildHero runs, so it is ready when this returns.
    Actor_LordThrum* Player() {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        veyran::content::HeroOptions options;
        options.name = "Player";
        options.position = {0, 0, -15};
        options.player = false;
        options.camera = false;
        options.extra = [this](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            list.push_back(thrum = object.AddComponent<Actor_LordThrum>());
        };
        hero = veyran::content::BuildHero(options);
        StepFrames(1);
        return thrum;
    }
    // Steps until the room has raised `count` more beats.
    void StepBeats(size_t count) {
        // The target counts from the beats already recorded, so calls can follow one another. The
        // frame limit ends the loop when the clock stands still; the caller's own expectations
        // then fail instead of the test hanging.
        const size_t target = beats.size() + count;
        for (int frame = 0; beats.size() < target && frame < 10000; ++frame) StepFrames(1);
    }

    GlobalReferences* globals = nullptr;
    GameEventRecorder changes{"ChangeScene"};
    GameEventRecorder teleports{"TeleportToObject"};
    ThrumPuzzle* room = nullptr;
    veyran::content::Hero hero;
    Actor_LordThrum* thrum = nullptr;
    std::vector<int> beats;
};

// ---- The beat clock ---------------------------------------------------------------------------------

TEST_F(ThrumPuzzleTest, TheClockRaisesOneBeatPerBeatLengthFromOneAndWrapsAtTheMaximum) {
    Room(220, 4);
    // 60 s divided by 220 beats gives 0.2727 s.
    EXPECT_NEAR(room->beatLength(), 0.2727f, 1e-4f);
    // Twelve frames of 0.02 s and the starting frame make 0.26 s, under the 0.2727 s of the first
    // beat.
    StepSeconds(0.24f);  // with the frame it started in, just short of a beat
    EXPECT_TRUE(beats.empty());
    StepBeats(6);
    // The maximum itself is never raised: with 4, beat 3 is followed by 0, so beat numbers run
    // from 0 to 3 after the first wrap.
    EXPECT_EQ(beats, (std::vector<int>{1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(room->currentBeat(), 2);
}

struct FrameRateCase {
    const char* name;
    float delta;  // seconds per frame
    int frames;
    int beats;  // raised over those frames
};

class ThrumClockRateTest : public ThrumPuzzleTest, public ::testing::WithParamInterface<FrameRateCase> {};

// At 480 beats per minute a beat is 0.125 s, exact in binary, so no rounding blurs the count.
TEST_P(ThrumClockRateTest, TheClockKeepsTimeAtAnyFrameRateButRaisesAtMostOneBeatAFrame) {
    Room(480);
    // The frame length is given explicitly, so the same clock is driven by short, beat-sized and
    // longer frames.
    StepFrames(GetParam().frames, GetParam().delta);
    EXPECT_EQ(static_cast<int>(beats.size()), GetParam().beats);
    // Numbers must rise by one from 1 with no gap, even when a frame is longer than a beat: late
    // beats are delayed, not skipped.
    for (size_t i = 0; i < beats.size(); ++i) EXPECT_EQ(beats[i], static_cast<int>(i) + 1);
}

// At 0.125 s a beat, the first three cases cover one second and give 8 beats. LongFrames covers 4
// x 0.3 = 1.2 s, room for 9 beats, but its four frames can raise only four.
INSTANTIATE_TEST_SUITE_P(Rates, ThrumClockRateTest,
                         ::testing::Values(FrameRateCase{"Fast", 1.0f / 256, 256, 8},
                                           FrameRateCase{"Steady", 1.0f / 64, 64, 8},
                                           FrameRateCase{"OneBeatAFrame", 0.125f, 8, 8},
                                           FrameRateCase{"LongFrames", 0.3f, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThrumPuzzleTest, ALongFrameRaisesOneBeatAndTheRestFollowOneAFrame) {
    Room(480);
    StepFrames(1, 0.3125f);  // two and a half beats
    EXPECT_EQ(beats, std::vector<int>{1});
    // A millisecond is far too short to earn a beat, so the one raised here must come from the
    // time left over by the long frame.
    StepFrames(1, 0.001f);
    EXPECT_EQ(beats, (std::vector<int>{1, 2}));
    StepFrames(1, 0.001f);
    EXPECT_EQ(beats, (std::vector<int>{1, 2}));  // the half beat left waits for its time
}

TEST_F(ThrumPuzzleTest, ATempoThatGivesNoBeatIsSaidOnceAndTheClockStandsStill) {
    Room(0);
    // Two seconds is about a hundred frames. The single error expected below shows that the
    // complaint is not repeated on each of them.
    StepSeconds(2);
    EXPECT_TRUE(beats.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "the room's clock stands still"), 1);
}

// ---- The room's life ---------------------------------------------------------------------------------

TEST_F(ThrumPuzzleTest, TheRoomIsCurrentFromItsStartUntilItGoesAndMovesIntoThePuzzleSceneOnceLoaded) {
    runtime->scenes().AddToCatalog("LordThrum", [](engine::Scene&) {}, {3, 1});
    // Built by hand rather than with Room(), because the test has to look before the first frame:
    // adding the component does not yet make the room current.
    engine::GameObject* object = engine::GameObject::Create("Room");
    room = object->AddComponent<ThrumPuzzle>();
    EXPECT_FALSE(ThrumPuzzle::inPuzzle());
    StepFrames(1);
    EXPECT_EQ(ThrumPuzzle::current(), room);
    EXPECT_EQ(CustomValues::GetCustomValue(ThrumPuzzle::kInPuzzleValue), 1);
    // Remembered so that the move can be shown by a change of scene, not only by the scene's name.
    const engine::Scene* before = object->scene();

    runtime->scenes().LoadSceneAsync("LordThrum");
    // The load is asynchronous, so a few frames pass before the room can have moved.
    StepFrames(10);
    ASSERT_NE(object->scene(), nullptr);
    EXPECT_NE(object->scene(), before);
    EXPECT_EQ(object->scene()->name(), "LordThrum");

    // Destruction takes effect with the next frame step, so the room is asked about only after
    // one.
    engine::Destroy(object);
    StepFrames(1);
    EXPECT_FALSE(ThrumPuzzle::inPuzzle());
}

TEST_F(ThrumPuzzleTest, TheReturnToTheMenuLeavesNoRoomCurrent) {
    Room();
    Quitting::quitToMenuEvent().Invoke();
    // No frame runs after the event, so both the current room and the custom value must be cleared
    // during it.
    EXPECT_FALSE(ThrumPuzzle::inPuzzle());
    EXPECT_EQ(CustomValues::GetCustomValue(ThrumPuzzle::kInPuzzleValue), 0);
}

// ---- Patterns and tiles -------------------------------------------------------------------------------

struct PatternCase {
    const char* name;
    std::vector<bool> pattern;
    // Entry 0 is beat 1, whereas a pattern is read at the beat number modulo its length. {true,
    // false, false} is therefore lit on beat 3, since 3 % 3 = 0, and {false, true, false} on beats
    // 1 and 4.
    std::vector<bool> litOnBeats1To4;
};

class ThrumPatternTest : public ThrumPuzzleTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(ThrumPatternTest, ATranceTileIsLitAndOpenOnlyOnItsBeatsAndTrancesWhoEntersWhileLit) {
    Room();
    Player();
    engine::GameObject* object = engine::GameObject::Create("Tile");
    object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    auto* collider = object->AddComponent<engine::BoxCollider>();
    collider->SetIsTrigger(true);
    engine::GameObject* glow = engine::GameObject::Create("Glow");
    auto* tile = object->AddComponent<Thrum_TranceTile>();
    tile->SetCollider(collider);
    tile->SetBeatActiveObject(glow);
    // The pattern is set before the frame in which the tile starts listening, so the first beat it
    // hears already uses it.
    tile->SetActiveBeats(GetParam().pattern);
    StepFrames(1);  // it listens
    for (size_t beat = 0; beat < 4; ++beat) {
        // Stops in the very frame that raised the beat, so the tile is read before another beat
        // can change it.
        StepBeats(1);
        SCOPED_TRACE("beat " + std::to_string(beats.back()));
        EXPECT_EQ(collider->enabled(), GetParam().litOnBeats1To4[beat]);
        EXPECT_EQ(glow->activeSelf(), GetParam().litOnBeats1To4[beat]);
    }
    // This goes straight to the tile without passing its collider. In EveryThird the tile is dark
    // on beat 4 and the call still puts the player in a trance, so it is the collider's enabled
    // flag that keeps actors out of a dark tile, not Trigger.
    tile->Trigger(hero.actor);
    EXPECT_TRUE(thrum->inTrance());
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, ThrumPatternTest,
    ::testing::Values(PatternCase{"EveryThird", {true, false, false}, {false, false, true, false}},
                      PatternCase{"SecondOfThree", {false, true, false}, {true, false, false, true}},
                      PatternCase{"Always", {true}, {true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThrumPuzzleTest, AnEmptyPatternIsSaidOnceAndTheTileStaysDark) {
    Room(480);
    // No pattern is set. An empty one has no entry to look up, and its length of zero could not
    // divide the beat number, so it must be caught before the lookup.
    auto* tile = engine::GameObject::Create("Tile")->AddComponent<Thrum_TranceTile>();
    engine::GameObject* glow = engine::GameObject::Create("Glow");
    tile->SetBeatActiveObject(glow);
    StepBeats(3);
    EXPECT_FALSE(glow->activeSelf());
    // One message for three beats: the error is not repeated on each beat.
    EXPECT_EQ(log.Count(LogLevel::Error, "has no active beats"), 1);
}

TEST_F(ThrumPuzzleTest, TheExitAndTheLeverLeaveTheRoomOnlyWhileOneIsCurrentAndTheLeverFinishesIt) {
    Player();
    GameEventRecorder exitTriggers("ExitTriggers"), leverTriggers("LeverTriggers");
    auto* exit = engine::GameObject::Create("Exit")->AddComponent<Thrum_Exit>();
    exit->_triggers = {exitTriggers.Send()};
    auto* lever = engine::GameObject::Create("Lever")->AddComponent<Thrum_FinalLever>();
    lever->_triggers = {leverTriggers.Send()};
    // No room exists yet, so both calls must do nothing: no triggers and no scene change.
    exit->Trigger(hero.actor);
    lever->TryInteract(hero.actor);
    EXPECT_EQ(exitTriggers.count() + leverTriggers.count() + changes.count(), 0u);

    Room();
    // The exit has already been triggered by this actor, so the reset lets the next Trigger count
    // as a fresh entry.
    exit->ResetTrigger(hero.actor);
    exit->Trigger(hero.actor);
    EXPECT_EQ(exitTriggers.count(), 1u);
    EXPECT_EQ(changes.count(), 1u);
    // Walking out by the exit changes the scene but finishes nothing; only the lever, used next,
    // adds a completed door.
    EXPECT_TRUE(Thrum::completedDoors().empty());
    lever->TryInteract(hero.actor);
    EXPECT_EQ(leverTriggers.count(), 1u);
    // The count includes the exit's scene change, so the lever added exactly one.
    EXPECT_EQ(changes.count(), 2u);
    EXPECT_EQ(changes.last().GetString("SceneName"), "Overworld");
    EXPECT_EQ(Thrum::completedDoors().size(), 1u);  // the door last entered (none here: its empty id)
}

TEST_F(ThrumPuzzleTest, TheTeleportAndDanceTilesAskThePlayerAndIgnoreActorsWithoutTheBehaviour) {
    Room();
    Player();
    GameEventRecorder moved("TeleportTriggers");
    auto* teleport = engine::GameObject::Create("Teleport")->AddComponent<Thrum_TeleportTile>();
    teleport->_triggersOnTeleport = {moved.Send()};
    auto* dance = engine::GameObject::Create("Dance")->AddComponent<Thrum_BoogieTile>();

    // A bare Actor without Actor_LordThrum. The tiles must look for that behaviour and give up
    // quietly when it is absent.
    auto* stranger = engine::GameObject::Create("Stranger")->AddComponent<Actor>();
    teleport->Trigger(stranger);
    dance->Trigger(stranger);
    EXPECT_EQ(moved.count(), 0u);

    teleport->Trigger(hero.actor);
    EXPECT_TRUE(thrum->inTrance());
    // Still one in total, so the stranger's attempt ran no triggers and the player's ran them
    // once.
    EXPECT_EQ(moved.count(), 1u);
    dance->Trigger(hero.actor);
    EXPECT_TRUE(thrum->boogieing());
}

// ---- Speakers and pulses ---------------------------------------------------------------------------

class ThrumSpeakerTest : public ThrumPuzzleTest {
protected:
    void SetUp() override {
        ThrumPuzzleTest::SetUp();
        engine::AudioCatalog catalog;
        // The catalog makes the two sound paths known to the audio system, so that the tests can
        // count the instances played from them.
        catalog.events.push_back({"event:/Thrum/Pulse", 1000});
        catalog.events.push_back({"event:/Thrum/Rumble", 1000});
        engine::Audio::LoadCatalog(catalog);
        // The builder sets up each pulse a speaker fires: a trigger box half a metre wide that
        // flies at 4 m/s.
        pulse = engine::Assets::Create<engine::Prefab>("Pulse", [](engine::GameObject& root) {
            root.SetLayer(engine::LayerMask::NameToLayer("Trigger"));
            auto* box = root.AddComponent<engine::BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize({0.5f, 0.5f, 0.5f});
            auto* trance = root.AddComponent<Thrum_TrancePulse>();
            trance->SetBoxCollider(box);
            trance->SetMoveSpeed(4);
        });
        engine::GameObject* object = engine::GameObject::Create("Speaker");
        speaker = object->AddComponent<Thrum_PulseSpeaker>();
        // The spawn point is an object of its own, not a child of the speaker, so the speaker's
        // swelling cannot shift where pulses appear.
        engine::GameObject* mouth = engine::GameObject::Create("Mouth");
        mouth->transform().SetPosition({0, 1, 1});
        speaker->SetSpawnPoint(&mouth->transform());
        speaker->SetPulsePrefab(pulse);
        speaker->SetSoundEvents("event:/Thrum/Pulse", "event:/Thrum/Rumble");
    }
    static std::vector<Thrum_TrancePulse*> Pulses() { return engine::FindObjectsOfType<Thrum_TrancePulse>(); }
    // Counts by path, which lets a test tell the pulse sound from the rumble.
    static size_t Played(const char* path) { return engine::Audio::InstancesOf(path).size(); }

    engine::Prefab* pulse = nullptr;
    Thrum_PulseSpeaker* speaker = nullptr;
};

TEST_F(ThrumSpeakerTest, ASpeakerFiresOnItsBeatsSwellsAndSoundsEachSoundOnItsOwnBeats) {
    Room(480);
    // With two entries, even beats read the first and odd beats the second, so beat 1 is silent
    // and beat 2 fires.
    speaker->SetActiveBeats({true, false});  // even beats
    speaker->SetSoundBeats({true}, {});      // a pulse sound every beat, no rumble
    StepBeats(1);                            // beat 1: no pulse
    EXPECT_TRUE(Pulses().empty());
    StepBeats(1);  // beat 2
    ASSERT_EQ(Pulses().size(), 1u);
    EXPECT_EQ(Pulses()[0]->transform().position(), Vector3(0, 1, 1));
    // Read in the beat's own frame, while the swell is still at its height of 1.1.
    EXPECT_NEAR(speaker->scale(), 1.1f, 1e-5f);
    speaker->SetActiveBeats({false});  // no more swells: it settles back
    StepSeconds(1);
    EXPECT_NEAR(speaker->scale(), 1, 0.01f);
    // Two beats have been stepped and more fall in the second after them. The sounds follow their
    // own pattern, so they go on although the speaker no longer fires.
    EXPECT_GE(Played("event:/Thrum/Pulse"), 2u);
    EXPECT_EQ(Played("event:/Thrum/Rumble"), 0u);
}

TEST_F(ThrumSpeakerTest, APulseFliesUntilItMeetsASolidOtherThanItsSpeakerAndGoesWithItsSpeaker) {
    Room(480);
    Player();
    speaker->SetActiveBeats({true});
    speaker->gameObject().SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // The box reaches from -1.5 to 1.5 on each axis, so the mouth at (0, 1, 1) lies inside it and
    // the pulse starts within a solid.
    speaker->gameObject().AddComponent<engine::BoxCollider>()->SetSize({3, 3, 3});  // around the mouth
    StepBeats(1);
    // Turned off straight after the first pulse, so that later checks deal with this one alone.
    speaker->SetActiveBeats({false});
    ASSERT_EQ(Pulses().size(), 1u);
    Thrum_TrancePulse* first = Pulses()[0];
    StepFrames(5);
    // Starting at z = 1, five frames of 0.02 s at 4 m/s bring it to about 1.4. It could not get
    // there if its own speaker's box ended it.
    EXPECT_GT(first->transform().position().z, 1.3f);  // 4 m/s along +z, past its own speaker's box
    first->Trigger(hero.actor);
    EXPECT_TRUE(thrum->inTrance());

    // A wall ahead ends it.
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    wall->transform().SetPosition({0, 1, 4});
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.5f});
    // The wall's near face is at z = 3.75. The pulse has a little over 2 m to go, about half a
    // second at 4 m/s, so one second is enough.
    StepSeconds(1);
    EXPECT_TRUE(Pulses().empty());

    // And so does its speaker's going.
    speaker->SetActiveBeats({true});
    // With the wall out of the way, the next pulse can vanish only because its speaker did.
    wall->SetActive(false);
    StepBeats(1);
    ASSERT_EQ(Pulses().size(), 1u);
    engine::Destroy(&speaker->gameObject());
    // A pulse outlives its speaker's removal by a moment, so two frames are allowed for both to
    // go.
    StepFrames(2);
    EXPECT_TRUE(Pulses().empty());
}

TEST_F(ThrumSpeakerTest, AShutdownStopsTheSpeakersLoopingOnlyForItsIdGoingInactive) {
    auto* event = engine::Assets::Create<Corvo::Common::GameEvents::GameEventData>("Shutdown");
    auto* animation =
        engine::GameObject::Create("Bounce")->AddComponent<Corvo::Common::Utility::SimpleAnimation>();
    animation->SetLoop(true);
    auto* shutdown = engine::GameObject::Create("Shutdown")->AddComponent<Thrum_Shutdown>();
    shutdown->SetGameEvent(event);
    shutdown->SetID("speakers.a");
    shutdown->SetSpeakerAnimations({animation});
    // Sends the shared event with a chosen id and state, the two values the shutdown has to match
    // together.
    const auto send = [event](const char* id, bool active) {
        GameEventInfo payload;
        payload.PutString("ID", id);
        payload.PutBool("Active", active);
        GameEventManager::Invoke(event, payload);
    };
    // Two near misses: the wrong id going inactive, then the right id going active. Neither may
    // stop the loop.
    send("speakers.b", false);
    send("speakers.a", true);
    EXPECT_TRUE(animation->loop());
    send("speakers.a", false);
    EXPECT_FALSE(animation->loop());
}

// ---- Rings ---------------------------------------------------------------------------------------------

class ThrumRingTest : public ThrumPuzzleTest {
protected:
    void SetUp() override {
        ThrumPuzzleTest::SetUp();
        ring = engine::Assets::Create<engine::Prefab>("Ring", [](engine::GameObject& root) {
            engine::GameObject* colliders = engine::GameObject::Create("Colliders");
            colliders->transform().SetParent(&root.transform(), false);
            auto* line = root.AddComponent<engine::LineRenderer>();
            auto* pulse = root.AddComponent<Thrum_PulseRing>();
            // The line has 8 points and the ring below it 4 capsules, so point 2 and capsule 1
            // both stand a quarter of the way round. The ring test relies on that.
            pulse->SetLine(line, 8);
            pulse->SetColliders(&colliders->transform(), 4);
            // As the ring test measures them: an edge radius of 3, a line width of 0.8 at the
            // centre, growth of 2 m/s, and a curve that narrows the line to nothing at the edge.
            pulse->SetShape(3, 0.8f, 2, engine::AnimationCurve::Linear(0, 1, 1, 0));
        });
        engine::GameObject* object = engine::GameObject::Create("Spawner");
        object->transform().SetPosition({2, 0, 5});
        spawner = object->AddComponent<Thrum_PulseRingSpawner>();
        spawner->SetPulseRingPrefab(ring);
        spawner->SetActiveBeats({true, false, false, false});  // beats 4, 8, ...
    }
    // Finds rings by type, because the spawner creates them itself and hands none to the test.
    static std::vector<Thrum_PulseRing*> Rings() { return engine::FindObjectsOfType<Thrum_PulseRing>(); }

    engine::Prefab* ring = nullptr;
    Thrum_PulseRingSpawner* spawner = nullptr;
};

TEST_F(ThrumRingTest,
       ARingGrowsOnItsCircleWithItsCapsulesLiveOnlyFromOneMetreToItsEdgeAndGoesAfterTenSeconds) {
    Room(480);
    Player();
    StepBeats(4);
    StepFrames(1);  // the ring starts
    ASSERT_EQ(Rings().size(), 1u);
    Thrum_PulseRing* pulse = Rings()[0];
    // The ring hangs under its spawner, so its circle is centred on (2, 0, 5), which the positions
    // checked below are measured from.
    EXPECT_EQ(pulse->transform().parent(), &spawner->transform());
    const engine::GameObject* colliders = &pulse->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(colliders->activeSelf()) << "the capsules wait off until the ring is a metre wide";
    ASSERT_EQ(pulse->ringColliders().size(), 4u);
    // Without this, beat 8 would spawn a second ring and the last check, that no ring is left,
    // would fail.
    spawner->Disable();  // one ring is enough to watch

    // 2 m/s from 0.25 m: a metre wide after 0.375 s.
    while (pulse->currentRadius() < 1) {
        EXPECT_FALSE(colliders->activeSelf());
        StepFrames(1);
    }
    EXPECT_TRUE(colliders->activeSelf());
    // The radius passes 1 by a part of a frame's growth, so the expectations below use the
    // measured value instead of 1.
    const float r = pulse->currentRadius();
    const auto* line = pulse->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 8);
    const Vector3 point = line->GetPosition(2);  // a quarter turn: +z
    EXPECT_NEAR(point.x, 2, 1e-4f);
    EXPECT_NEAR(point.z, 5 + r, 1e-4f);
    // The width follows the curve at radius over edge: at r = 1 it is 0.8 x 2/3, about 0.53.
    EXPECT_NEAR(line->startWidth(), 0.8f * (1 - r / 3), 1e-4f);
    const engine::CapsuleCollider* capsule = pulse->ringColliders()[1].Get();
    EXPECT_NEAR(capsule->transform().position().z, 5 + r, 1e-4f);
    // Each of the four capsules spans a quarter of the circumference plus a fifth, so that
    // neighbours overlap and leave no gap. At r = 1 that is 6.283 / 4 x 1.2, about 1.88.
    EXPECT_NEAR(capsule->height(), r * 2 * 3.14159265f / 4 * 1.2f, 1e-3f);
    EXPECT_NEAR(capsule->radius(), 0.2f, 1e-5f);

    capsule->gameObject().GetComponent<Thrum_PulseRingSegment>()->Trigger(hero.actor);
    EXPECT_TRUE(thrum->inTrance());

    while (pulse->currentRadius() < 3) StepFrames(1);
    // The capsules go off at the edge, though the ring object itself stays for several seconds
    // more.
    EXPECT_FALSE(colliders->activeSelf());
    StepFrames(2);
    EXPECT_NEAR(pulse->currentRadius(), 3.01f, 1e-4f);  // it stops just past its edge
    // Growing from 0.25 m to 3 m at 2 m/s takes about 1.4 s, so 9 s more brings the ring past its
    // ten-second life. `pulse` must not be used after this.
    StepSeconds(9);
    EXPECT_TRUE(Rings().empty());
}

TEST_F(ThrumRingTest, ADisabledSpawnerStaysSilentForGoodAndItsDisablerRunsItsTriggersEachEntry) {
    Room(480);
    Player();
    GameEventRecorder disabled("Disabled");
    auto* disabler = engine::GameObject::Create("Disabler")->AddComponent<Thrum_PulseRingDisabler>();
    disabler->SetPulseRingSpawner(spawner);
    disabler->_triggersOnDisable = {disabled.Send()};
    disabler->Trigger(hero.actor);
    EXPECT_TRUE(spawner->disabled());
    // The second entry has to be let in as a new one. It runs the disabler's triggers again,
    // although the spawner is already off.
    disabler->ResetTrigger(hero.actor);
    disabler->Trigger(hero.actor);
    EXPECT_EQ(disabled.count(), 2u);
    // Eight beats take in beats 4 and 8, both of which the pattern would have used for a ring.
    StepBeats(8);
    EXPECT_TRUE(Rings().empty());
    // Still disabled after two entries: the second one did not switch the spawner back on.
    EXPECT_TRUE(spawner->disabled());
}

// ---- Lights ----------------------------------------------------------------------------------------------

TEST_F(ThrumPuzzleTest, TheLightsPulseEveryTwoBeatsFromTheFirstAndChangeColourAtEachPulsesEnd) {
    Room(480);
    auto* light = engine::GameObject::Create("Light")->AddComponent<engine::Light>();
    auto* lights = light->gameObject().AddComponent<Thrum_FunkyLights>();
    lights->SetLight(light);
    lights->SetPulse(8, engine::AnimationCurve::Linear(0, 1, 1, 0));
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    lights->SetColors({red, blue});
    StepFrames(1);
    const engine::Color first = light->color();
    // The starting colour may be either of the two, so the test remembers which one it was and
    // later asks only for a change.
    EXPECT_TRUE(first == red || first == blue);
    EXPECT_NEAR(light->intensity(), 8, 1e-4f);  // the curve at phase 0, before any beat

    StepFrames(1, 1.0f / 64);
    // Time alone does not move the phase; the first beat sets it going.
    EXPECT_EQ(lights->phase(), 0) << "no pulse before the first beat";
    StepBeats(1);
    const float start = lights->phase();  // the beat's own frame may already have run its part
    EXPECT_LT(start, 0.1f);
    // Two beats last 0.25 s at this tempo, and 4/64 s is 0.0625 s, a quarter of that, so the phase
    // rises by 0.25.
    StepFrames(4, 1.0f / 64);  // a quarter of two beats
    EXPECT_NEAR(lights->phase(), start + 0.25f, 1e-4f);
    // The curve falls straight from 1 to 0, so the brightness is 8 times what is left of the
    // pulse; at phase 0.25 it is 6.
    EXPECT_NEAR(light->intensity(), 8 * (1 - lights->phase()), 1e-3f);
    EXPECT_EQ(light->color(), first);
    StepFrames(16, 1.0f / 64);         // two beats more: past the end of the pulse once
    EXPECT_NE(light->color(), first);  // two colours: the other one
    // 16/64 s is one whole pulse, so the phase comes back to the same value while the colour has
    // moved on.
    EXPECT_NEAR(lights->phase(), start + 0.25f, 1e-4f);
    EXPECT_NEAR(light->transform().eulerAngles().x, 60, 1e-2f);
}

TEST_F(ThrumPuzzleTest, LightsThatStartWithNoRoomCurrentSaySoOnceAndStayAsTheyAre) {
    auto* light = engine::GameObject::Create("Light")->AddComponent<engine::Light>();
    auto* lights = light->gameObject().AddComponent<Thrum_FunkyLights>();
    lights->SetLight(light);
    lights->SetColors({{1, 0, 0, 1}});
    StepFrames(1);
    // The room arrives one frame after the lights have started. They look for it only at their
    // start, so these four beats must not reach them.
    Room(480);
    StepBeats(4);
    // Still white rather than the red they were given: without a room not even the first colour is
    // applied.
    EXPECT_EQ(light->color(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(log.Count(LogLevel::Error, "no puzzle room was current when it started"), 1);
}

}  // namespace
