// The stair turrets and the fight music's phases.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "boss_world.h"
#include "combat/bosses/morvane_fight_final_fight_controller.h"
#include "combat/bosses/morvane_fight_morvane_attack.h"
#include "combat/bosses/morvane_fight_morvane_mover.h"
#include "combat/bosses/morvane_fight_music.h"
#include "combat/bosses/morvane_fight_stairs_attack.h"
#include "combat/projectiles/projectile_straight.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_emitter.h"
#include "engine/core/random.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/trigger_object.h"
#include "presentation/audio/fmod_event_manager.h"
#include "progression/application_config_data.h"

namespace boss_test {
namespace {

using engine::LogLevel;

// ---- stair turrets -------------------------------------------------------------------------------

struct TurretCase {
    // Becomes the last part of the generated test's name, so it has to be unique among the cases
    // and hold nothing but letters, digits and underscores.
    const char* name;
    int muzzles;
    bool firesFlat;
    bool firesTwo;
    int normalPerShot;  // normal shots each time it fires (when not flat)
    bool reported;      // the start-up check logs an error
};

// Builds a turret whose shots gather under one parent object, so a test can count a firing by
// looking at the children added since it last looked. The prefab names and the muzzles' x
// positions are how NewShots tells the shots apart; changing either changes what the tests
// measure.
class StairsTurretTest : public BossWorld, public ::testing::WithParamInterface<TurretCase> {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        // Restarts the engine's random sequence at the same place for every case, so that a result
        // can be repeated.
        engine::Random::Seed(5);
        // The two names are data, not labels: NewShots sorts the shots by whether the object's
        // name starts with "Flat shot".
        shot = Shot("Shot");
        flatShot = Shot("Flat shot");
        parent = engine::GameObject::Create("Stair shots");
        Floor();
        hero = MakePlayer("Jory", {0, kHalfHeight + 0.1f, -6});
    }

    const engine::Prefab* Shot(const std::string& name) {
        return engine::Assets::Create<engine::Prefab>(
            name, [](engine::GameObject& root) { root.AddComponent<Projectile_Straight>()->SetSpeed(5); });
    }

    // Lays out and wires a whole turret without stepping the world, so its pattern, parent and end
    // trigger are in place before the first frame. With muzzles at zero the list stays empty,
    // which is the case the start-up check has to report.
    MorvaneFight_StairsAttack* MakeTurret(int muzzles, bool firesFlat, bool firesTwo) {
        engine::GameObject* o = engine::GameObject::Create("Turret");
        o->transform().SetPosition({0, 5, 10});
        auto* turret = o->AddComponent<MorvaneFight_StairsAttack>();
        std::vector<engine::Ref<engine::GameObject>> list;
        for (int i = 0; i < muzzles; ++i) {
            engine::GameObject* muzzle = engine::GameObject::Create("Muzzle " + std::to_string(i));
            // Muzzles stand one unit apart along x, at 0, 1 and 2 for three of them, so two shots
            // of a pair can be told apart by x alone.
            muzzle->transform().SetPosition({static_cast<float>(i), 5, 10});
            list.emplace_back(muzzle);
        }
        engine::GameObject* slicer = engine::GameObject::Create("Flat muzzle");
        slicer->transform().SetPosition({0, 4, 10});
        turret->SetAttackStartPositions(std::move(list));
        turret->SetSlicerAttackStartPos(slicer);
        turret->SetProjectileParent(parent);
        turret->SetProjectilePrefab(shot);
        turret->SetFlatProjectilePrefab(flatShot);
        turret->SetTimeBetweenShots(0.5f);
        turret->SetPattern(firesFlat, firesTwo);
        // Kept in the fixture because the test itself raises this trigger later; no body has to
        // walk into a volume.
        end = engine::GameObject::Create("End of the stairs")->AddComponent<TriggerObject>();
        turret->SetEndTrigger(end);
        return turret;
    }

    // The shots made under the parent since the last call: flat ones, and the muzzle x of the others.
    struct Volley {
        int flat = 0;
        std::vector<float> normalAt;
    };
    Volley NewShots() {
        Volley v;
        const auto& children = parent->transform().children();
        // Starts at the first child not yet counted. With four seen and six present, it reads
        // children 4 and 5. This holds as long as new shots are appended and no earlier one is
        // removed, since a removal would shift the later ones below the mark.
        for (size_t i = seen; i < children.size(); ++i) {
            engine::GameObject& o = children[i]->gameObject();
            // A shot has to be launched already, not merely created, by the time it is counted.
            EXPECT_TRUE(o.GetComponent<Projectile_Straight>()->fired());
            if (o.name().starts_with("Flat shot"))
                ++v.flat;
            else
                v.normalAt.push_back(o.transform().position().x);
        }
        seen = children.size();
        return v;
    }

