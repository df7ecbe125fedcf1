/*
 * Moves a two-level focus through the options: _subpageSelected decides whether Update sends the
 * parent menu's input to the list of sub-pages or to the rows of the current one. ShowAll then
 * redraws everything from the indices, whether or not input was read. Stored values travel
 * separately, through the GameOptions events that Start subscribes to and OnDestroy leaves.
 */
#include "ui/frontend/main_menu_options.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "ui/frontend/main_menu.h"
#include "ui/options/game_options.h"

namespace {
constexpr const char* kScreen = "Main menu options";

void PlayIfSet(const engine::Ref<engine::AudioEmitter>& emitter) {
    if (engine::AudioEmitter* sound = emitter.Get()) sound->Play();
}
}  // namespace

void MainMenu_Options::SetParentMainMenu(MainMenu* menu) {
    _parentMainMenu = menu;
}

void MainMenu_Options::Start() {
    Reset();
    // Both listeners are added before Load, so the rows are already listening when the stored
    // options arrive.
    GameOptions::optionsLoadedEvent().AddListener(this, &MainMenu_Options::ChunkLoaded);
    GameOptions::optionsSavedEvent().AddListener(this, &MainMenu_Options::ChunkSaved);
    GameOptions::Load();
    if (!options_subpages::ConsoleWithoutDisplayRows()) return;
    options_subpages::RemoveDisplayRows(_subpages, _qualitySetting.Get(), _resolutionSetting.Get(), kScreen);
    // Where the display rows are removed, the last sub-page goes as well, so the order given to
    // SetSubpages matters.
    if (!_subpages.empty()) _subpages.pop_back();
    if (engine::GameObject* button = _backButton.Get()) button->SetActive(false);
}

// The events belong to GameOptions and outlive this screen, so both handlers are taken off before
// the component goes.
void MainMenu_Options::OnDestroy() {
    GameOptions::optionsLoadedEvent().RemoveListener(this, &MainMenu_Options::ChunkLoaded);
    GameOptions::optionsSavedEvent().RemoveListener(this, &MainMenu_Options::ChunkSaved);
}

bool MainMenu_Options::CanUpdate() const {
    const MainMenu* menu = _parentMainMenu.Get();
    return menu && menu->menuMode() == MainMenu::MenuMode::Options;
}

void MainMenu_Options::Reset() {
    _subPageIndex = 0;
    _optionIndex = 0;
    _subpageSelected = false;
}

// Takes effect only while the screen is in use: outside the Options mode the next Update calls
// Reset and the choice is lost. With three sub-pages, 0 to 2 are accepted.
void MainMenu_Options::SetSubpageIndex(int index) {
    if (index < 0 || index >= static_cast<int>(_subpages.size())) {
        engine::Log::Error("{}: there is no sub-page {} (the list has {}); the screen stays on sub-page {}.",
                           kScreen, index, _subpages.size(), _subPageIndex);
        return;
    }
    _subPageIndex = index;
    _optionIndex = 0;
    _subpageSelected = true;
}

void MainMenu_Options::Update() {
    const bool canUpdate = CanUpdate();
    // Asks for two usable frames in a row, so the confirm that opened the options is not read
    // again here as a choice in the list. Any other frame resets the focus, which is why the
    // screen opens on the first sub-page.
    if (canUpdate && _previousCanUpdate && !_subpages.empty()) {
        // The list can have become shorter since the index was set: index 3 with two sub-pages
        // left becomes 1. The test for an empty list above keeps the upper bound from being -1.
        _subPageIndex = std::clamp(_subPageIndex, 0, static_cast<int>(_subpages.size()) - 1);
        if (const InputSystem_Menu* buttons = _parentMainMenu->inputSystem()) {
            if (_subpageSelected)
                UpdateRows(*buttons);
            else
                UpdateList(*buttons);
        }
    } else {
        Reset();
    }
    options_subpages::ShowAll(_subpages, _subPageIndex, _optionIndex, _subpageSelected,
                              {_selectedSubPageSprite, _deselectedSubPageSprite, &_controlIconsToDisable});
    _previousCanUpdate = canUpdate;
}

// Confirm stands apart from the chain below, so if Back goes down in the same frame, Reset undoes
// the selection and the menu page returns.
void MainMenu_Options::UpdateList(const InputSystem_Menu& buttons) {
    if (buttons.confirm.onDown()) {
        _optionIndex = 0;
        _subpageSelected = true;
        PlayIfSet(_confirmFmodEvent);
        if (OptionsElement* row = options_subpages::RowAt(_subpages[static_cast<size_t>(_subPageIndex)], 0))
            row->GainHover();
    }
    if (buttons.back.onDown()) {
        PlayIfSet(_backFmodEvent);
        Reset();
        if (MainMenu* menu = _parentMainMenu.Get()) menu->SetMenuMode(MainMenu::MenuMode::MainMenu);
    } else if (buttons.moveRight.onDown()) {
        PlayIfSet(_tabFmodEvent);
        _optionIndex = 0;
        _subpageSelected = true;
    } else if (buttons.moveDown.onDown()) {
        _subPageIndex = options_subpages::NextVisible(_subpages, _subPageIndex, 1);
        PlayIfSet(_browseFmodEvent);
    } else if (buttons.moveUp.onDown()) {
        _subPageIndex = options_subpages::NextVisible(_subpages, _subPageIndex, -1);
        PlayIfSet(_browseFmodEvent);
    }
}

// One chain, so a frame performs a single action and Back comes first. A missing row still lets
// the sounds play and the focus leave.
void MainMenu_Options::UpdateRows(const InputSystem_Menu& buttons) {
    const OptionsSubpage& subpage = _subpages[static_cast<size_t>(_subPageIndex)];
    OptionsElement* row = options_subpages::RowAt(subpage, _optionIndex);
    if (buttons.back.onDown()) {
        // The row hears of Back before Save runs, so a value it settles in response is among those
        // stored.
        if (row) row->ReceiveBack();
        PlayIfSet(_backFmodEvent);
        _optionIndex = 0;
        _subpageSelected = false;
        GameOptions::Save();
    } else if (buttons.confirm.onDown()) {
        PlayIfSet(_confirmFmodEvent);
        if (row) row->ReceiveSelect();
    } else if (buttons.moveLeft.onDown()) {
        PlayIfSet(_browseFmodEvent);
        if (row) row->ReceiveLeft();
    } else if (buttons.moveRight.onDown()) {
        PlayIfSet(_browseFmodEvent);
        if (row) row->ReceiveRight();
    } else if (buttons.moveDown.onDown()) {
        options_subpages::MoveHover(subpage, _optionIndex, 1);
        PlayIfSet(_browseFmodEvent);
    } else if (buttons.moveUp.onDown()) {
        options_subpages::MoveHover(subpage, _optionIndex, -1);
        PlayIfSet(_browseFmodEvent);
    }
}

void MainMenu_Options::ChunkLoaded(const SaveChunk::SavableValues* values) {
    options_subpages::LoadRows(_subpages, values);
}

// Passes every sub-page, not just the one being left, so one Save gathers the rows of the whole
// screen.
void MainMenu_Options::ChunkSaved(SaveChunk::SavableValues* values) {
    options_subpages::SaveRows(_subpages, values);
}
