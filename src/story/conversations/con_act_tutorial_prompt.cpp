/*
 * Raises the start event with the texts and buttons, then polls the control player's input once a
 * frame and moves an index through the press sequence. Without an ability the last press calls
 * Complete; with one, InitializeAbility subscribes to that ability's signal, which calls Complete
 * instead. Complete starts a second routine that pauses, raises the end event, runs the triggers
 * and stops the node; the polling loop itself has no exit. Initialize must come first, since it
 * fetches the input that the polling reads.
 */
#include "story/conversations/con_act_tutorial_prompt.h"

#include <glm/geometric.hpp>

#include "engine/core/timer.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "forms/abilities/actor_overload.h"
#include "forms/abilities/actor_super_speed.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/traversal/actor_grapple.h"
#include "player/traversal/actor_rail_grind.h"
#include "story/conversations/conversation.h"

// A missing conversation or control player leaves _input empty instead of failing.
void ConAct_TutorialPrompt::Initialize() {
    const Conversation* conversation = parentConversation();
    Actor* player = conversation ? conversation->controlPlayer() : nullptr;
    _input = player ? player->GetBehaviour<Actor_Input>() : nullptr;
}

engine::Routine ConAct_TutorialPrompt::ActionRoutine() {
    _startEvent.Invoke(_header.Get(), _body.Get(), _buttonPresses);
    while (true) {
        // Subscribes on the first pass, after the start event, so its listeners hear of the prompt
        // before the ability can complete it.
        if (_ability != Ability::None && !_AbilityInitialized) InitializeAbility();
        if (!_buttonPresses.empty()) {
            const size_t step = static_cast<size_t>(_index);
            // The expected button is tested before the cancel button, so a button listed in both
            // for this step counts as progress.
            if (step < _buttonPresses.size() && ButtonWasPressed(_buttonPresses[step])) {
                ButtonPressed();
            } else if (step < _cancelComboPresses.size() && ButtonWasPressed(_cancelComboPresses[step])) {
                // The timer is cleared with the index, so the old step's countdown does not run on
                // into step 0.
                _index = 0;
                _timer = 0;
            }
            // With timeouts {0, 0.5}, pressing step 0 loads 0.5; if step 1 is not pressed before
            // the frame times use that up, the index falls back to 0. A timer at 0 skips this
            // block, so a step without a limit waits on.
            if (engine::TimeExceeds(_timer, 0)) {
                _timer -= engine::Time::deltaTime();
                if (!engine::TimeExceeds(_timer, 0)) _index = 0;
            }
        }
        co_await engine::NextFrame{};
    }
}

void ConAct_TutorialPrompt::ButtonPressed() {
    // Raised before the index moves, so listeners get the step just pressed: three buttons report
    // 0, 1, 2.
    _pressEvent.Invoke(_index);
    // With an ability set, the last press neither advances nor completes; the index stays there
    // until the ability's signal arrives.
    if (static_cast<size_t>(_index) + 1 < _buttonPresses.size())
        ++_index;
    else if (_ability == Ability::None)
        Complete();
    // Read after the index has moved, so this is the limit of the step now awaited, not of the one
    // just pressed.
    if (static_cast<size_t>(_index) < _buttonTimeouts.size())
        _timer = _buttonTimeouts[static_cast<size_t>(_index)];
}

void ConAct_TutorialPrompt::Complete() {
    // Set before the pause, so a prompt destroyed during it does not raise cancelEvent.
    _complete = true;
    _index = 0;
    // A further signal during the pause must not start a second completion, which would run the
    // triggers twice.
    if (!engine::Routines::IsRunning(_completeRoutine)) _completeRoutine = StartRoutine(CompleteRoutine());
}

engine::Routine ConAct_TutorialPrompt::CompleteRoutine() {
    if (!_quickProgress) co_await engine::WaitSeconds{kCompletePause};
    _endEvent.Invoke();
    // The triggers run before StopAction, while this node has not yet been stopped.
    Corvo::Common::GameEvents::GameEventManager::Execute(_completeEventTriggers);
    _completeRoutine = {};
    StopAction();
}

