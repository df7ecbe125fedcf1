/*
 * Checks the pieces around the miniboss's arena one at a time: the platform controller, the rain
 * ring spawner, the wandering spawner, the interval spawner and the voice. Each test builds its
 * piece from bare objects, sets its public fields, then steps world time and looks at what
 * appeared, moved or sounded. The fields are set before the first step. Timing checks step to just
 * before or just after the moment in question, so changing one step shifts the checks after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/bosses/miniboss.h"
#include "combat/bosses/miniboss_level_controller.h"
#include "combat/bosses/miniboss_rain_early_warning_spawner.h"
#include "combat/bosses/miniboss_vo.h"
#include "combat/bosses/morvane_fight_early_warning_ring.h"
#include "combat/bosses/randomize_spawner_position.h"
#include "combat/bosses/spawn_on_interval.h"
#include "combat/enemies/enemy_world.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"

namespace enemy_test {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;

// A 40 m floor (its top at 0) and the ring template the arena pieces use.
class MinibossArenaTest : public EnemyWorld {
protected:
    void SetUp() override {
        Floor();
        ring = engine::Assets::Create<engine::Prefab>("Ring", [](engine::GameObject& root) {
            // The ring looks for ground through this mask, so it needs a floor on the Ground
            // layer.
            root.AddComponent<MorvaneFight_EarlyWarningRing>()->_groundMask.value =
                engine::LayerMask::GetMask("Ground");
        });
    }

    // Counts live objects by exact name. Destroyed ones are skipped because they can still be in
    // the world's list, and spawned copies are found because they carry their template's name.
    size_t Count(const std::string& name) {
        size_t found = 0;
        for (const auto& object : world().objects())
            if (object && !object->IsDestroyed() && object->name() == name) ++found;
        return found;
    }

    engine::Prefab* ring = nullptr;
};

// ---- Platforms ------------------------------------------------------------------------------------

TEST_F(MinibossArenaTest, PlatformsComeAndGoOneByOneAndTakingThemAwayFiresTheHitEventsAtOnce) {
    auto* controller = engine::GameObject::Create("Arena")->AddComponent<Miniboss_LevelController>();
    std::vector<engine::GameObject*> platforms;
    for (int i = 0; i < 3; ++i) {
        platforms.push_back(engine::GameObject::Create("Platform" + std::to_string(i)));
        // The platforms start hidden, so the count below begins at zero and rises only through the
        // controller.
        platforms.back()->SetActive(false);
        controller->_levelObjects.emplace_back(platforms.back());
    }
    controller->_waitTimePerPlatform = 0.5f;
    GameEventData* hit = engine::Assets::Create<GameEventData>("ArenaHit");
    int hits = 0;
    GameEventManager::AddListener(hit, [&hits](const GameEventInfo&) { ++hits; });
    controller->_hitEvents.emplace_back(hit);
    StepFrames(1);
    const auto shown = [&platforms] {
        int n = 0;
        for (const engine::GameObject* p : platforms) n += p->activeSelf() ? 1 : 0;
        return n;
    };

    // The first platform appears inside the call and the others follow at 0.5 s and 1 s. The
    // checks fall at 0.51 s and 1.01 s, and by 1.61 s the sequence has ended.
    controller->ShowPlatforms();
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(hits, 0);
    StepSeconds(0.51f);
    EXPECT_EQ(shown(), 2);
    StepSeconds(0.5f);
    EXPECT_EQ(shown(), 3);
    StepSeconds(0.6f);
    EXPECT_FALSE(controller->running());

    // Taking away keeps the same rhythm: the hit event fires and the first platform goes inside
    // the call, and the second platform goes half a second later.
    controller->HidePlatforms();
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(platforms[0]->activeSelf());
    EXPECT_TRUE(platforms[1]->activeSelf());
    // Shown again half way: the taking away stops where it was, and the first platform returns.
    StepSeconds(0.51f);
    EXPECT_FALSE(platforms[1]->activeSelf());
    controller->ShowPlatforms();
    EXPECT_TRUE(platforms[0]->activeSelf());
    StepSeconds(2);
    // The hit count is still 1, so showing fires no hit event and the broken-off hiding fires no
    // second one.
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(hits, 1);
}

// ---- The ring under a falling object ------------------------------------------------------------

struct Fall {
    // Also the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    engine::Vector3 at;
    bool withTemplate;
    // Whether the ring is still there after two frames.
    bool ringKept;
};

class RainRingTest : public MinibossArenaTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(RainRingTest, AFallingObjectMarksTheGroundBelowItsOffsetPoint) {
    const Fall& fall = GetParam();
    engine::Prefab* rock = engine::Assets::Create<engine::Prefab>("Rock", [&](engine::GameObject& root) {
        auto* spawner = root.AddComponent<Miniboss_Rain_EarlyWarningSpawner>();
        if (fall.withTemplate) spawner->_earlyWarningPrefab = ring;
        // From a start at y 22 the offset point lies at y 2, a little above the floor's top, and 1
        // m to the side in x.
        spawner->spawnOffset = {1, -20, 0};
    });
    engine::Instantiate(*rock, fall.at);
    StepFrames(2);
    const std::vector<MorvaneFight_EarlyWarningRing*> rings =
        engine::FindObjectsOfType<MorvaneFight_EarlyWarningRing>();
    // A fatal check, since the lines below index the first ring.
    ASSERT_EQ(rings.size(), fall.ringKept ? 1u : 0u);
    if (fall.ringKept) {
        EXPECT_NEAR(rings[0]->transform().position().x, fall.at.x + 1, 1e-4f);
        EXPECT_NEAR(rings[0]->transform().position().y, 0.1f, 1e-4f);
    }
    EXPECT_EQ(Count("Rock"), 1u) << "the object falls all the same";
}

// The floor reaches 20 m from its middle, so the gap case, whose offset point is at x 31, has
// nothing under it.
INSTANTIATE_TEST_SUITE_P(Drops, RainRingTest,
                         ::testing::Values(Fall{"OverTheFloor", {3, 22, 2}, true, true},
                                           Fall{"OverTheGap", {30, 22, 0}, true, false},
                                           Fall{"WithoutARingTemplate", {3, 22, 2}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The spawner near the players -----------------------------------------------------------------

TEST_F(MinibossArenaTest, TheSpawnerFollowsARandomPlayerWithinItsRadiusAndFallsBackToTheOrigin) {
    // The players stand 20 m apart and the radius is 3 m, so x stays within 7 to 13 for one and
    // -13 to -7 for the other, and its sign alone tells whom the spawner followed.
    TestPlayer jory = MakePlayer("Jory", {10, 1, 0});
    TestPlayer dax = MakePlayer("Dax", {-10, 1, 0});
    auto* placer = engine::GameObject::Create("Placer")->AddComponent<RandomizeSpawnerPosition>();
    placer->_spawner = engine::GameObject::Create("Spawner");
    // The large x and z would throw the spawner far off if they were used; only the 8 should show,
    // as height above the player.
    placer->_centerPoint = {99, 8, 99};
    placer->_radius = 3;
    StepFrames(1);
    int nearJory = 0, nearDax = 0;
    float widest = 0;
    for (int frame = 0; frame < 400; ++frame) {
        StepFrames(1);
        const engine::Vector3 at = placer->_spawner->transform().position();
        const engine::Vector3 base =
            at.x > 0 ? jory.actor()->transform().position() : dax.actor()->transform().position();
        (at.x > 0 ? nearJory : nearDax)++;
        const float off = std::hypot(at.x - base.x, at.z - base.z);
        ASSERT_LE(off, 3.0001f);
        widest = std::max(widest, off);
        ASSERT_NEAR(at.y, base.y + 8, 1e-3f) << "the centre point gives only the height";
    }
    // An even choice gives each player about 200 of the 400 frames, with a standard deviation of
    // 10, so 150 leaves ample room.
    EXPECT_GT(nearJory, 150);
    EXPECT_GT(nearDax, 150);
    EXPECT_GT(widest, 2.8f);

    engine::Destroy(&jory.actor()->gameObject());
    engine::Destroy(&dax.actor()->gameObject());
    // With both players gone the base is the origin, so the height is the bare 8.
    StepFrames(2);
    const engine::Vector3 at = placer->_spawner->transform().position();
    EXPECT_LE(std::hypot(at.x, at.z), 3.0001f);
    EXPECT_NEAR(at.y, 8, 1e-4f);
}

// ---- Periodic spawns ----------------------------------------------------------------------------

TEST_F(MinibossArenaTest, SpawnsOnItsPeriodWhereItStandsAndRemovesEachAfterItsLifetime) {
    engine::Assets::Create<engine::Prefab>("Hazard", [](engine::GameObject&) {});
    engine::GameObject* object = engine::GameObject::Create("Spawner");
    object->transform().SetPosition({2, 3, 4});
    auto* spawner = object->AddComponent<SpawnOnInterval>();
    spawner->_prefab = engine::Assets::Find<engine::Prefab>("Hazard");
    spawner->_interval = 1;
    spawner->_lifetime = 2.5f;
    // Spawns fall at 1, 2 and 3 s. The first copy goes at 3.5 s, before the fourth spawn at 4 s,
    // which is why the count drops from three to two.
    StepFrames(1);
    StepSeconds(0.95f);
    EXPECT_EQ(Count("Hazard"), 0u) << "the first after one interval";
    StepSeconds(0.1f);
    ASSERT_EQ(Count("Hazard"), 1u);
    EXPECT_EQ(world().Find("Hazard")->transform().position(), engine::Vector3(2, 3, 4));
    StepSeconds(2);  // 3.05 s: three made, none gone yet
    EXPECT_EQ(Count("Hazard"), 3u);
    StepSeconds(0.5f);  // 3.55 s: the first has lived 2.5 s
    EXPECT_EQ(Count("Hazard"), 2u);
}

TEST_F(MinibossArenaTest, AnIntervalThatIsNotPositiveIsReportedAndSpawnsNothing) {
    engine::Assets::Create<engine::Prefab>("Hazard", [](engine::GameObject&) {});
    auto* spawner = engine::GameObject::Create("Spawner")->AddComponent<SpawnOnInterval>();
    spawner->_prefab = engine::Assets::Find<engine::Prefab>("Hazard");
    // Zero is the edge of the rejected range; a full second passes so that a spawn on a later
    // frame would be seen too.
    spawner->_interval = 0;
    StepSeconds(1);
    EXPECT_EQ(Count("Hazard"), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "positive interval"));
}

// ---- The voice ------------------------------------------------------------------------------------

TEST_F(MinibossArenaTest, TheVoiceAnswersEachBossEventWithItsOwnSoundUntilItIsDisabled) {
    constexpr const char* kWindup = "event:/Miniboss/Windup";
    constexpr const char* kPunch = "event:/Miniboss/Punch";
    constexpr const char* kRain = "event:/Miniboss/Rain";
    constexpr const char* kRoarWindup = "event:/Miniboss/RoarWindup";
    constexpr const char* kRoar = "event:/Miniboss/Roar";
    engine::Audio::LoadCatalog(
        {{{kWindup, 500}, {kPunch, 500}, {kRain, 500}, {kRoarWindup, 500}, {kRoar, 500}}, {}});
    Miniboss* boss = engine::GameObject::Create("Boss")->AddComponent<Miniboss>();
    engine::GameObject* object = engine::GameObject::Create("Voice");
    object->transform().SetPosition({5, 6, 7});
    auto* voice = object->AddComponent<Miniboss_VO>();
    voice->_miniboss = boss;
    voice->_punchWindupEvent = kWindup;
    voice->_punchEvent = kPunch;
    voice->_rainEvent = kRain;
    voice->_roarWindupEvent = kRoarWindup;
    // The roar has a sound and its event is fired below, so its silence comes from the probability
    // alone.
    voice->_roarEvent = kRoar;
    voice->_roarProbability = 0;  // never
    engine::GameObject* silent = engine::GameObject::Create("Silent");
    silent->AddComponent<Miniboss_VO>();  // no boss: hears nothing, and nothing fails
    // The voice gets a frame to start listening before the events are fired.
    StepFrames(1);

    boss->startPunchWindupEvent().Invoke();
    boss->startPunchAttackEvent().Invoke();
    boss->startRainAttackEvent().Invoke();
    boss->startRoarWindupEvent().Invoke();
    boss->startRoarAttackEvent().Invoke();
    for (const char* path : {kWindup, kPunch, kRain, kRoarWindup}) {
        const auto played = engine::Audio::InstancesOf(path);
        ASSERT_EQ(played.size(), 1u) << path;
        EXPECT_TRUE(played[0]->oneShot);
        // The sound is placed at the voice's own object, not at the boss, which was given no
        // position.
        EXPECT_EQ(played[0]->attributes.position, engine::Vector3(5, 6, 7));
    }
    EXPECT_TRUE(engine::Audio::InstancesOf(kRoar).empty());

    voice->SetEnabled(false);
    boss->startPunchWindupEvent().Invoke();
    boss->startRainAttackEvent().Invoke();
    // The counts stay at the one sound from before; a voice that still listened would bring them
    // to two.
    EXPECT_EQ(engine::Audio::InstancesOf(kWindup).size(), 1u);
    EXPECT_EQ(engine::Audio::InstancesOf(kRain).size(), 1u);
}

}  // namespace
}  // namespace enemy_test
