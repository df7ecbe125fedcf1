// The small audio components designers place in scenes: ambience zones, snapshot loaders, nested
// parameter volumes, the bus volumes and the sound an object plays when used.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_emitter.h"
#include "engine/audio/audio_parameter_trigger.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "presentation/audio/ambience_zone.h"
#include "presentation/audio/fmod_trigger_event.h"
#include "presentation/audio/interactable_play_sound.h"
#include "presentation/audio/snapshot_loader.h"
#include "presentation/audio/trigger_object_fmod_action.h"
#include "presentation/audio/volume.h"
#include "story/activities/minigame.h"
#include "story/activities/minigames.h"
#include "support/runtime_fixture.h"
#include "ui/options/settings.h"

namespace {

using engine::Audio;
using engine::AudioInstanceRecord;
using engine::AudioPlaybackState;
using engine::Vector3;

constexpr const char* kBirds = "event:/Ambience/Birds";
constexpr const char* kRiver = "event:/Ambience/River";
constexpr const char* kWind = "event:/Ambience/Wind";
constexpr const char* kBell = "event:/Props/Bell";
constexpr const char* kCave = "snapshot:/Cave";
constexpr const char* kUnderwater = "snapshot:/Underwater";

// The catalog is loaded in the constructor, not in SetUp, because base constructors run first:
// NestedParameterVolumesTest already plays kWind in its own constructor and needs the event to be
// known by then.
class AudioVolumesTest : public veyran::testing::RuntimeTest {
protected:
    AudioVolumesTest() {
        engine::AudioCatalog catalog;
        catalog.buses = {"vca:/SFX", "vca:/Music", "vca:/Dialog"};
        // The ambiences loop, so only a stop can end them. A sound that ran out by itself would
        // make the long waits in the tests meaningless.
        for (const char* ambience : {kBirds, kRiver})
            catalog.events.push_back({.path = ambience, .looping = true, .fadeOutMs = 300});
        catalog.events.push_back(
            {.path = kWind, .looping = true, .parameters = {{.name = "Gust"}, {.name = "Height"}}});
        // A one-shot of 800 ms, so the bell test counts the instances made and doesn't ask whether
        // one is still playing.
        catalog.events.push_back({.path = kBell, .lengthMs = 800});
        for (const char* snapshot : {kCave, kUnderwater})
            catalog.events.push_back({.path = snapshot, .looping = true, .fadeOutMs = 300});
        Audio::LoadCatalog(catalog);
    }