bool ConAct_TutorialPrompt::ButtonWasPressed(ButtonPress button) const {
    const InputSystem_Character* c = CharacterActions(_input.Get());
    if (!c) return false;
    switch (button) {
        case ButtonPress::None:
            return false;
        case ButtonPress::Move:
            // The sticks have no press edge, so holding one past the threshold counts in each
            // frame it is tested.
            return glm::length(c->moveAxis.axis()) > 0.1f;
        case ButtonPress::Look:
            // Stick and mouse are measured apart, the mouse with a threshold ten times smaller.
            return glm::length(c->joystickCameraAxis.axis()) > 0.1f ||
                   glm::length(c->mouseCameraAxis) > 0.01f;
        case ButtonPress::Jump:
            return c->jump.onDown();
        case ButtonPress::Dodge:
            return c->dodge.onDown();
        case ButtonPress::AttackLight:
            return c->attackLight.onDown();
        case ButtonPress::AttackHeavy:
            return c->attackHeavy.onDown();
        case ButtonPress::Ability1:
            return c->alienAbility1.onDown();
        case ButtonPress::Ability2:
            return c->alienAbility2.onDown();
        case ButtonPress::Pause:
            return c->pause.onDown();
        case ButtonPress::AlienFavorite:
            return c->favoriteDown.onDown() || c->favoriteLeft.onDown() || c->favoriteRight.onDown() ||
                   c->favoriteUp.onDown();
    }
    // Reached for a stored value outside the enum, which counts as not pressed.
    return false;
}

void ConAct_TutorialPrompt::InitializeAbility() {
    // Set before the lookup: a behaviour that is not found is not searched for again, and one that
    // is found gets a single listener.
    _AbilityInitialized = true;
    switch (_ability) {
        // Listens to the control player, unlike the other abilities, which take the front of the
        // player list.
        case Ability::AlienSelect: {
            const Conversation* conversation = parentConversation();
            Actor* player = conversation ? conversation->controlPlayer() : nullptr;
            if (Actor_Transformation* wheel =
                    player ? player->GetBehaviour<Actor_Transformation>() : nullptr) {
                _abilitySource = wheel;
                wheel->selectionWheelEvent().AddListener(this, &ConAct_TutorialPrompt::AbilityUsed);
            }
            return;
        }
        case Ability::Overload: {
            // On the first player, whoever controls the conversation; a form without the ability has
            // no behaviour to hear, and the prompt then waits for a stop of the conversation.
            const auto& players = Actor_Player::players();
            Actor* first = players.empty() ? nullptr : players.front().Get();
            if (Actor_Overload* overload = first ? first->GetBehaviour<Actor_Overload>() : nullptr) {
                _overloadSource = overload;
                overload->overloadOverloadEvent().AddListener(this, &ConAct_TutorialPrompt::OverloadUsed);
            }
            return;
        }
        case Ability::Grapple: {
            // Also the first player's: the grapple counts once its line has latched on.
            const auto& players = Actor_Player::players();
            Actor* first = players.empty() ? nullptr : players.front().Get();
            if (Actor_Grapple* grapple = first ? first->GetBehaviour<Actor_Grapple>() : nullptr) {
                _grappleSource = grapple;
                grapple->grappleLatchOnAndPullEvent().AddListener(this,
                                                                  &ConAct_TutorialPrompt::GrappleLatched);
            }
            return;
        }
        case Ability::None:
            return;
        case Ability::SuperSpeed: {
            // The first player's too: the lesson is learnt once he starts to charge.
            const auto& players = Actor_Player::players();
            Actor* first = players.empty() ? nullptr : players.front().Get();
            if (Actor_SuperSpeed* superSpeed = first ? first->GetBehaviour<Actor_SuperSpeed>() : nullptr) {
                _superSpeedSource = superSpeed;
                superSpeed->beginChargeEvent().AddListener(this, &ConAct_TutorialPrompt::SuperSpeedCharged);
            }
            return;
        }
        case Ability::Grind: {
            const auto& players = Actor_Player::players();
            Actor* first = players.empty() ? nullptr : players.front().Get();
            if (Actor_RailGrind* grind = first ? first->GetBehaviour<Actor_RailGrind>() : nullptr) {
                _grindSource = grind;
                grind->grindStartedEvent().AddListener(this, &ConAct_TutorialPrompt::GrindUsed);
            }
            return;
        }
    }
}

void ConAct_TutorialPrompt::OnDestroy() {
    ConversationAction::OnDestroy();
    // _complete tells a finished prompt from one cut short, so listeners get a cancel just for the
    // latter.
    if (!_complete) _cancelEvent.Invoke();
}

engine::Color ConAct_TutorialPrompt::GetNodeColor() const {
    // Byte values scaled to 0 to 1: 0x79 is 121, and 121 / 255 is about 0.47.
    return {0x79 / 255.0f, 0x69 / 255.0f, 0xBB / 255.0f, 1};
}
