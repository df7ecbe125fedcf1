#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/options/options_subpages.h"

namespace engine {
class GameObject;
}
class MainMenu_Options;

namespace veyran::content {

// The shipped options rows, the same on the pause menu's page and the main menu's screen: the
// sub-pages General (language, camera sensitivity, rumble, controller layout), Controller (its
// pictures; back returns), Display (brightness, quality, resolution), Audio (music, effects), and on
// the main menu a last sub-page whose one row goes back to the menu list. Each row is named by its
// label and saved under its editor id.
struct OptionsScreenParts {
    std::vector<OptionsSubpage> subpages;
    std::vector<std::string> subpageNames;  // parallel to subpages
    engine::GameObject* qualitySetting = nullptr;
    engine::GameObject* resolutionSetting = nullptr;
    engine::GameObject* backButton = nullptr;  // the back sub-page's list entry (main menu only)
};
// `mainMenuOptions` is none on the pause menu's page; the main menu's screen gets the back sub-page,
// whose row the caller hands the main menu.
OptionsScreenParts BuildOptionsRows(engine::GameObject& parent, MainMenu_Options* mainMenuOptions);

// Tells the run's log what an options screen shows: the sub-page and row in focus as they change
// ("Options: Audio > [Music] 8"), and every row's value as it changes ("Options: Music 8").
struct OptionsFocus {
    bool shown = false;  // the screen takes input
    int subpage = 0;
    bool rows = false;  // the focus is on the rows
    int row = 0;
};
void AddOptionsReport(engine::GameObject& root, std::vector<std::string> subpageNames,
                      std::function<OptionsFocus()> focus,
                      std::function<std::vector<const OptionsSubpage*>()> subpages);

}  // namespace veyran::content

namespace veyran::content {
// A screen's sub-pages as the report reads them.
template <class Subpage>
std::vector<const OptionsSubpage*> SubpagesOf(const std::vector<Subpage>& subpages) {
    std::vector<const OptionsSubpage*> list;
    for (const Subpage& subpage : subpages) list.push_back(&subpage);
    return list;
}
}  // namespace veyran::content
