/*
 * Runs the pause menu from creation to the unloading of its scene. Awake takes the lead player's
 * input, initialises the pages and hides the HUDs; Update then reads the buttons first and lays
 * out and updates the pages second, so a tab press shows in the same frame. Back, pause, the
 * resume event and the mission-quit event all end in Resume, which starts CloseRoutine once. The
 * open flag is static state, which CloseRoutine can still clear when the menu object is gone.
 */
#include "ui/menus/game_menu.h"

#include "engine/render/screen.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/memory.h"
#include "foundation/flow/quitting.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/extra_math.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_player.h"
#include "player/input/action_sets.h"
#include "ui/hud/hud.h"

engine::ManagerState<GameMenu::State> GameMenu::state;

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

namespace {

void PlayIfSet(const engine::Ref<engine::AudioEmitter>& emitter) {
    if (engine::AudioEmitter* sound = emitter.Get()) sound->Play();
}

// Gives null for an index outside the list as well as for an empty entry. The page, header and
// label lists may differ in length, so callers can use one index on all three and test only the
// result.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].Get() : nullptr;
}

}  // namespace

// Has to run before Awake, which initialises the pages and registers the resume listener from
// these values. The assign calls replace the earlier lists rather than add to them.
void GameMenu::SetLayout(const Layout& layout) {
    _canvas = layout.canvas;
    _canvasTransform = layout.canvasTransform;
    _gameMenuPages.assign(layout.pages.begin(), layout.pages.end());
    _headerTransforms.assign(layout.headerTransforms.begin(), layout.headerTransforms.end());
    _headerSelectionTransform = layout.headerSelectionTransform;
    _headerTexts.assign(layout.headerTexts.begin(), layout.headerTexts.end());
    _normalTextColor = layout.normalTextColor;
    _highlightedTextColor = layout.highlightedTextColor;
    _resumeEvent = layout.resumeEvent;
    _tabFmodEvent = layout.tabSound;
    _backFmodEvent = layout.backSound;
    _tutorialRoot = layout.tutorialRoot;
    _pagesScaler = layout.pagesScaler;
    _headerScaler = layout.headerScaler;
    _bgCanvas = layout.bgCanvas;
    _playerActor = layout.playerActor;
}

void GameMenu::Awake() {
    state->_open = true;
    _currentPageIndex = kStartPageIndex;

    // The lead player wins over the actor from the layout, which serves only when there is no lead
    // player. With neither, _input is empty.
    Actor* player = Actor_Player::leadPlayer();
    if (player)
        _playerActor = player;
    else
        player = _playerActor.Get();
    _input = player ? player->GetBehaviour<Actor_Input>() : nullptr;

    // Hands each page its offset from the start page: page 0 gets -1, page 1 gets 0 and page 2
    // gets 1. The fixed 1 equals kStartPageIndex and has to change with it.
    for (size_t i = 0; i < _gameMenuPages.size(); ++i)
        if (GameMenuPage* page = _gameMenuPages[i].Get()) page->Initialize(this, static_cast<int>(i) - 1);

    SetHudActive(false);

    Quitting::quitToMenuEvent().AddListener(this, &GameMenu::QuitReceived);
    if (const GlobalReferences* globals = GlobalReferences::instance();
        globals && globals->missionQuitCurrentEvent)
        GameEventManager::AddListener(globals->missionQuitCurrentEvent.Get(), this,
                                      &GameMenu::QuitMissionEvent);
    if (_resumeEvent) GameEventManager::AddListener(_resumeEvent.Get(), this, &GameMenu::ResumeReceived);

    // A one-time request: the value 1 shows the tutorial and is set back to 0 at once, so the next
    // opening shows it only if the value has been set again.
    if (CustomValues::GetCustomValue("GameMenu.Tutorial") == 1) {
        if (engine::GameObject* tutorial = _tutorialRoot.Get()) tutorial->SetActive(true);
        CustomValues::SetCustomValue("GameMenu.Tutorial", 0);
    }
}

