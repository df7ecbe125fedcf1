#pragma once

#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_emitter.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "foundation/events/secure_event.h"
#include "foundation/flow/game_time_freeze.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "player/actor/actor.h"
#include "player/input/actor_input.h"
#include "ui/hud/i_suspendable.h"

// A modal one-button message on a popup template's root, spawned into a player's HUD by the popup
// controller. While it is up it holds a game-time freeze tagged "Popup", hides the lead player's HUD
// and blocks the player's character input; after a short delay the menu confirm button confirms it,
// it plays out and destroys itself. Every timer runs in real time, since game time is frozen.
//
// Life: Initialize (freeze, "Appear", buttons dimmed) -> input accepted once the delay is over ->
// SelectOK ("Disappear", exit triggers) -> destroyed after the destroy timer (freeze released, HUD
// shown again).
class HUD_Popup : public engine::Component, public ISuspendable {
public:
    static constexpr float kDimmedButtonAlpha = 0.333f;
    static constexpr int kBlockedFrames = 5;  // the character input stays blocked this long, every frame

    // ---- Virtual operations, in slot order --------------------------------------------------------
    void Suspend() override;  // input refused, when the popup may be suspended
    void Resume() override;   // input accepted again, when it may be suspended
    // Shows the popup for `actor`: the freeze, the "Appear" trigger, the open sound, the dimmed buttons.
    virtual void Initialize(Actor* actor);
    // (the destruction hook and the per-frame update sit here, as engine calls)
    virtual bool CanMakeSelection() const;  // input accepted, the delay over, nothing chosen yet
    // Confirms: blocks the character input, "Disappear", runs the exit triggers. Callers check
    // CanMakeSelection first; a popup host may dismiss a popup with it directly.
    virtual void SelectOK();

    // ---- Commands ---------------------------------------------------------------------------------
    // Stores whether Suspend may block input, then the virtual Initialize (the platform popups).
    void Initialize(Actor* actor, bool canSuspend);
    void SetButtonsActive(bool active);  // every button at full alpha, or dimmed

    // ---- Queries ----------------------------------------------------------------------------------
    Actor* parentActor() const { return _parentActor.Get(); }
    Corvo::Common::Utility::SecureEvent<>& initializedEvent() { return _initializedEvent; }
    bool selectionMade() const { return _selectionMade; }
    bool canInteract() const { return _canInteract; }
    float delayTimer() const { return _delayTimer; }  // real seconds left before input counts

    // ---- Authoring (on the template) --------------------------------------------------------------
    struct Layout {
        engine::Animator* animator = nullptr;
        engine::AudioEmitter* openSound = nullptr;    // may be none
        engine::AudioEmitter* closedSound = nullptr;  // may be none
        Corvo::Common::GameEvents::GameEventTriggerList eventsOnExit;
        std::vector<engine::CanvasGroup*> buttons;  // none entries are skipped
        float delayTimer = 0.25f;                   // real seconds
        float destroyTimer = 0.5f;                  // real seconds from confirmation to destruction
    };
    void SetLayout(const Layout& layout);

protected:
    void Update() override;
    void OnDestroy() override;  // the close sound, the freeze released, the lead player's HUD shown

    // Popups hide the lead player's HUD only while there is a player whose HUD is registered.
    static bool _allowReset();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::AudioEmitter> _openFmodEvent;
    engine::Ref<engine::AudioEmitter> _closedFmodEvent;
    Corvo::Common::GameEvents::GameEventTriggerList _eventsOnExit;
    std::vector<engine::Ref<engine::CanvasGroup>> _buttons;
    float _delayTimer = 0.25f;    // real seconds of input delay left
    bool _selectionMade = false;  // confirmed
    float _destroyTimer = 0.5f;   // real seconds from confirmation to destruction left
    bool _canInteract = true;     // false while suspended
    bool _canSuspend = true;      // whether Suspend may refuse input
    engine::Ref<Actor_Input> _input;
    std::unique_ptr<GameTimeFreeze> _timeFreeze;  // the "Popup" freeze
    engine::Ref<Actor> _parentActor;
    Corvo::Common::Utility::SecureEvent<> _initializedEvent;
};
