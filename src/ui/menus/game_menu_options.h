#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/ui/sprite.h"
#include "player/input/input_system_menu.h"
#include "progression/saving/save_chunk.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/game_menu_page.h"
#include "ui/options/options_element.h"
#include "ui/options/options_subpages.h"

// The options page of the pause menu: the list of sub-pages beside the rows of the current one,
// driven by the lead player's menu actions. The rows take the stored options when the page starts
// and write them when it is destroyed with the closing menu, the pause menu's only save of them.
// Back on the rows leaves them for the list instead of closing the menu.
class GameMenu_Options : public GameMenuPage {
public:
    static constexpr float kTimerCap = 10;             // seconds of game time
    static constexpr float kBackButtonWindow = 0.15f;  // seconds since the rows had the focus
    static constexpr float kScrollRate = 24;           // per real second, of the gap
    static constexpr int kMultiplayerSubpage = 6;      // after the developer sub-pages are gone

    struct Subpage : OptionsSubpage {
        float scrollAmount = 0;  // canvas units per row index; 0.001 or less: no scrolling
        bool debug = false;      // a developer sub-page, removed in release mode
        float currentScrollAmount = 0;
        float startingScrollAmount = 0;  // the object's anchored y at start
    };

    // ---- Commands ---------------------------------------------------------------------------------
    // Makes the sub-page current and hovers row 0; the focus stays where it is. An index the list
    // lacks is refused (logged).
    void SetSubpage(int index);
    // Replaces the rows of that sub-page and hosts them. An index the list lacks is refused (logged).
    void SetSubpageElements(int index, std::vector<engine::Ref<OptionsElement>> elements);

    void UpdatePage() override;
    bool UsingBackButton() const override;

    // The options events' handlers: every row loads from, or saves into, the values.
    void ChunkLoaded(const SaveChunk::SavableValues* values);
    void ChunkSaved(SaveChunk::SavableValues* values);

    // ---- Queries ----------------------------------------------------------------------------------
    bool subpageSelected() const { return _subpageSelected; }  // the rows have the focus
    int subPageIndex() const { return _subPageIndex; }
    int optionIndex() const { return _optionIndex; }
    const std::vector<Subpage>& subpages() const { return _subpages; }
    OptionsElement* hoveredRow() const;

    // ---- Authoring (before the page starts) -------------------------------------------------------
    void SetSubpages(std::vector<Subpage> subpages) { _subpages = std::move(subpages); }
    void SetSprites(engine::Ref<engine::Sprite> selected, engine::Ref<engine::Sprite> deselected) {
        _selectedSubPageSprite = selected;
        _deselectedSubPageSprite = deselected;
    }
    void SetMultiplayerElement(engine::GameObject* element) { _multiplayerElement = element; }
    void SetDisplaySettings(engine::GameObject* quality, engine::GameObject* resolution) {
        _qualitySetting = quality;
        _resolutionSetting = resolution;
    }
    void SetControlIconsToDisable(std::vector<engine::Ref<engine::GameObject>> icons) {
        _controlIconsToDisable = std::move(icons);
    }

private:
    void Start() override;
    void OnDestroy() override;
    void UpdateRows(const InputSystem_Menu& menu);
    void UpdateList(const InputSystem_Menu& menu);
    void ToList();

    engine::Ref<engine::Sprite> _selectedSubPageSprite;
    engine::Ref<engine::Sprite> _deselectedSubPageSprite;
    engine::Ref<engine::GameObject> _multiplayerElement;
    std::vector<Subpage> _subpages;
    engine::Ref<engine::GameObject> _qualitySetting;
    engine::Ref<engine::GameObject> _resolutionSetting;
    std::vector<engine::Ref<engine::GameObject>> _controlIconsToDisable;
    bool _subpageSelected = false;
    int _subPageIndex = 0;
    int _optionIndex = 0;
    float _timeSinceSubpageSelected = 0;
};
