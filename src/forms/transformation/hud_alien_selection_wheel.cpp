/*
 * Runs the form wheel around two pieces of state, _wheelOpen and _hoverIndex. The actor's
 * selectionWheelEvent opens and closes it; while it is open, Update turns the stick into a hovered
 * index, lets the buttons act on that index and then animates the elements. The same index
 * addresses the element list and the switch's form list, so both must be in the same order. The
 * wheel is left through CloseWheel or SelectAlienRoutine, and both report to the switch with
 * SelectionWheelClosed, the routine only after it has asked for the new form.
 */
#include "forms/transformation/hud_alien_selection_wheel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"

using Direction = Actor_Transformation::FavoriteDirection;

// ---- Authoring ------------------------------------------------------------------------------------

void HUD_AlienSelectionWheel::SetWheelElements(std::vector<WheelElement> elements) {
    // The elements' routines point into the list: none may outlive the list they were started on.
    StopAllRoutines();
    _wheelElements = std::move(elements);
}

void HUD_AlienSelectionWheel::SetRings(const Rings& rings, engine::Color selectedColor,
                                       engine::Color lockedColor) {
    _selectionRing = rings.selectionRing;
    _ringsInner = rings.ringsInner;
    _ringsOuter = rings.ringsOuter;
    _ringsGroup = rings.ringsGroup;
    _selectedColor = selectedColor;
    _lockedColor = lockedColor;
}

// ---- HUD calls ------------------------------------------------------------------------------------

void HUD_AlienSelectionWheel::AssignActorBehaviours() {
    const Actor* actor = currentActor();
    Actor_Transformation* transformation = actor ? actor->GetBehaviour<Actor_Transformation>() : nullptr;
    // The old switch has to be unsubscribed before _transformation is overwritten below, or the
    // previous actor's flag would go on opening this wheel.
    if (Actor_Transformation* old = _transformation.Get(); old && old != transformation)
        old->selectionWheelEvent().RemoveListener(this, &HUD_AlienSelectionWheel::SelectWheelEventReceived);
    _input = actor ? actor->GetBehaviour<Actor_Input>() : nullptr;
    _transformation = transformation;
    _player = actor ? actor->GetBehaviour<Actor_Player>() : nullptr;
    if (transformation)
        transformation->selectionWheelEvent().AddListener(this,
                                                          &HUD_AlienSelectionWheel::SelectWheelEventReceived);
}

void HUD_AlienSelectionWheel::Start() {
    CloseWheel();
}

// ---- Opening and closing --------------------------------------------------------------------------

void HUD_AlienSelectionWheel::SelectWheelEventReceived(bool open) {
    if (open)
        OpenWheel();
    else
        CloseWheel();
}

void HUD_AlienSelectionWheel::OpenWheel() {
    // A repeated open would otherwise restart the fade and lose the hovered element.
    if (_wheelOpen) return;
    _wheelOpen = true;
    _currentAngle = 0;
    // With nothing hovered, pressing select before the stick has pointed anywhere just closes the
    // wheel.
    _hoverIndex = -1;
    _fadeInTimer = 0;
    if (engine::CanvasGroup* rings = _ringsGroup.Get()) rings->SetAlpha(0);
    // ResetElement comes first because it hands the element its parent and starts the fade-in. The
    // lock state is read on every opening, so a form unlocked since the last one shows up.
    for (WheelElement& element : _wheelElements) {
        element.ResetElement(this);
        element.SetLockState();
    }
    _alienWheelOpenEvent.Invoke();
}

void HUD_AlienSelectionWheel::CloseWheel() {
    if (!_wheelOpen) return;
    // Cleared before the calls below, so that a close request arriving from within them ends at
    // the guard above.
    _wheelOpen = false;
    if (Actor_Input* input = _input.Get()) input->DisableCharacterInputForFrames(kInputBlockFrames);
    if (Actor_Transformation* transformation = _transformation.Get()) transformation->SelectionWheelClosed();
    // Ends the fade-ins and pulses still running on the wheel, including the Locked routine whose
    // callback may have led here.
    StopAllRoutines();
    _alienWheelCloseEvent.Invoke();
}

