#include "ui/menus/game_menu.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class GameMenuTest : public veyran::testing::RuntimeTest {};

TEST_F(GameMenuTest, MenuIsOpenExactlyWhileItsSceneIsLoaded) {
    runtime->scenes().AddToCatalog(
        "GameMenu", [](engine::Scene&) { engine::GameObject::Create("Menu")->AddComponent<GameMenu>(); });
    EXPECT_FALSE(GameMenu::open());

    runtime->scenes().LoadSceneImmediate("GameMenu", engine::LoadSceneMode::Additive);
    EXPECT_TRUE(GameMenu::open());

    runtime->scenes().UnloadSceneAsync("GameMenu");
    StepFrames(2);
    EXPECT_FALSE(GameMenu::open());
}

}  // namespace
