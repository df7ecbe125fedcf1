#pragma once

#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "foundation/events/secure_event.h"
#include "foundation/flow/game_time_freeze.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "player/actor/actor.h"
#include "player/input/actor_input.h"
#include "ui/hud/i_suspendable.h"

// A modal yes/no question on a template's root, spawned by the popup controller. Like the one-button
// popup it holds a "Popup" freeze and blocks the character input while up, but it leaves the HUD
// shown: after its delay, menu confirm answers yes and menu back answers no; the buttons fade in over
// a third of a second. Every timer runs in real time.
class HUD_ChoicePopup : public engine::Component, public ISuspendable {
public:
    static constexpr float kFadeSeconds = 0.333f;  // a full button fade, real time
    static constexpr int kBlockedFrames = 5;

    // ---- Operations -------------------------------------------------------------------------------
    // Shows it for `actor`; with the second-player option in two-player play, the second player answers.
    void Initialize(Actor* actor);
    bool CanMakeSelection() const;  // input accepted, the delay over, nothing chosen yet
    // Answers (ignored unless CanMakeSelection): blocks the character input, "Disappear", runs the
    // yes or the no triggers.
    void Selected(bool selectedYes);
    void Suspend() override { _canInteract = false; }
    void Resume() override { _canInteract = true; }

    // ---- Queries ----------------------------------------------------------------------------------
    Actor* parentActor() const { return _parentActor.Get(); }
    Actor_Input* input() const { return _input.Get(); }  // whose buttons answer
    Corvo::Common::Utility::SecureEvent<>& initializedEvent() { return _initializedEvent; }
    bool selectionMade() const { return _selectionMade; }

    // ---- Authoring (on the template) --------------------------------------------------------------
    struct Layout {
        engine::Animator* animator = nullptr;  // may be none
        bool usePlayer2Input = false;
        Corvo::Common::GameEvents::GameEventTriggerList eventsOnYes, eventsOnNo;
        std::vector<engine::CanvasGroup*> buttons;  // none entries are skipped
        float delayTimer = 0.3f;                    // real seconds
        float destroyTimer = 0.5f;                  // real seconds
    };
    void SetLayout(const Layout& layout);

private:
    void Update() override;
    void OnDestroy() override;  // the freeze released

    engine::Ref<engine::Animator> _animator;
    bool _usePlayer2Input = false;
    Corvo::Common::GameEvents::GameEventTriggerList _eventsOnYes;
    Corvo::Common::GameEvents::GameEventTriggerList _eventsOnNo;
    std::vector<engine::Ref<engine::CanvasGroup>> _buttons;
    float _delayTimer = 0.3f;  // real seconds of input delay left
    bool _canInteract = true;  // false while suspended
    bool _selectionMade = false;
    engine::Ref<Actor_Input> _input;
    std::unique_ptr<GameTimeFreeze> _timeFreeze;  // the "Popup" freeze
    float _destroyTimer = 0.5f;                   // real seconds from the answer to destruction left
    engine::Ref<Actor> _parentActor;
    Corvo::Common::Utility::SecureEvent<> _initializedEvent;
};