    const engine::Prefab* shot = nullptr;
    const engine::Prefab* flatShot = nullptr;
    engine::GameObject* parent = nullptr;
    TriggerObject* end = nullptr;
    enemy_test::TestPlayer hero;
    size_t seen = 0;
};

// Each firing makes its pattern's shots at once, the first as it starts; pairs leave two different
// muzzles; a turret whose muzzles cannot serve its pattern is reported and never hangs.
TEST_P(StairsTurretTest, ItFiresItsPatternFromItsStartUntilItsEndVolume) {
    const TurretCase& c = GetParam();
    MorvaneFight_StairsAttack* turret = MakeTurret(c.muzzles, c.firesFlat, c.firesTwo);
    // The turret starts in this frame, so both its start-up check and its first firing are behind
    // it when the next lines read the log and the shots.
    StepFrames(1);
    EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.reported);
    int flats = 0;
    int firings = 0;
    // Fewer firings than the shots' lifetime lasts: none is removed while they are counted.
    for (int i = 0; i < 25; ++i) {
        // The first pass reads the firing made at the start without waiting. Later passes step 0.5
        // seconds, the turret's own interval, so each should see one firing: 25 firings take 24
        // waits, or 12 seconds.
        const Volley v = i == 0 ? NewShots() : (StepSeconds(0.5f), NewShots());
        ++firings;
        if (v.flat > 0) {
            EXPECT_EQ(v.flat, 1);
            EXPECT_TRUE(v.normalAt.empty());
            ++flats;
            // A flat firing replaces the normal shots and does not add to them, so the count per
            // firing below applies to the other passes alone.
            continue;
        }
        // A turret without muzzles also passes through here, with zero shots expected on each
        // pass. The assertion ends the test at the first wrong firing, which also keeps the pair
        // check from reading a volley of the wrong size.
        ASSERT_EQ(static_cast<int>(v.normalAt.size()), c.normalPerShot) << "firing " << i;
        if (v.normalAt.size() == 2) {
            EXPECT_NE(v.normalAt[0], v.normalAt[1]);
        }
    }
    if (c.firesFlat) {
        // One flat firing more or less moves the share by 1/25, or 0.04, so the tolerance of 0.2
        // allows for five firings of luck around the turret's chance.
        EXPECT_NEAR(flats / static_cast<float>(firings), MorvaneFight_StairsAttack::kFlatChance, 0.2f);
    } else {
        EXPECT_EQ(flats, 0);
    }
    // Pairs need two muzzles. Two are just enough, while a turret asked for pairs with a single
    // muzzle falls back to single shots and says so here.
    EXPECT_EQ(turret->firesTwo(), c.firesTwo && c.muzzles >= 2);

    end->Trigger(hero.actor());
    // Moves the mark past whatever was made up to the trigger, so the final count covers the time
    // after it. The two seconds that follow span four intervals, enough for a turret still running
    // to give itself away.
    NewShots();
    StepSeconds(2);
    EXPECT_FALSE(turret->firing());
    const Volley after = NewShots();
    EXPECT_EQ(after.flat + after.normalAt.size(), 0u);
}

