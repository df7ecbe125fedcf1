/*
 * Checks that a place pays its reward on the first visit and brings enemies on later ones. The
 * fixture counts rewards through a game event listener and spawned groups through the prefab's
 * build callback. Visits share one custom value, which is how a new place object knows that an
 * earlier one has paid out.
 */
#include "combat/camps/reward_or_enemies.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;

class RewardOrEnemiesTest : public veyran::testing::RuntimeTest {
protected:
    RewardOrEnemiesTest() {
        // The callback runs when the prefab is built into an object, so groupsMade counts spawned
        // copies.
        group =
            engine::Assets::Create<engine::Prefab>("Ambush", [this](engine::GameObject&) { ++groupsMade; });
        reward = engine::Assets::Create<GameEventData>("ChestReward");
        GameEventManager::AddListener(reward, [this](const GameEventInfo&) { ++rewards; });
        parent = engine::GameObject::Create("Clearing");
        parent->transform().SetPosition({10, 0, 0});
    }

    // A visit: the place starts once, as when its region scene is loaded.
    engine::GameObject* Visit() {
        engine::GameObject* place = engine::GameObject::Create("Chest");
        place->transform().SetParent(&parent->transform(), false);
        place->transform().SetLocalPosition({0, 0, 3});
        auto* component = place->AddComponent<RewardOrEnemies>();
        component->_customValue = "Chest.Opened";
        component->_spawnGroupPrefab = group;
        component->_rewards.push_back(GameEventTrigger(reward));
        // The key, template and reward are set before the first frame is stepped, so the place has
        // them by the time it acts.
        StepFrames(2);
        return place;
    }

    engine::Prefab* group = nullptr;
    GameEventData* reward = nullptr;
    engine::GameObject* parent = nullptr;
    int groupsMade = 0;
    int rewards = 0;
};

TEST_F(RewardOrEnemiesTest, TheFirstVisitRewardsAndMarksAndEveryLaterOneBringsEnemiesInItsPlace) {
    Visit();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(groupsMade, 0);
    EXPECT_EQ(CustomValues::GetCustomValue("Chest.Opened"), 1);

    // Places from earlier visits stay in the world, so a count equal to the visit number also
    // shows that none of them acts again.
    for (int visit = 1; visit <= 2; ++visit) {
        Visit();
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(groupsMade, visit);
    }
    // The group is looked for among the place's siblings. It must stand where the chest stands:
    // clearing (10, 0, 0) plus local offset (0, 0, 3) gives (10, 0, 3).
    engine::GameObject* made = nullptr;
    for (engine::Transform* child : parent->transform().children())
        if (child->gameObject().name() != "Chest") made = &child->gameObject();
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(glm::length(made->transform().position() - engine::Vector3(10, 0, 3)), 0, 1e-5f);
}

TEST_F(RewardOrEnemiesTest, ALaterVisitWithoutATemplateIsLoggedAndGivesNoReward) {
    // Writing the value by hand stands for an earlier visit, so this one takes the enemy branch.
    CustomValues::SetCustomValue("Chest.Opened", 1);
    group = nullptr;
    Visit();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no spawn-group template is set"), 1);
}

}  // namespace
