#pragma once

#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/sprite.h"
#include "player/input/input_system_menu.h"
#include "progression/saving/save_chunk.h"
#include "ui/options/options_subpages.h"

class MainMenu;

// The options screen of the main menu: the list of sub-pages beside the rows of the current one,
// driven by the main menu's actions while the menu is in its Options mode (not in the frame it
// enters it). The rows take the stored options when the screen starts; backing out of a sub-page's
// rows stores them. Back on the list returns to the menu list.
class MainMenu_Options : public engine::Component {
public:
    struct Subpage : OptionsSubpage {};

    // Makes the sub-page current, hovers row 0 and gives the focus to the rows. An index the list
    // lacks is refused (logged).
    void SetSubpageIndex(int index);
    bool CanUpdate() const;  // the main menu exists and is in its Options mode

    // The options events' handlers: every row loads from, or saves into, the values.
    void ChunkLoaded(const SaveChunk::SavableValues* values);
    void ChunkSaved(SaveChunk::SavableValues* values);

    // ---- Queries ----------------------------------------------------------------------------------
    bool subpageSelected() const { return _subpageSelected; }
    int subPageIndex() const { return _subPageIndex; }
    int optionIndex() const { return _optionIndex; }
    const std::vector<Subpage>& subpages() const { return _subpages; }

    // ---- Authoring (before the screen starts) -----------------------------------------------------
    void SetParentMainMenu(MainMenu* menu);
    void SetSubpages(std::vector<Subpage> subpages) { _subpages = std::move(subpages); }
    void SetSprites(engine::Ref<engine::Sprite> selected, engine::Ref<engine::Sprite> deselected) {
        _selectedSubPageSprite = selected;
        _deselectedSubPageSprite = deselected;
    }
    void SetDisplaySettings(engine::GameObject* quality, engine::GameObject* resolution) {
        _qualitySetting = quality;
        _resolutionSetting = resolution;
    }
    void SetBackButton(engine::GameObject* button) { _backButton = button; }
    void SetControlIconsToDisable(std::vector<engine::Ref<engine::GameObject>> icons) {
        _controlIconsToDisable = std::move(icons);
    }
    void SetSounds(engine::AudioEmitter* browse, engine::AudioEmitter* confirm, engine::AudioEmitter* back,
                   engine::AudioEmitter* tab) {
        _browseFmodEvent = browse;
        _confirmFmodEvent = confirm;
        _backFmodEvent = back;
        _tabFmodEvent = tab;
    }

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;  // lets go of the options events; stores nothing
    void UpdateList(const InputSystem_Menu& buttons);
    void UpdateRows(const InputSystem_Menu& buttons);
    void Reset();

    engine::Ref<MainMenu> _parentMainMenu;
    engine::Ref<engine::Sprite> _selectedSubPageSprite;
    engine::Ref<engine::Sprite> _deselectedSubPageSprite;
    std::vector<Subpage> _subpages;
    engine::Ref<engine::GameObject> _qualitySetting;
    engine::Ref<engine::GameObject> _resolutionSetting;
    engine::Ref<engine::GameObject> _backButton;
    std::vector<engine::Ref<engine::GameObject>> _controlIconsToDisable;
    engine::Ref<engine::AudioEmitter> _browseFmodEvent;
    engine::Ref<engine::AudioEmitter> _confirmFmodEvent;
    engine::Ref<engine::AudioEmitter> _backFmodEvent;
    engine::Ref<engine::AudioEmitter> _tabFmodEvent;
    bool _subpageSelected = false;
    int _subPageIndex = 0;
    int _optionIndex = 0;
    bool _previousCanUpdate = false;
};
