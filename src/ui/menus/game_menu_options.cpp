/*
 * Runs a two-level options page: a list of sub-pages and the rows of the chosen one, with
 * _subpageSelected telling which level has the focus. Start loads the options, removes the
 * sub-pages and rows that do not apply, then initialises what is left. After that UpdatePage sends
 * the buttons to UpdateList or UpdateRows and redraws everything from the two indexes and the
 * focus flag. Changes to a row's value are left to the row, which receives left, right, select and
 * back.
 */
#include "ui/menus/game_menu_options.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/runtime/time.h"
#include "engine/ui/rect_transform.h"
#include "player/input/action_sets.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/application_config_data.h"
#include "ui/menus/game_menu.h"
#include "ui/options/game_options.h"

namespace {
constexpr const char* kScreen = "Pause menu options";
// Compared with the absolute scrollAmount, so negative amounts scroll as well.
constexpr float kNoScroll = 0.001f;

// A missing object or rectangle counts as position 0, so Start needs no checks of its own.
float AnchoredY(const engine::GameObject* object) {
    const engine::RectTransform* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition().y : 0;
}
}  // namespace

void GameMenu_Options::Start() {
    // The listeners are added before Load(), so a loaded event raised inside that call already
    // reaches ChunkLoaded.
    GameOptions::optionsLoadedEvent().AddListener(this, &GameMenu_Options::ChunkLoaded);
    GameOptions::optionsSavedEvent().AddListener(this, &GameMenu_Options::ChunkSaved);
    GameOptions::Load();

    _subPageIndex = 0;
    _subpageSelected = false;

    if (options_subpages::ConsoleWithoutDisplayRows())
        options_subpages::RemoveDisplayRows(_subpages, _qualitySetting.Get(), _resolutionSetting.Get(),
                                            kScreen);

    const ApplicationConfigData* config = ApplicationConfigData::instance();
    if (config && config->releaseMode) {
        // Walks backwards because erase moves the later entries down by one: after removing entry
        // 3, the old entry 4 stands at 3 but has already been checked. The test i-- > 0 ends the
        // loop after entry 0 without the unsigned index wrapping.
        for (size_t i = _subpages.size(); i-- > 0;) {
            if (!_subpages[i].debug) continue;
            if (engine::Image* image = _subpages[i].subPageImage.Get()) image->gameObject().SetActive(false);
            if (engine::GameObject* object = _subpages[i].parentObject.Get()) object->SetActive(false);
            _subpages.erase(_subpages.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Runs after the removals, so rows of erased sub-pages are never initialised.
    for (size_t i = _subpages.size(); i-- > 0;) {
        Subpage& subpage = _subpages[i];
        // Taken before any scrolling, as the rest position from which UpdateRows works out its
        // targets.
        subpage.startingScrollAmount = AnchoredY(subpage.parentObject.Get());
        if (subpage.hidden)
            if (engine::GameObject* object = subpage.parentObject.Get()) object->SetActive(false);
        for (const engine::Ref<OptionsElement>& row : subpage.optionsElements)
            if (OptionsElement* element = row.Get()) element->Initialize(this);
    }

    const bool twoPlayers = Multiplayer::multiplayer();
    if (engine::GameObject* element = _multiplayerElement.Get()) element->SetActive(twoPlayers);
    // The fixed index 6 is valid only after the developer sub-pages have been erased, so this has
    // to stay below that step. The list needs at least seven entries by then.
    if (_subpages.size() > static_cast<size_t>(kMultiplayerSubpage))
        _subpages[kMultiplayerSubpage].hidden = !twoPlayers;
    else
        engine::Log::Error(
            "{}: there is no sub-page {} for the two-player options (the list has {}); none is offered.",
            kScreen, kMultiplayerSubpage, _subpages.size());
}

void GameMenu_Options::OnDestroy() {
    // The closing menu takes the page with it: this is when the pause menu stores the options.
    GameOptions::optionsLoadedEvent().AddListener(this, &GameMenu_Options::ChunkLoaded);
    GameOptions::optionsSavedEvent().AddListener(this, &GameMenu_Options::ChunkSaved);
    GameOptions::Save();
}

void GameMenu_Options::SetSubpage(int index) {
    if (index < 0 || index >= static_cast<int>(_subpages.size())) {
        engine::Log::Error("{}: there is no sub-page {} (the list has {}); the page stays on sub-page {}.",
                           kScreen, index, _subpages.size(), _subPageIndex);
        return;
    }
    _subPageIndex = index;
    // The old row number belonged to another sub-page, which may have had more rows.
    _optionIndex = 0;
}

void GameMenu_Options::SetSubpageElements(int index, std::vector<engine::Ref<OptionsElement>> elements) {
    if (index < 0 || index >= static_cast<int>(_subpages.size())) {
        engine::Log::Error(
            "{}: there is no sub-page {} to take the rows (the list has {}); they are not shown.", kScreen,
            index, _subpages.size());
        return;
    }
    // The rows are initialised while the parameter still holds them; the move below empties it.
    for (const engine::Ref<OptionsElement>& row : elements)
        if (OptionsElement* element = row.Get()) element->Initialize(this);
    _subpages[static_cast<size_t>(index)].optionsElements = std::move(elements);
    // The hover goes back to row 0 even when the replaced rows belong to a sub-page that is not
    // the current one.
    _optionIndex = 0;
}

OptionsElement* GameMenu_Options::hoveredRow() const {
    // Callers can ask before UpdatePage has clamped the index, for instance when the list is
    // empty, so the range is checked here too.
    if (_subPageIndex < 0 || _subPageIndex >= static_cast<int>(_subpages.size())) return nullptr;
    return options_subpages::RowAt(_subpages[static_cast<size_t>(_subPageIndex)], _optionIndex);
}

// GameMenu asks this before it updates the page. UpdateRows sets the timer to 0 each time it runs,
// so on the rows the answer is true, back does not close the menu, and the same press then takes
// UpdateRows to the list. On the list the answer is false and back closes the menu.
bool GameMenu_Options::UsingBackButton() const {
    return _subpageSelected && _timeSinceSubpageSelected < kBackButtonWindow;
}

void GameMenu_Options::ToList() {
    _optionIndex = 0;
    _subpageSelected = false;
}

void GameMenu_Options::UpdatePage() {
    if (_subpages.empty()) return;
    // SetSubpages or the removals in Start can leave the index past the end: with 7 sub-pages, an
    // index of 9 becomes 6. The empty list has to return first, as clamp needs an upper bound that
    // is not below 0.
    _subPageIndex = std::clamp(_subPageIndex, 0, static_cast<int>(_subpages.size()) - 1);
    const GameMenu* menu = parentGameMenu();
    if (const InputSystem_Menu* buttons = MenuActions(menu ? menu->input() : nullptr)) {
        if (_subpageSelected)
            UpdateRows(*buttons);
        else
            UpdateList(*buttons);
    }
    // Drawn after the buttons were handled, so a move shows in the same frame. It also runs when
    // there is no input to read.
    options_subpages::ShowAll(_subpages, _subPageIndex, _optionIndex, _subpageSelected,
                              {_selectedSubPageSprite, _deselectedSubPageSprite, &_controlIconsToDisable});
}

void GameMenu_Options::UpdateRows(const InputSystem_Menu& buttons) {
    _timeSinceSubpageSelected = 0;
    // GameMenu switches pages before it updates the current one, so a tab press that returns to
    // this page with the rows still focused is seen here as well. The page then starts again from
    // its first sub-page, with the focus on the list.
    if (buttons.tabLeft.onDown() || buttons.tabRight.onDown()) {
        Tab();
        _subPageIndex = 0;
        ToList();
        return;
    }
    Subpage& subpage = _subpages[static_cast<size_t>(_subPageIndex)];
    if (std::fabs(subpage.scrollAmount) > kNoScroll)
        if (engine::GameObject* object = subpage.parentObject.Get())
            if (auto* rect = object->GetComponent<engine::RectTransform>()) {
                engine::Vector2 position = rect->anchoredPosition();
                const float target =
                    subpage.startingScrollAmount + subpage.scrollAmount * static_cast<float>(_optionIndex);
                // Covers a share of the remaining gap each frame, in real time because the game is
                // frozen. With a start of 100, 40 per row and row 2 hovered, the target is 180; at
                // 60 frames per second the share is 24 / 60 = 0.4, so the first step goes from 100
                // to 132. The clamp to 1 stops frames longer than 1/24 second from overshooting.
                position.y += (target - position.y) *
                              std::clamp(kScrollRate * engine::Time::unscaledDeltaTime(), 0.0f, 1.0f);
                rect->SetAnchoredPosition(position);
            }
    // Read once, before the chain below changes the index, so the row that was hovered gets the
    // press. It can be null, and then the sounds and moves still happen. Only one branch runs per
    // frame, with back first.
    OptionsElement* row = options_subpages::RowAt(subpage, _optionIndex);
    if (buttons.back.onDown()) {
        if (row) row->ReceiveBack();
        ToList();
    } else if (buttons.confirm.onDown()) {
        Confirm();
        if (row) row->ReceiveSelect();
    } else if (buttons.moveLeft.onDown()) {
        Browse();
        if (row) row->ReceiveLeft();
    } else if (buttons.moveRight.onDown()) {
        Browse();
        if (row) row->ReceiveRight();
    } else if (buttons.moveDown.onDown()) {
        Browse();
        options_subpages::MoveHover(subpage, _optionIndex, 1);
    } else if (buttons.moveUp.onDown()) {
        Browse();
        options_subpages::MoveHover(subpage, _optionIndex, -1);
    }
}

void GameMenu_Options::UpdateList(const InputSystem_Menu& buttons) {
    _timeSinceSubpageSelected = std::min(kTimerCap, _timeSinceSubpageSelected + engine::Time::deltaTime());
    if (buttons.confirm.onDown()) {
        Confirm();
        _optionIndex = 0;
        _subpageSelected = true;
        // hoveredRow() reads _optionIndex, so the index has to be 0 already for the first row to
        // get the hover.
        if (OptionsElement* row = hoveredRow()) row->GainHover();
    } else if (buttons.moveRight.onDown()) {
        Tab();
        _optionIndex = 0;
        _subpageSelected = true;
    } else if (buttons.moveDown.onDown()) {
        Browse();
        // Only the sub-page changes; the focus stays on the list until confirm or right is
        // pressed.
        _subPageIndex = options_subpages::NextVisible(_subpages, _subPageIndex, 1);
    } else if (buttons.moveUp.onDown()) {
        Browse();
        _subPageIndex = options_subpages::NextVisible(_subpages, _subPageIndex, -1);
    }
}

// Passes the whole list and not just the current sub-page, so rows that are not on screen take
// part too. Sub-pages erased in Start no longer do.
void GameMenu_Options::ChunkLoaded(const SaveChunk::SavableValues* values) {
    options_subpages::LoadRows(_subpages, values);
}

void GameMenu_Options::ChunkSaved(SaveChunk::SavableValues* values) {
    options_subpages::SaveRows(_subpages, values);
}
