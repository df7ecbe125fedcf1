/*
 * Checks when an enemy's voice sounds play, where they play, and how chance decides it. The
 * fixture loads a catalog of three events, wakes an actor with a shield voice at a fixed place,
 * and counts the instances the audio engine holds for a path. The chance rule is tested by
 * reseeding the generator and predicting the draw, first on the rule itself and then through a run
 * of forty calls on the voice.
 */
#include "combat/enemies/actor_enemy_vo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

constexpr const char* kGrunt = "event:/Enemies/Grunt";
constexpr const char* kOof = "event:/Enemies/Oof";
constexpr const char* kClang = "event:/Enemies/Clang";

class EnemyVoiceTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Audio::LoadCatalog({{{kGrunt, 500}, {kOof, 500}, {kClang, 500}}, {}});
        {
            // The object is put together inside the batch's scope, so the voice is already among
            // the actor's behaviours before the batch ends and the first frame runs.
            engine::CreationBatch batch(world());
            engine::GameObject* object = engine::GameObject::Create("Voice");
            object->transform().SetPosition({4, 0, -3});
            Actor* actor = object->AddComponent<Actor>();
            voice = object->AddComponent<Actor_Enemy_VO_Shield>();
            actor->SetActorBehaviours({voice});
        }
        StepFrames(1);
    }

    size_t Played(const char* path) const { return engine::Audio::InstancesOf(path).size(); }

    Actor_Enemy_VO_Shield* voice = nullptr;
};

struct ChanceCase {
    const char* name;
    float probability;
    // Always and Never mark chances near the two ends, where the draw must not matter; Drawn
    // expects the result to follow the seed's draw.
    enum { Always, Never, Drawn } rule;
};
using veyran::testing::PrintTo;

class VoiceChance : public EnemyVoiceTest, public ::testing::WithParamInterface<ChanceCase> {};

// Each seed's first draw is what the check compares against, when it draws at all.
TEST_P(VoiceChance, FollowsTheChanceWithFixedEnds) {
    const ChanceCase& c = GetParam();
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::Seed(seed);
        const float r = engine::Random::Value();
        // Reading r used up the first value of the sequence, so the seed is set again; otherwise
        // the check would be compared with the wrong draw.
        engine::Random::Seed(seed);
        const bool expected = c.rule == ChanceCase::Always  ? true
                              : c.rule == ChanceCase::Never ? false
                                                            : c.probability > r;
        ASSERT_EQ(Actor_Enemy_VO::ProbabilityCheck(c.probability), expected) << "seed " << seed;
    }
}
// The fixed ends are exclusive: 0.995 always plays and 0.005 never does, while exactly 0.99 and
// exactly 0.01 are still drawn. NaN must land on the silent side.
INSTANTIATE_TEST_SUITE_P(Chances, VoiceChance,
                         ::testing::Values(ChanceCase{"above99", 0.995f, ChanceCase::Always},
                                           ChanceCase{"exactly99", 0.99f, ChanceCase::Drawn},
                                           ChanceCase{"half", 0.5f, ChanceCase::Drawn},
                                           ChanceCase{"exactly1Percent", 0.01f, ChanceCase::Drawn},
                                           ChanceCase{"below1Percent", 0.005f, ChanceCase::Never},
                                           ChanceCase{"notANumber", std::nanf(""), ChanceCase::Never}),
                         veyran::testing::CaseName());

TEST_F(EnemyVoiceTest, EachSoundPlaysItsOwnEventAtTheActorAndAnEmptyPathPlaysNothing) {
    voice->_attackEvent = kGrunt;
    voice->_dieEvent = kOof;
    // Only the die chance is changed. The attack and shield sounds keep the settings they start
    // with, and the checks below expect those to play.
    voice->_dieProbability = 0;
    voice->_getHitShieldEvent = kClang;
    voice->PlayAttackSound();
    voice->PlayDieSound();  // a chance of 0 never plays
    voice->PlayGetHitShieldSound();
    voice->PlaySpawnSound();  // no path: nothing, and nothing logged
    voice->PlayGetHitSound();

    ASSERT_EQ(Played(kGrunt), 1u);
    EXPECT_TRUE(engine::Audio::InstancesOf(kGrunt)[0]->oneShot);
    const engine::Vector3 at = engine::Audio::InstancesOf(kGrunt)[0]->attributes.position;
    EXPECT_EQ(at, engine::Vector3(4, 0, -3));
    EXPECT_EQ(Played(kOof), 0u);
    EXPECT_EQ(Played(kClang), 1u);
    // The total over all paths is the grunt and the clang, so an instance started under some other
    // path would show up here.
    EXPECT_EQ(engine::Audio::instances().size(), 2u);
    for (const auto& e : log.entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
}

TEST_F(EnemyVoiceTest, EveryCallDrawsAnew) {
    voice->_getHitEvent = kOof;
    voice->_getHitProbability = 0.5f;
    engine::Random::Seed(7);
    int expected = 0;
    // Counts how many of the forty draws after seed 7 fall below 0.5. Replaying the seed gives the
    // calls the same draws, so the totals agree only if each call takes exactly one.
    for (int i = 0; i < 40; ++i) expected += 0.5f > engine::Random::Value() ? 1 : 0;
    engine::Random::Seed(7);
    for (int i = 0; i < 40; ++i) voice->PlayGetHitSound();
    EXPECT_EQ(static_cast<int>(Played(kOof)), expected);
    // With both outcomes present, a voice that drew once and kept the answer, giving 0 or 40
    // plays, could not pass.
    EXPECT_GT(expected, 0);
    EXPECT_LT(expected, 40);
}

}  // namespace