void GameMenu::Update() {
    // A 2560 by 1080 screen has an aspect of about 2.37 and gives 1, while 1920 by 1200 has 1.6
    // and gives 0. It is worked out each frame, so a change of resolution with the menu open is
    // picked up.
    const float match = engine::Screen::aspect() > kWideAspect ? 1.0f : 0.0f;
    if (engine::CanvasScaler* pages = _pagesScaler.Get()) pages->SetMatchWidthOrHeight(match);
    if (engine::CanvasScaler* headers = _headerScaler.Get()) headers->SetMatchWidthOrHeight(match);
    const engine::RectTransform* canvasRect = _canvasTransform.Get();
    engine::Canvas* background = _bgCanvas.Get();
    if (engine::RectTransform* bgRect =
            background ? background->GetComponent<engine::RectTransform>() : nullptr;
        bgRect && canvasRect) {
        const engine::RectTransform::Rect size = canvasRect->rect();
        bgRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.width);
        bgRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.height);
    }

    if (const InputSystem_Menu* menu = MenuActions(_input.Get())) {
        // A popup keeps tab, back and pause from the menu, so a press meant for the popup cannot
        // also close the menu behind it. The tutorial's confirm below is outside this check.
        if (!HUD::currentPopup()) {
            if (menu->tabLeft.onDown())
                SwitchPage(-1);
            else if (menu->tabRight.onDown())
                SwitchPage(1);
            if (menu->back.onDown()) {
                PlayIfSet(_backFmodEvent);
                const GameMenuPage* page = currentPage();
                // The page is asked before its own UpdatePage runs this frame, so the answer rests
                // on its state from the last update. If it claims the button, the menu stays open
                // and the page sees the same press in UpdatePage below.
                if (!page || !page->UsingBackButton()) {
                    Resume();
                    return;
                }
            }
            // Pause closes the menu even when the page claims the back button.
            if (menu->pause.onDown()) {
                Resume();
                return;
            }
        }
        if (engine::GameObject* tutorial = _tutorialRoot.Get();
            tutorial && tutorial->activeSelf() && menu->confirm.onDown())
            tutorial->SetActive(false);
    }

    const int pageCount = static_cast<int>(_gameMenuPages.size());
    if (pageCount == 0) return;  // nothing to page through
    // Brings the index into range before it is used below. With a single page, the start index 1
    // becomes 0.
    _currentPageIndex = Corvo::Common::Utility::ExtraMath::Modulus(_currentPageIndex, pageCount);
    for (int i = 0; i < pageCount; ++i) {
        const bool current = i == _currentPageIndex;
        if (GameMenuPage* page = At(_gameMenuPages, i)) {
            // The offset is counted from the current page: with page 2 current, page 0 stands at
            // -2 and page 3 at 1. All pages are aligned, but only the current one gets UpdatePage
            // and so reacts to buttons.
            page->SetAlignmentIndex(i - _currentPageIndex);
            page->AlignPage(false);
            if (current) page->UpdatePage();
        }
        if (engine::Label* header = At(_headerTexts, i))
            header->SetColor(current ? _highlightedTextColor : _normalTextColor);
    }
    engine::RectTransform* marker = _headerSelectionTransform.Get();
    // Copying anchors and position puts the marker on the header only because both have the same
    // parent.
    if (const engine::RectTransform* header = At(_headerTransforms, _currentPageIndex); marker && header) {
        marker->SetAnchorMin(header->anchorMin());
        marker->SetAnchorMax(header->anchorMax());
        marker->SetAnchoredPosition(header->anchoredPosition());
    }
}

void GameMenu::SwitchPage(int direction) {
    PlayIfSet(_tabFmodEvent);
    const int pageCount = static_cast<int>(_gameMenuPages.size());
    if (pageCount == 0) return;
    if (GameMenuPage* leaving = currentPage()) leaving->Close();
    // The leaving page is closed before the index moves and the entering one opened after it,
    // since currentPage() reads the index. Wrapping makes a step right from the last of four
    // pages, 3 + 1, land on page 0.
    _currentPageIndex = Corvo::Common::Utility::ExtraMath::Modulus(_currentPageIndex + direction, pageCount);
    if (GameMenuPage* entering = currentPage()) entering->Open();
}

GameMenuPage* GameMenu::currentPage() const {
    return At(_gameMenuPages, _currentPageIndex);
}

// For a canvas 1920 wide, x = -1 gives -2880, which leaves half a canvas of space between
// neighbouring pages. Without a canvas the result is zero.
engine::Vector2 GameMenu::GetCanvasPositionFromNormalized(const engine::Vector2& point) const {
    const engine::RectTransform* canvasRect = _canvasTransform.Get();
    const engine::RectTransform::Rect size = canvasRect ? canvasRect->rect() : engine::RectTransform::Rect{};
    return {point.x * size.width * 1.5f, point.y * size.height};
}

void GameMenu::SetHudActive(bool active) {
    for (const HUD::PlayerHUD& entry : HUD::playerHUDs())
        if (HUD* hud = entry.hud.Get()) hud->SetActive(active, true);
}

void GameMenu::Resume() {
    // Back pressed again during the fade, or the resume event on top of it, must not close twice.
    if (_closing) return;
    // Set before the event is raised, so a listener that calls Resume again returns at once.
    _closing = true;
    closeEvent_.Invoke();
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(CloseRoutine());
}

void GameMenu::ResumeReceived(const GameEventInfo&) {
    Resume();
}

void GameMenu::QuitMissionEvent(const GameEventInfo&) {
    Resume();
}

// Does no fade and no unloading; it only releases the pause and the flag. OnDestroy uses it too,
// so a menu that is destroyed without Resume does not leave the game marked as paused.
void GameMenu::QuitReceived() {
    GlobalReferences::FirePresetIfSet(&GlobalReferences::unpauseGameTrigger);
    state->_open = false;
}

void GameMenu::OnDestroy() {
    QuitReceived();
}

// Static because the scene it unloads contains the menu itself: after the transition no member
// could be used, so it works with static calls and its own locals alone.
engine::Routine GameMenu::CloseRoutine() {
    using Corvo::Common::Utility::SceneTransition;
    // A separate freeze, held by this routine until closer.Destroy(), keeps game time stopped
    // during the unloading, whatever happens to the pause itself in between.
    GameTimeFreeze closer("GameMenuCloser");
    GameTime::AddTimeFreeze(closer);
    GlobalReferences::FirePresetIfSet(&GlobalReferences::fadeToBlackFastTrigger);
    co_await engine::WaitRealSeconds{kFadeSeconds};

    Corvo::Common::Utility::SceneTransitionRequest request;
    request.unloadScenes = {"GameMenu"};
    SceneTransition::Transition(std::move(request));
    co_await engine::NextFrame{};
    co_await engine::WaitWhile{&SceneTransition::transitioning};
    co_await engine::NextFrame{};
    // Comes after the transition, because assets of the menu's scene count as unused only once
    // that scene is gone.
    Memory::BeginUnloadUnusedAssets();
    co_await engine::NextFrame{};

    // The HUDs return while the screen is still black, so they appear with the game as it fades
    // in.
    SetHudActive(true);
    closer.Destroy();
    GlobalReferences::FirePresetIfSet(&GlobalReferences::fadeFromBlackFastTrigger);
    GlobalReferences::FirePresetIfSet(&GlobalReferences::unpauseGameTrigger);
    state->_open = false;
}