    // A box volume of `size` centred on `centre`, under `parent` when given.
    static engine::GameObject* Box(const char* name, const Vector3& centre, const Vector3& size,
                                   engine::GameObject* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create(name);
        if (parent) object->transform().SetParent(&parent->transform(), false);
        object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        object->transform().SetPosition(centre);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(size);
        return object;
    }
    static engine::AudioEmitter* Emitter(engine::GameObject* object, const char* path) {
        auto* emitter = object->AddComponent<engine::AudioEmitter>();
        emitter->eventPath = path;
        return emitter;
    }
    // An actor with a trigger detector, and the player behaviour when `player`.
    engine::GameObject* Walker(const char* name = "Walker", bool player = false) {
        engine::GameObject* object = engine::GameObject::Create(name);
        // The batch lasts until the return, so the components wake with the detector's box and the
        // actor's behaviour list already set. Without it they would wake half built.
        engine::CreationBatch batch(world());
        engine::GameObject* boxObject = engine::GameObject::Create("Box");
        boxObject->transform().SetParent(&object->transform(), false);
        auto* box = boxObject->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        // The walkers are placed at height 0, and this lifts the centre of the detector box to 1,
        // the height at which the tests centre their volumes.
        box->SetCenter({0, 1, 0});
        auto* actor = object->AddComponent<Actor>();
        auto* detector = object->AddComponent<Actor_TriggerObjects>();
        detector->SetBoxCollider(box);
        std::vector<ActorBehaviour*> list{detector};
        if (player) list.insert(list.begin(), object->AddComponent<Actor_Player>());
        actor->SetActorBehaviours(list);
        return object;
    }
    // Jumps straight to the position without crossing what lies between, then steps two frames so
    // that the detector notices the change and the volumes react before the caller checks. Those
    // frames also count towards any delay that the move starts.
    void MoveTo(engine::GameObject* walker, const Vector3& position) {
        walker->transform().SetPosition(position);
        StepFrames(2);
    }
    // Takes the last record listed for the path, or null if the event was never started. The
    // vector is a local copy, but the pointer leads to a record that the audio system keeps, so it
    // outlives the call.
    static const AudioInstanceRecord* Last(const char* path) {
        const std::vector<const AudioInstanceRecord*> records = Audio::InstancesOf(path);
        return records.empty() ? nullptr : records.back();
    }
    static bool Sounding(const char* path) { return Audio::SoundingCount(path) > 0; }
    // Looks at the last instance only, so an earlier one that was stopped and replaced has no say.
    // An event that was never started counts as not playing.
    static bool Playing(const char* path) {
        const AudioInstanceRecord* record = Last(path);
        return record && record->state == AudioPlaybackState::Playing;
    }
};

// ---- ambience zones ----------------------------------------------------------------------------

TEST_F(AudioVolumesTest, AnAmbienceLingersAfterTheLeavingAndAReturnWithinItNeverCutsIt) {
    // The zone is centred on the origin and 6 wide, so it covers x from -3 to 3: a walker at 0 is
    // inside and one at 20 is well out.
    engine::GameObject* glade = Box("Glade", {0, 1, 0}, {6, 4, 6});
    auto* zone = glade->AddComponent<AmbienceZone>();
    zone->SetStudioEventEmitter(Emitter(glade, kBirds));
    engine::GameObject* walker = Walker();
    MoveTo(walker, {20, 0, 0});
    EXPECT_TRUE(Audio::InstancesOf(kBirds).empty());

    MoveTo(walker, {0, 0, 0});
    ASSERT_TRUE(Playing(kBirds));
    // Five seconds away is half of the 10 s lingering. If the return did not cancel the pending
    // stop, it would fall due about 5 s into the 10 s spent inside, and the checks below would see
    // the ambience cut or started twice.
    MoveTo(walker, {20, 0, 0});
    StepSeconds(5);
    MoveTo(walker, {0, 0, 0});
    StepSeconds(10);
    EXPECT_EQ(Audio::InstancesOf(kBirds).size(), 1u) << "never restarted";
    EXPECT_TRUE(Playing(kBirds));

    // The 20 s at time scale 0 must add nothing. After that 9.8 s keeps the birds just short of
    // the 10 s, and the further 0.3 s brings the total to about 10.1 s, just past it.
    MoveTo(walker, {20, 0, 0});
    engine::Time::SetTimeScale(0);  // lingering counts game time
    StepSeconds(20);
    EXPECT_TRUE(Playing(kBirds));
    engine::Time::SetTimeScale(1);
    StepSeconds(9.8f);
    EXPECT_TRUE(Playing(kBirds));
    StepSeconds(0.3f);
    EXPECT_FALSE(Playing(kBirds));
    EXPECT_TRUE(Last(kBirds)->released);

    // And the next entry plays it again.
    MoveTo(walker, {0, 0, 0});
    // The lingering ran out and the first instance was released, so this entry has to make a
    // second one. Compare the quick return above, which kept the count at 1.
    EXPECT_EQ(Audio::InstancesOf(kBirds).size(), 2u);
    EXPECT_TRUE(Playing(kBirds));
}

TEST_F(AudioVolumesTest, OverlappingAmbienceZonesLingerEachFromItsOwnLeaving) {
    engine::GameObject* glade = Box("Glade", {0, 1, 0}, {6, 4, 6});
    glade->AddComponent<AmbienceZone>()->SetStudioEventEmitter(Emitter(glade, kBirds));
    engine::GameObject* bank = Box("Bank", {4, 1, 0}, {6, 4, 6});
    auto* river = bank->AddComponent<AmbienceZone>();
    river->SetStudioEventEmitter(Emitter(bank, kRiver));
    // Shortened from the 10 s that the glade keeps, so the two zones run out at clearly different
    // times.
    river->SetExtraTimeLength(2);
    engine::GameObject* walker = Walker();

    // The glade covers x from -3 to 3 and the bank x from 1 to 7. So x = 2 lies in both, x = 6 in
    // the bank alone and x = 30 in neither.
    MoveTo(walker, {2, 0, 0});  // in both
    EXPECT_TRUE(Playing(kBirds));
    EXPECT_TRUE(Playing(kRiver));
    MoveTo(walker, {6, 0, 0});  // left the glade only
    StepSeconds(3);
    EXPECT_TRUE(Playing(kBirds)) << "lingers 10 s";
    EXPECT_TRUE(Playing(kRiver)) << "still inside";
    // The river's 2 s start here, while the birds have been waiting since the move to x = 6. After
    // 2.1 s the river is out and the birds stand at about 5.1 s; the next 5 s take them to about
    // 10.1 s, past their own 10 s. A shared timer would fail one of these checks.
    MoveTo(walker, {30, 0, 0});
    StepSeconds(2.1f);
    EXPECT_FALSE(Playing(kRiver));
    EXPECT_TRUE(Playing(kBirds));
    StepSeconds(5);
    EXPECT_FALSE(Playing(kBirds));

    // A zone destroyed while it plays stops its ambience.
    MoveTo(walker, {2, 0, 0});
    ASSERT_TRUE(Playing(kRiver));
    // The walker is still inside, so no leaving is seen and no lingering is waited for: one frame
    // after the destruction the instance must already be released.
    engine::Destroy(bank);
    StepFrames(1);
    EXPECT_FALSE(Sounding(kRiver) && Playing(kRiver));
    EXPECT_TRUE(Last(kRiver)->released);
}

// ---- snapshots ---------------------------------------------------------------------------------

TEST_F(AudioVolumesTest, EachSnapshotLoaderStopsItsOwnSnapshot) {
    // Both pointers are declared outside the block because the batch has to end, and the loaders
    // wake, before the first frame is stepped.
    engine::GameObject* cave = nullptr;
    Snapshot_Loader* underwater = nullptr;
    {
        engine::CreationBatch batch(world());  // authored before they wake, as a scene is
        cave = engine::GameObject::Create("Cave");
        cave->AddComponent<Snapshot_Loader>()->SetSnapshot(kCave);
        underwater = engine::GameObject::Create("Pool")->AddComponent<Snapshot_Loader>();
        underwater->SetSnapshot(kUnderwater);
    }
    StepFrames(1);
    ASSERT_TRUE(Playing(kCave));
    ASSERT_TRUE(Playing(kUnderwater));

    // The cave's loader was made first and the pool's second. If the loaders shared one handle, it
    // would hold the later snapshot, and switching off the cave would silence the pool instead.
    cave->SetActive(false);
    StepFrames(1);
    EXPECT_FALSE(Playing(kCave)) << "the first loader's own snapshot";
    EXPECT_TRUE(Last(kCave)->released);
    EXPECT_TRUE(Playing(kUnderwater));

    cave->SetActive(true);  // enabled again: a fresh instance
    StepFrames(1);
    EXPECT_EQ(Audio::InstancesOf(kCave).size(), 2u);
    EXPECT_TRUE(Playing(kCave));
    // Two further ways to end a loader: disabling the component alone, and destroying the object
    // that carries it. Together with SetActive above, each must stop the snapshot.
    underwater->SetEnabled(false);
    engine::Destroy(cave);
    StepFrames(1);
    EXPECT_FALSE(Playing(kUnderwater));
    EXPECT_FALSE(Playing(kCave));
    EXPECT_TRUE(Last(kCave)->released);
}

// ---- bus volumes -------------------------------------------------------------------------------

struct VolumeCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits, as
    // GoogleTest requires.
    const char* name;
    int musicSetting;
    int soundFXSetting;
};

