#include "story/interaction/interactable.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "story/activities/minigame.h"
#include "story/activities/minigames.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::CaseName;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

struct UseCase {
    const char* name;
    bool minigameRuns;
    bool allowedInMinigames;
    bool used;
};

class InteractableTest : public veyran::testing::RuntimeTest,
                         public ::testing::WithParamInterface<UseCase> {};

TEST_P(InteractableTest, ItIsUsedUnlessAMinigameRunsThatItIsNotMarkedFor) {
    auto* lever = engine::GameObject::Create("Lever")->AddComponent<Interactable>();
    lever->SetCanInteractInMinigames(GetParam().allowedInMinigames);
    if (GetParam().minigameRuns)
        Minigames::StartMinigame(engine::GameObject::Create("Game")->AddComponent<Minigame>());
    Actor* user = engine::GameObject::Create("User")->AddComponent<Actor>();
    EventRecorder uses(lever->interactEvent());
    lever->TryInteract(user);
    ASSERT_EQ(uses.count(), GetParam().used ? 1u : 0u);
    if (GetParam().used) {
        EXPECT_EQ(uses.last(), user);
    }
}

INSTANTIATE_TEST_SUITE_P(Minigames, InteractableTest,
                         ::testing::Values(UseCase{"NoMinigame", false, false, true},
                                           UseCase{"MinigameRuns", true, false, false},
                                           UseCase{"MarkedForMinigames", true, true, true}),
                         CaseName());

}  // namespace
