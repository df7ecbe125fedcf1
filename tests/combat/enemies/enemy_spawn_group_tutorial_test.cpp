/*
 * Checks a camp that refills itself while a tutorial conversation is running. The prefabs are
 * built by callbacks that also record what they made, so the tests can reach the spawned enemies
 * and the node that keeps the talk open. Each test spawns the camp, clears it by destroying its
 * enemies, and reads the camp's state along with counters fed by its respawn and completion
 * events. Whether the node has been released decides if a cleared camp refills or ends.
 */
#include "combat/enemies/enemy_spawn_group_tutorial.h"

#include <gtest/gtest.h>

#include <vector>

#include "combat/enemies/enemy_database.h"
#include "combat/enemies/enemy_spawn.h"
#include "enemy_world.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "story/conversations/conversation.h"
#include "story/conversations/conversation_action.h"

namespace enemy_test {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using State = EnemySpawnGroup::SpawnGroupState;

// A node that holds the conversation until the test lets it go.
class HoldNode : public ConversationAction {
public:
    bool release = false;
    engine::Routine ActionRoutine() override {
        co_await engine::NextFrame{};
        // The condition reads the member through this, so a test can set release at any time and
        // the routine goes on to StopAction when the wait next sees it.
        engine::WaitUntil released{[this] { return release; }};
        co_await std::move(released);
        StopAction();
    }
};

class TutorialCampTest : public EnemyWorld {
protected:
    void SetUp() override {
        Floor();
        auto* database = engine::Assets::Create<EnemyDatabase>("EnemyDatabase");
        auto* grunt = engine::Assets::Create<engine::Prefab>("Grunt", [this](engine::GameObject& root) {
            Actor* actor = root.AddComponent<Actor>();
            actor->SetActorBehaviours({root.AddComponent<Actor_Enemy>()});
            // A reference is stored rather than a pointer because it turns false once the object
            // is destroyed, which is how Alive tells living enemies from dead ones.
            made.emplace_back(&root);
        });
        // The points made below never set a type or zone, so this single entry has to match the
        // values they start with.
        database->enemySets.push_back({EnemyType::Simple1, {{EnemyZone::Forest, grunt, grunt}}});
        talk = engine::Assets::Create<engine::Prefab>("Talk", [this](engine::GameObject& root) {
            root.AddComponent<Conversation>()->SetConversationType(
                Conversation::ConversationType::MissionQuip);
            engine::GameObject* node = engine::GameObject::Create("Hold");
            node->transform().SetParent(&root.transform(), false);
            hold = node->AddComponent<HoldNode>();
        });
        lead = MakePlayer("Lead", {0, 1.1f, 5});

        engine::GameObject* object = engine::GameObject::Create("Camp");
        camp = object->AddComponent<EnemySpawnGroup_Tutorial>();
        camp->_tutorialConversation = talk;
        // Two refills on top of the first wave give 2 + 2 + 2 = 6 enemies in all, the number the
        // first test expects in made.
        camp->_maxRespawns = 2;
        GameEventTrigger respawned(engine::Assets::Create<GameEventData>("Respawned"));
        GameEventManager::AddListener(respawned.gameEventData.Get(),
                                      [this](const GameEventInfo&) { ++respawns; });
        camp->_enemyRespawnEvents.push_back(respawned);
        GameEventTrigger completed(engine::Assets::Create<GameEventData>("Completed"));
        GameEventManager::AddListener(completed.gameEventData.Get(),
                                      [this](const GameEventInfo&) { ++completes; });
        camp->_triggersOnComplete.push_back(completed);
        // The points are children of the camp and exist before the first frame is stepped, so they
        // are in place when the camp starts.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* point = engine::GameObject::Create("Point");
            point->transform().SetParent(&object->transform(), false);
            point->AddComponent<EnemySpawn>();
        }
        StepFrames(1);
    }

    int Alive() const {
        int n = 0;
        for (const auto& m : made) n += m ? 1 : 0;
        return n;
    }
    // Destroys the living enemies and lets frames pass, since the camp can react to their loss
    // only while the world is stepping. Destroyed entries stay in made, so its size counts all
    // enemies ever spawned.
    void ClearCamp() {
        for (const auto& m : made)
            if (m) engine::Destroy(m.Get());
        StepFrames(2);
    }

    std::vector<engine::Ref<engine::GameObject>> made;
    engine::Prefab* talk = nullptr;
    HoldNode* hold = nullptr;
    TestPlayer lead;
    EnemySpawnGroup_Tutorial* camp = nullptr;
    int respawns = 0, completes = 0;
};

TEST_F(TutorialCampTest, EnemiesComeBackWhileTheTalkRunsThenTheTalkIsCutAndTheCampEnds) {
    camp->Spawn();
    StepSeconds(1);
    ASSERT_NE(hold, nullptr);
    // The talk is expected to be destroyed later, which would leave hold dangling. The reference
    // can still be asked afterwards whether the object exists.
    const engine::Ref<engine::GameObject> talkObject = &hold->gameObject();
    EXPECT_EQ(Alive(), 2);

    for (int round = 1; round <= 2; ++round) {
        ClearCamp();
        StepSeconds(1);
        EXPECT_EQ(Alive(), 2) << "round " << round;
        EXPECT_EQ(respawns, round);
        // The count rises by one for each cleared wave, not for each enemy: after round 1 two
        // enemies are gone and the value is 1.
        EXPECT_EQ(camp->enemiesKilled, round);
        EXPECT_NE(camp->spawnGroupState, State::Defeated);
    }
    EXPECT_EQ(made.size(), 6u);  // the talk is started only once, and no despawn by distance happened

    // Both respawns are used up, so this third clearing defeats the camp even though the node was
    // never released.
    ClearCamp();
    EXPECT_EQ(camp->spawnGroupState, State::Defeated);
    EXPECT_EQ(respawns, 2);
    EXPECT_EQ(completes, 1);
    StepFrames(1);
    EXPECT_FALSE(talkObject);  // cut short
}

TEST_F(TutorialCampTest, TheCampEndsAtOnceWhenTheTalkHasAlreadyEnded) {
    camp->Spawn();
    StepSeconds(1);
    ASSERT_NE(hold, nullptr);
    hold->release = true;
    // Gives the node time to see the release and the conversation time to end before the camp is
    // asked.
    StepFrames(3);
    EXPECT_TRUE(camp->tutorialComplete());

    ClearCamp();
    EXPECT_EQ(camp->spawnGroupState, State::Defeated);
    // Both allowed respawns are still unused here; the finished talk alone stops the camp from
    // refilling.
    EXPECT_EQ(respawns, 0);
    EXPECT_EQ(completes, 1);
}

TEST_F(TutorialCampTest, ACampWithoutATalkIsLoggedAndEndsLikeAnyGroup) {
    camp->_tutorialConversation = nullptr;
    camp->Spawn();
    StepSeconds(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no tutorial conversation could be started"));
    ClearCamp();
    EXPECT_EQ(camp->spawnGroupState, State::Defeated);
    EXPECT_EQ(respawns, 0);
}

}  // namespace
}  // namespace enemy_test