// ---- Choosing -------------------------------------------------------------------------------------

const WheelElement* HUD_AlienSelectionWheel::HoveredElement() const {
    if (_hoverIndex < 0 || _hoverIndex >= static_cast<int>(_wheelElements.size())) return nullptr;
    return &_wheelElements[static_cast<size_t>(_hoverIndex)];
}

AlienData* HUD_AlienSelectionWheel::HoveredForm() const {
    const Actor_Transformation* transformation = _transformation.Get();
    if (!transformation || _hoverIndex < 0) return nullptr;
    const auto& forms = transformation->aliens();
    // The elements are authored apart from the form list, so a hovered index can lie past its end:
    // index 5 with 5 forms is logged and yields no form.
    if (_hoverIndex >= static_cast<int>(forms.size())) {
        _badHover.For(_hoverIndex)
            .Error(
                "HUD_AlienSelectionWheel on \"{}\": element {} is hovered but the form list has {} forms; "
                "nothing "
                "is chosen. Author one element per form, in the form list's order.",
                gameObject().name(), _hoverIndex, forms.size());
        return nullptr;
    }
    return forms[static_cast<size_t>(_hoverIndex)].Get();
}

void HUD_AlienSelectionWheel::SelectAlien() {
    const Actor_Transformation* transformation = _transformation.Get();
    AlienData* form = HoveredForm();
    const WheelElement* element = HoveredElement();
    // Choosing the form already worn counts as a plain close, as does choosing with nothing
    // hovered.
    if (!form || !element || !transformation || form == transformation->currentAlien()) {
        CloseWheel();
        return;
    }
    if (element->enabled() && element->unlocked()) {
        StartRoutine(SelectAlienRoutine());
        return;
    }
    // HoveredElement returns a const pointer and the pulse needs a mutable element. The index is
    // in range, since element was not null. The wheel stays open until the pulse has finished and
    // calls back.
    WheelElement& pulsing = _wheelElements[static_cast<size_t>(_hoverIndex)];
    StartRoutine(pulsing.Locked([this] { CloseWheel(); }));
}

void HUD_AlienSelectionWheel::AssignFavorite(Direction direction) {
    Actor_Transformation* transformation = _transformation.Get();
    AlienData* form = HoveredForm();
    if (!transformation || !form) return;
    // Asks for the form's present state rather than the element's copy taken on opening. The wheel
    // stays open afterwards, so several slots can be filled in one visit.
    if (!Actor_Transformation::IsEnabled(form) || !Actor_Transformation::IsUnlocked(form)) return;
    transformation->AssignFavorite(form, direction);
}

engine::Routine HUD_AlienSelectionWheel::SelectAlienRoutine() {
    // Taken before the wait, because the next opening resets _hoverIndex.
    const engine::Ref<AlienData> form = HoveredForm();
    // CloseWheel cannot be used here: its StopAllRoutines would end this very routine, and it
    // would release the switch's flag before the delay. With _wheelOpen already false, a
    // CloseWheel call during the wait does nothing.
    _wheelOpen = false;
    if (Actor_Input* input = _input.Get()) input->DisableCharacterInputForFrames(kInputBlockFrames);
    if (engine::CanvasGroup* rings = _ringsGroup.Get()) rings->SetAlpha(0);
    for (WheelElement& element : _wheelElements) element.ResetElement(this);
    _alienWheelSelectedEvent.Invoke();

    // The wheel flag stays set meanwhile: he stands still and no other switch comes between.
    if (const Actor_Transformation* transformation = _transformation.Get();
        transformation && transformation->isJory())
        co_await engine::WaitRealSeconds{kHumanSelectDelay};

    // Looked up again, since the actor's switch may have changed or gone during the wait.
    Actor_Transformation* transformation = _transformation.Get();
    if (!transformation) co_return;
    if (_player && form) transformation->TransformActor(transformation->TemplateFor(form.Get()), true);
    // A switch that was refused (a form without this hero's template) clears nothing: the flag
    // would hold him still behind a hidden wheel.
    transformation->SelectionWheelClosed();
}

