#pragma once

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/hud_element.h"

class Actor_ButtonPrompt;
class Actor_Conversation;
class Actor_Input;
class ButtonPrompt;

// Shows the current prompt of the HUD's actor: the action's button icon over the prompt's world
// position, pulsing; a prompt stuck to the screen edge stays within a ring around the centre and
// shows an arrow toward its position while that lies outside the ring or behind the camera. The
// animator shows it present while a prompt exists and plays the press feedback.
class HUD_ButtonPrompt : public HUD_Element {
public:
    static constexpr float kEdgeRadius = 175;      // canvas units from the screen centre
    static constexpr float kPresenceCap = 10;      // seconds
    static constexpr float kPresentWithin = 0.1f;  // seconds without a prompt that still count
    static constexpr float kPulseSpeed = 8;        // radians per second of game time
    static constexpr float kPulseLow = 0.875f, kPulseHigh = 1.125f;

    // ---- Called by the HUD ------------------------------------------------------------------------
    void Initialize(HUD& parentHud) override;  // no prompt seen for a long time
    void AssignActorBehaviours() override;     // the actor's input, prompt group and conversation
    bool CanDisplay() const override;          // hidden while the actor's conversation stops gameplay

    // ---- Queries ----------------------------------------------------------------------------------
    float timeWithoutPrompt() const { return _timeWithoutPrompt; }  // seconds, capped

    // ---- Authoring --------------------------------------------------------------------------------
    void SetButtonImage(engine::Image* image) { _buttonImage = image; }
    void SetArrowImage(engine::Image* image) { _arrowImage = image; }
    void SetAnimator(engine::Animator* animator) { _animator = animator; }
    void SetAnimationControllers(engine::RuntimeAnimatorController* normal,
                                 engine::RuntimeAnimatorController* spam) {
        _animationControllerNormal = normal;
        _animationControllerSpam = spam;
    }
    void SetCanvasRectTransform(engine::RectTransform* canvas) { _canvasRectTransform = canvas; }

protected:
    void Update() override;

private:
    void Place(const ButtonPrompt* prompt);
    void PlaceOnScreenEdge(const engine::Vector2& offset, bool behind);
    void ShowIcon(const ButtonPrompt* prompt);
    void Follow(ButtonPrompt* prompt);  // switches the press feedback to a new current prompt
    void PromptPressed();
    void PromptEnded(ButtonPrompt* prompt);
    static void ShowImage(engine::Image* image, bool show);

    engine::Ref<engine::Image> _buttonImage;
    engine::Ref<engine::Image> _arrowImage;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::RuntimeAnimatorController> _animationControllerNormal;
    engine::Ref<engine::RuntimeAnimatorController> _animationControllerSpam;
    engine::Ref<engine::RectTransform> _canvasRectTransform;  // its size is the canvas in canvas units
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompt;
    engine::Ref<Actor_Conversation> _conversation;
    // The prompt shown last frame. A prompt is a plain record: this one is let go of when it ends,
    // before its memory can go.
    ButtonPrompt* _lastButtonPrompt = nullptr;
    float _timeWithoutPrompt = kPresenceCap;  // seconds
    engine::Vector3 _mostRecentWorldPosition{0, 0, 0};
};
