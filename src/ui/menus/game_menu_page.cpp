/*
 * Positions one menu page and plays its optional sounds. Initialize stores the menu and index that
 * later AlignPage calls read; the target is worked out anew on each call, so a changed index takes
 * effect at the next one.
 */
#include "ui/menus/game_menu_page.h"

#include <limits>

#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "ui/menus/game_menu.h"

namespace {
void PlayIfSet(const engine::Ref<engine::AudioEmitter>& emitter) {
    if (engine::AudioEmitter* sound = emitter.Get()) sound->Play();
}
}  // namespace

void GameMenuPage::Initialize(GameMenu* menu, int alignmentIndex) {
    if (engine::RectTransform* root = _pageParent.Get()) root->gameObject().SetActive(true);
    _parentGameMenu = menu;
    _alignmentIndex = alignmentIndex;
    // Has to come last: AlignPage returns without moving anything while the menu is unset.
    AlignPage(true);
}

void GameMenuPage::Browse() {
    PlayIfSet(_browseFmodEvent);
}

void GameMenuPage::Confirm() {
    PlayIfSet(_confirmFmodEvent);
}

void GameMenuPage::Tab() {
    PlayIfSet(_tabFmodEvent);
}

void GameMenuPage::AlignPage(bool snap) {
    engine::RectTransform* root = _pageParent.Get();
    const GameMenu* menu = _parentGameMenu.Get();
    if (!root || !menu) return;
    const engine::Vector2 target =
        menu->GetCanvasPositionFromNormalized({static_cast<float>(_alignmentIndex), 0});
    if (snap) {
        root->SetAnchoredPosition(target);
        return;
    }
    const engine::Vector2 now = root->anchoredPosition();
    // SmoothDamp updates the velocity in place, and _positionVelocity carries it into the next
    // call; starting from zero each frame would keep the slide from building up speed.
    engine::Vector3 velocity(_positionVelocity.x, _positionVelocity.y, 0);
    const engine::Vector3 moved =
        engine::math::SmoothDamp({now.x, now.y, 0}, {target.x, target.y, 0}, velocity, kSlideSmoothTime,
                                 std::numeric_limits<float>::infinity(), engine::Time::unscaledDeltaTime());
    _positionVelocity = {velocity.x, velocity.y};
    root->SetAnchoredPosition({moved.x, moved.y});
}
