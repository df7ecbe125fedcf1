#include "ui/menus/game_menu_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"
#include "ui/options/options_element.h"

namespace {

using engine::LogLevel;

// A pause-menu options page whose designers listed fewer sub-pages than the page looks for.
class GameMenuOptionsTest : public veyran::testing::RuntimeTest {
protected:
    GameMenu_Options* Page(int subpages) {
        auto* page = engine::GameObject::Create("Options")->AddComponent<GameMenu_Options>();
        std::vector<GameMenu_Options::Subpage> list(static_cast<size_t>(subpages));
        for (GameMenu_Options::Subpage& subpage : list) {
            subpage.parentObject = engine::GameObject::Create("Subpage");
            subpage.optionsElements = {engine::GameObject::Create("Row")->AddComponent<OptionsElement>()};
        }
        page->SetSubpages(std::move(list));
        return page;
    }
};

// The two-player sub-page is looked for at 6: a shorter list is told in the log and the page goes
// on with what it has, never reading past the list.
TEST_F(GameMenuOptionsTest, AListWithoutTheTwoPlayerSubPageIsLoggedAndTheRestWorks) {
    GameMenu_Options* page = Page(3);
    StepFrames(1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "there is no sub-page 6 for the two-player options (the list has 3)"));
    ASSERT_EQ(page->subpages().size(), 3u);
    EXPECT_EQ(page->subpages()[0].optionsElements[0]->parentOptionsMenu(), page)
        << "the rows are still hosted";

    page->SetSubpage(2);
    EXPECT_EQ(page->subPageIndex(), 2);
    page->SetSubpage(8);  // a developer row's sub-page, absent here
    EXPECT_EQ(page->subPageIndex(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "there is no sub-page 8 (the list has 3)"));
    page->SetSubpageElements(9, {});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "there is no sub-page 9 to take the rows"));
}

TEST_F(GameMenuOptionsTest, TheTwoPlayerSubPageIsHiddenInSinglePlayer) {
    GameMenu_Options* page = Page(7);
    StepFrames(1);
    EXPECT_TRUE(page->subpages()[6].hidden);
    EXPECT_FALSE(page->subpages()[5].hidden);
}

}  // namespace