// The last two cases are the ones that cannot serve their pattern: one muzzle gives one shot per
// firing instead of two, none gives no shots, and both must log an error.
INSTANTIATE_TEST_SUITE_P(Patterns, StairsTurretTest,
                         ::testing::Values(TurretCase{"Single", 3, false, false, 1, false},
                                           TurretCase{"Pairs", 3, false, true, 2, false},
                                           TurretCase{"PairsOfTwo", 2, false, true, 2, false},
                                           TurretCase{"FlatAndPairs", 4, true, true, 2, false},
                                           TurretCase{"PairsFromOneMuzzle", 1, false, true, 1, true},
                                           TurretCase{"NoMuzzles", 0, false, true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the fight music -----------------------------------------------------------------------------

constexpr const char* kMusic = "event:/Music/MorvaneFight";

// Puts the mover, the attack, the final fight and the music on one object, over an audio catalog
// made for the test. The tests then act on the fight's parts and read the result from the audio
// system's own record of the playing event.
class FightMusicTest : public BossWorld {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::AudioCatalog catalog;
        engine::AudioEventDescription description{.path = kMusic, .looping = true, .fadeOutMs = 2000};
        // Declares the four phase parameters and one more that belongs to no phase. The extra one
        // shows whether a phase change clears every declared parameter or just the phases' own.
        for (const char* name : {MorvaneFight_Music::kFollow, MorvaneFight_Music::kPlatformFight,
                                 MorvaneFight_Music::kStairs, MorvaneFight_Music::kFinal, "Intensity"})
            description.parameters.push_back({.name = name});
        catalog.events.push_back(description);
        // The catalog is loaded before the emitter and the music exist, so the event path can be
        // found when they start.
        engine::Audio::LoadCatalog(catalog);
        Floor();
        boss = MakeBoss("Morvane", {0, kHalfHeight + 0.1f, 0});
        engine::GameObject* fight = engine::GameObject::Create("Final fight");
        mover = fight->AddComponent<MorvaneFight_MorvaneMover>();
        mover->SetMorvane(boss.ai, boss.health);
        attack = fight->AddComponent<MorvaneFight_MorvaneAttack>();
        attack->SetMorvane(boss.ai, boss.health);
        finalFight = fight->AddComponent<MorvaneFight_FinalFightController>();
        finalFight->SetMorvane(boss.ai, boss.health);
        auto* emitter = fight->AddComponent<engine::AudioEmitter>();
        emitter->eventPath = kMusic;
        music = fight->AddComponent<MorvaneFight_Music>();
        music->SetFightParts(mover, attack, finalFight);
        music->SetMusicEvent(emitter);
        // Runs the components' first frame after the parts and the emitter are wired. The tests
        // rely on the music playing from here on.
        StepFrames(1);
    }

    const engine::AudioInstanceRecord* Record() const { return engine::Audio::Find(music->eventInstance()); }
    // A parameter the record lacks reads as -1, which is neither of the two values the test
    // accepts, so a missing one fails instead of passing as 0. There must be a record, which the
    // test asserts first.
    float Parameter(const char* name) const {
        const auto* p = Record()->FindParameter(name);
        return p ? p->value : -1;
    }

    TestBoss boss;
    MorvaneFight_MorvaneMover* mover = nullptr;
    MorvaneFight_MorvaneAttack* attack = nullptr;
    MorvaneFight_FinalFightController* finalFight = nullptr;
    MorvaneFight_Music* music = nullptr;
};

// The phase events come from the fight's own operations, in whatever order; after each exactly its
// parameter is 1, and every parameter the event declares besides is 0.
TEST_F(FightMusicTest, EachPhaseEventLeavesExactlyItsParameterAtOne) {
    ASSERT_NE(Record(), nullptr);
    EXPECT_EQ(Record()->state, engine::AudioPlaybackState::Playing);
    EXPECT_TRUE(FMODEventManager::HasPath(kMusic));
    EXPECT_EQ(music->paramterCount(), 5);
    engine::AudioEventInstance instance = music->eventInstance();
    // Raised beforehand so that the first phase change has something to clear; left at its
    // starting value, the parameter could read 0 without anyone having reset it.
    instance.SetParameter("Intensity", 1);
    // Follow and platform fight each come twice, the latter again after the final phase, so a
    // parameter must be able to rise again and a later phase must give way to an earlier one.
    const std::vector<std::pair<std::function<void()>, const char*>> phases{
        {[this] {
             mover->Progress({3, kHalfHeight, 0});
         },
         MorvaneFight_Music::kFollow},
        {[this] {
             mover->Fight({6, kHalfHeight, 0}, {});
         },
         MorvaneFight_Music::kPlatformFight},
        {[this] {
             mover->Progress({0, kHalfHeight, 3});
         },
         MorvaneFight_Music::kFollow},
        {[this] { attack->MorvaneDeath(DamageInfo{}); }, MorvaneFight_Music::kStairs},
        {[this] { finalFight->BeginFinalFight(); }, MorvaneFight_Music::kFinal},
        {[this] {
             mover->Fight({6, kHalfHeight, 0}, {});
         },
         MorvaneFight_Music::kPlatformFight},
    };
    for (const auto& [raise, phase] : phases) {
        SCOPED_TRACE(phase);
        raise();
        // Read straight after the call with no frame between, so the change has to happen inside
        // the event. After the boss's death, for example, the stairs parameter must be 1 and the
        // other four 0. The names are compared as strings, not as pointers.
        for (const char* name : {MorvaneFight_Music::kFollow, MorvaneFight_Music::kPlatformFight,
                                 MorvaneFight_Music::kStairs, MorvaneFight_Music::kFinal, "Intensity"})
            EXPECT_EQ(Parameter(name), std::string(name) == phase ? 1 : 0) << name;
    }
}

TEST_F(FightMusicTest, TheMusicFadesOutAndLeavesTheRegistryWithTheFight) {
    // Taken before the object is destroyed, because the music component that holds the instance is
    // gone afterwards.
    const uint64_t id = music->eventInstance().id();
    engine::DestroyImmediate(&music->gameObject());
    EXPECT_FALSE(FMODEventManager::HasPath(kMusic));
    bool found = false;
    // Searches the records of the event by id, since the audio system still keeps the stopped
    // instance's record. The stop has to allow the fade the catalog declares, and the instance has
    // to be released as well.
    for (const engine::AudioInstanceRecord* record : engine::Audio::InstancesOf(kMusic)) {
        if (record->id != id) continue;
        found = true;
        EXPECT_EQ(record->lastStop, engine::AudioStopCause::AllowFadeOut);
        EXPECT_TRUE(record->released);
    }
    // Without this the checks in the loop would pass unnoticed if no record matched.
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace boss_test