class VolumeTest : public AudioVolumesTest, public ::testing::WithParamInterface<VolumeCase> {
protected:
    // The volume starts at -1, which no setting divided by 9 can give, so a failed read is not
    // mistaken for a silent bus. A failure is recorded with the path and the test goes on.
    static float BusVolume(const char* path) {
        float volume = -1;
        EXPECT_TRUE(Audio::GetBus(path).GetVolume(&volume)) << path;
        return volume;
    }
};

// The option rows hand the settings on as value / 9: the music to its bus, the sound effects to the
// effects and the dialogue buses together.
TEST_P(VolumeTest, TheBusesTakeTheSettingsOverNine) {
    const VolumeCase& c = GetParam();
    // The values go through Settings and are read back below, so the test also covers their
    // storage. With 3 and 8 the music bus gets 3 / 9, about 0.33, and both the effects and the
    // dialogue buses get 8 / 9, about 0.89.
    Settings::SetMusicVolume(c.musicSetting);
    Settings::SetSoundFXVolume(c.soundFXSetting);
    Volume::SetVolume(Volume::VolumeCategory::Music, Settings::musicVolume() / 9.0f);
    Volume::SetVolume(Volume::VolumeCategory::SFX, Settings::soundFXVolume() / 9.0f);
    Volume::SetVolume(Volume::VolumeCategory::Dialog, Settings::soundFXVolume() / 9.0f);
    EXPECT_FLOAT_EQ(BusVolume("vca:/Music"), c.musicSetting / 9.0f);
    EXPECT_FLOAT_EQ(BusVolume("vca:/SFX"), c.soundFXSetting / 9.0f);
    EXPECT_FLOAT_EQ(BusVolume("vca:/Dialog"), c.soundFXSetting / 9.0f);

    // A value outside the three categories names no bus and changes none.
    Volume::SetVolume(static_cast<Volume::VolumeCategory>(3), 0.25f);
    EXPECT_EQ(Volume::CategoryToVCAPath(static_cast<Volume::VolumeCategory>(3)), "");
    EXPECT_FLOAT_EQ(BusVolume("vca:/Music"), c.musicSetting / 9.0f);
    // Passing the unknown category must not log an error either.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Full and Silent are the two ends, 9 / 9 = 1 and 0 / 9 = 0, but they give all buses the same
// value. Only the third case, with 3 and 8, would show the music and the effects being swapped.
INSTANTIATE_TEST_SUITE_P(Settings, VolumeTest,
                         ::testing::Values(VolumeCase{"Full", 9, 9}, VolumeCase{"Silent", 0, 0},
                                           VolumeCase{"MusicLowEffectsHigh", 3, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- nested parameter volumes ------------------------------------------------------------------

class NestedParameterVolumesTest : public AudioVolumesTest {
protected:
    // The order matters: Parameters() stores the wind emitter in each trigger's settings, so the
    // emitter has to exist before the first volume is built.
    NestedParameterVolumesTest() {
        engine::GameObject* player = engine::GameObject::Create("Wind");
        wind = Emitter(player, kWind);
        // Started here because Gust() reads the parameter from the running instance, not from the
        // emitter's settings.
        wind->Play();
        group = engine::GameObject::Create("Valley");
        // The general parameters sit on the parent itself and carry a gust of 0, which tells them
        // apart from the outer volume's 0.4 and the inner one's 0.8.
        general = Parameters(group, 0);
        // Both volumes are centred on the origin. The outer one covers x from -5 to 5 and the
        // inner one x from -1.5 to 1.5, so x = 4 is in the outer alone, x = 0 in both and x = 30
        // in neither.
        outer = Box("Outer", {0, 1, 0}, {10, 4, 10}, group);
        Parameters(outer, 0.4f);
        outer->AddComponent<TriggerObject_FmodAction>();
        inner = Box("Inner", {0, 1, 0}, {3, 4, 3}, group);
        Parameters(inner, 0.8f);
        inner->AddComponent<TriggerObject_FmodAction>();
        // The parent wakes after its volumes, so it finds them all.
        events = group->AddComponent<FMOD_TriggerEvent>();
        events->SetFMODTrigger(general);
        // The tests check at 1.4 s and 1.6 s, close on either side of this delay.
        events->SetPlayerAfterSeconds(1.5f);
    }
    // Each trigger sets both parameters on the shared wind emitter, with the height a tenth of the
    // gust: 0.8 gives 0.08. The value last applied therefore shows which volume is in force.
    engine::AudioParameterTrigger* Parameters(engine::GameObject* object, float gust) {
        auto* trigger = object->AddComponent<engine::AudioParameterTrigger>();
        trigger->settings = {{wind, "Gust", gust}, {wind, "Height", gust * 0.1f}};
        return trigger;
    }
    // As with the buses, -1 is a value that no volume sets, so a failed read can't pass for the
    // general 0.
    float Gust() const {
        float value = -1;
        EXPECT_TRUE(wind->instance().GetParameter("Gust", &value));
        return value;
    }

    engine::AudioEmitter* wind = nullptr;
    engine::GameObject* group = nullptr;
    engine::GameObject* outer = nullptr;
    engine::GameObject* inner = nullptr;
    engine::AudioParameterTrigger* general = nullptr;
    FMOD_TriggerEvent* events = nullptr;
};

TEST_F(NestedParameterVolumesTest,
       LeavingTheInnerVolumeGivesBackTheOuterAndLeavingAllTheGeneralAfterTheDelay) {
    engine::GameObject* walker = Walker();
    MoveTo(walker, {4, 0, 0});
    EXPECT_FLOAT_EQ(Gust(), 0.4f);
    MoveTo(walker, {0, 0, 0});
    EXPECT_FLOAT_EQ(Gust(), 0.8f);
    MoveTo(walker, {4, 0, 0});
    EXPECT_FLOAT_EQ(Gust(), 0.4f) << "the outer volume again";

    // Leaving both volumes does not change the wind at once: the outer volume's 0.4 must hold
    // until the 1.5 s are over.
    MoveTo(walker, {30, 0, 0});
    StepSeconds(1.4f);
    EXPECT_FLOAT_EQ(Gust(), 0.4f) << "the general parameters wait";
    // Back in before the delay is out: the pending general parameters never come.
    MoveTo(walker, {4, 0, 0});
    // Twice the delay, so general parameters that were still pending would have arrived by now and
    // turned the gust to 0.
    StepSeconds(3);
    EXPECT_FLOAT_EQ(Gust(), 0.4f);
    MoveTo(walker, {30, 0, 0});
    StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(Gust(), 0);
    // Once nobody is in any volume and the general parameters have been applied, no trigger may be
    // left in the cache, or a later leaving could bring back a stale one.
    EXPECT_TRUE(events->triggerCache().empty());
}

TEST_F(NestedParameterVolumesTest, LeavingInTheOrderEnteredReappliesTheInnerThenStartsTheDelay) {
    // Two walkers: one holds the outer volume, the other steps into the inner one and back out.
    engine::GameObject* first = Walker("First");
    engine::GameObject* second = Walker("Second");
    // At x = 4 the first walker touches the outer volume only. The second one at x = 0 reaches the
    // inner volume, whose 0.8 is the later to be applied.
    MoveTo(first, {4, 0, 0});
    MoveTo(second, {0, 0, 0});
    ASSERT_FLOAT_EQ(Gust(), 0.8f);
    MoveTo(first, {30, 0, 0});  // the outer volume's actor leaves first
    EXPECT_FLOAT_EQ(Gust(), 0.8f) << "the inner volume is applied again";
    // Now both volumes are empty, so the general 0 follows after the 1.5 s delay; 1.6 s is just
    // past it.
    MoveTo(second, {30, 0, 0});
    StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(Gust(), 0);
}

// ---- playing a sound by use ----------------------------------------------------------------------

TEST_F(AudioVolumesTest, OnlyTheLeadPlayerRingsTheBellAlsoDuringAMinigameThatAllowsIt) {
    engine::GameObject* lead = Walker("Lead", true);
    engine::GameObject* second = Walker("Second", true);
    StepFrames(1);
    // Asserted, not just expected, because the rest of the test means nothing if the other walker
    // leads.
    ASSERT_EQ(Actor_Player::leadPlayer(), lead->GetComponent<Actor>());
    engine::GameObject* bellObject = engine::GameObject::Create("Bell");
    auto* bell = bellObject->AddComponent<Interactable_PlaySound>();
    bell->SetEmitter(Emitter(bellObject, kBell));

    // The second walker has the same player behaviour as the lead, so being a player is not enough
    // to ring the bell.
    bell->TryInteract(second->GetComponent<Actor>());
    EXPECT_TRUE(Audio::InstancesOf(kBell).empty());
    // No frame is stepped between the use and the check: the instance must exist as soon as the
    // call returns.
    bell->TryInteract(lead->GetComponent<Actor>());
    EXPECT_EQ(Audio::InstancesOf(kBell).size(), 1u);

    // This minigame is never ended, so it runs for the rest of the test.
    Minigames::StartMinigame(engine::GameObject::Create("Game")->AddComponent<Minigame>());
    bell->SetCanInteractInMinigames(false);
    bell->TryInteract(lead->GetComponent<Actor>());
    EXPECT_EQ(Audio::InstancesOf(kBell).size(), 1u) << "not during a minigame unless allowed";
    bell->SetCanInteractInMinigames(true);
    bell->TryInteract(lead->GetComponent<Actor>());
    EXPECT_EQ(Audio::InstancesOf(kBell).size(), 2u);
    // Allowing use in minigames must not lift the rule about the lead player, so the count stays
    // at 2.
    bell->TryInteract(second->GetComponent<Actor>());
    EXPECT_EQ(Audio::InstancesOf(kBell).size(), 2u);
}

}  // namespace