// ---- Per frame ------------------------------------------------------------------------------------

void HUD_AlienSelectionWheel::Update() {
    HUD_Element::Update();
    // Unscaled time keeps the fade at 0.25 real seconds even when game time is slowed or stopped.
    _fadeInTimer =
        engine::math::MoveTowards(_fadeInTimer, 1, kFadeInRate * engine::Time::unscaledDeltaTime());
    // The two rings close in on scale 1 from either side: at a timer of 0.5 the inner one is at
    // 0.875 and the outer one at 1.125.
    const float inner = 0.75f + 0.25f * _fadeInTimer;
    const float outer = 1.25f - 0.25f * _fadeInTimer;
    if (engine::RectTransform* rings = _ringsInner.Get())
        rings->transform().SetLocalScale({inner, inner, inner});
    if (engine::RectTransform* rings = _ringsOuter.Get())
        rings->transform().SetLocalScale({outer, outer, outer});
    if (engine::CanvasGroup* rings = _ringsGroup.Get()) rings->SetAlpha(engine::math::Clamp01(_fadeInTimer));

    const Actor_Transformation* transformation = _transformation.Get();
    // Both flags are needed: during SelectAlienRoutine's delay the switch's flag is still set
    // while _wheelOpen is false, and the stick and buttons must do nothing.
    if (!transformation || !transformation->selectionWheelOpen() || !_wheelOpen) return;
    if (_input) {
        // Pointing goes first, so a button pressed in this frame acts on the element the stick
        // points at now.
        Point();
        Buttons();
    }
    for (WheelElement& element : _wheelElements) element.UpdateElement();
}

void HUD_AlienSelectionWheel::Point() {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (!character) return;
    const engine::Vector2 axis = character->alienSelectionWheelAxis.axis();
    // A stick that is let go keeps the last hovered element, so the player need not hold it while
    // pressing a button.
    if (glm::length(axis) <= kAxisThreshold) return;
    // Passing x before y measures clockwise from straight up: right (1, 0) gives 90. Left (-1, 0)
    // gives -90, which the next line wraps to 270.
    float angle = std::atan2(axis.x, axis.y) * engine::math::kRad2Deg;
    angle -= 360 * std::floor(angle / 360);
    _currentAngle = std::clamp(angle, 0.0f, 360.0f);
    // The loop does not stop at a match, because SetHighlighted also clears the elements the stick
    // has left.
    for (size_t i = 0; i < _wheelElements.size(); ++i)
        if (_wheelElements[i].SetHighlighted(_currentAngle)) _hoverIndex = static_cast<int>(i);

    engine::Image* ring = _selectionRing.Get();
    if (!ring) return;
    // Positive z rotation turns counter-clockwise, hence the minus sign for a clockwise angle.
    ring->transform().SetLocalEulerAngles({0, 0, -_currentAngle});
    if (const WheelElement* hovered = HoveredElement())
        ring->SetColor(hovered->unlocked() && hovered->enabled() ? _selectedColor : _lockedColor);
}

void HUD_AlienSelectionWheel::Buttons() {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    const InputSystem_Menu* menu = MenuActions(_input.Get());
    if (character) {
        // One command is carried out per frame: select goes before the slots, and the slots before
        // the menu's back button.
        if (character->selectAlienOnWheel.onDown()) return SelectAlien();
        const std::pair<const Corvo::Common::Input::InputButton*, Direction> slots[] = {
            {&character->favoriteLeft, Direction::Left},
            {&character->favoriteRight, Direction::Right},
            {&character->favoriteUp, Direction::Up},
            {&character->favoriteDown, Direction::Down},
        };
        for (const auto& [button, direction] : slots)
            if (button->onDown()) return AssignFavorite(direction);
    }
    if (menu && menu->back.onDown()) CloseWheel();
}
