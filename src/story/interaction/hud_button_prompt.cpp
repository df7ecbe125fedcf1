/*
 * Each update takes the actor's current prompt and turns it into what two images and an animator
 * show. The prompt's world position is projected into canvas units, and the icon is either pulsed
 * there or held near the centre with an arrow. Listeners on the followed prompt pass presses to
 * the animator and drop the stored pointer when the prompt ends, so the next update does not reach
 * into a deleted prompt. Without a prompt, the icon keeps its last sprite and place.
 */
#include "story/interaction/hud_button_prompt.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extra_math.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_button_prompt.h"
#include "ui/hud/hud.h"

void HUD_ButtonPrompt::Initialize(HUD& parentHud) {
    HUD_Element::Initialize(parentHud);
    // Starting at the cap, far above kPresentWithin, keeps Present off until a first prompt
    // arrives.
    _timeWithoutPrompt = kPresenceCap;
}

void HUD_ButtonPrompt::AssignActorBehaviours() {
    Actor* actor = currentActor();
    _input = actor ? actor->GetBehaviour<Actor_Input>() : nullptr;
    _buttonPrompt = actor ? actor->GetBehaviour<Actor_ButtonPrompt>() : nullptr;
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
}

bool HUD_ButtonPrompt::CanDisplay() const {
    const Actor_Conversation* talk = _conversation.Get();
    return !(talk && talk->gameplayStopped());
}

void HUD_ButtonPrompt::Update() {
    HUD_Element::Update();
    const Actor_ButtonPrompt* prompts = _buttonPrompt.Get();
    ButtonPrompt* prompt = prompts ? prompts->currentButtonPrompt() : nullptr;
    Place(prompt);
    ShowIcon(prompt);
    // A gap shorter than 0.1 s still counts as present, so a handover between two prompts does not
    // blink. The cap bounds the sum: 9.99 plus 0.02 gives 10.
    _timeWithoutPrompt = prompt ? 0 : std::min(_timeWithoutPrompt + engine::Time::deltaTime(), kPresenceCap);
    // Done before Present is set, so the flag goes to the controller the new prompt selected.
    // PromptEnded clears the pointer, so a new prompt at a reused address still counts as
    // different.
    if (prompt != _lastButtonPrompt) Follow(prompt);
    if (engine::Animator* animator = _animator.Get())
        animator->SetBool("Present", _timeWithoutPrompt < kPresentWithin);
}

// ---- Position -------------------------------------------------------------------------------------

void HUD_ButtonPrompt::Place(const ButtonPrompt* prompt) {
    if (!prompt) {
        ShowImage(_arrowImage.Get(), false);
        return;
    }
    _mostRecentWorldPosition = prompt->position();
    const HUD* hud = parentHud();
    const engine::Camera* camera = hud ? hud->currentCamera() : nullptr;
    const engine::RectTransform* canvas = _canvasRectTransform.Get();
    if (!camera || !canvas) return;
    const engine::RectTransform::Rect size = canvas->rect();
    const engine::Vector3 viewport = camera->WorldToViewportPoint(_mostRecentWorldPosition);
    const bool behind = viewport.z < 0;
    // Viewport 0.5 is the centre, so the offset is measured from there: x 0.75 on a canvas 800
    // wide gives 200.
    engine::Vector2 offset((viewport.x - 0.5f) * size.width, (viewport.y - 0.5f) * size.height);
    if (prompt->stickToScreenEdge()) {
        PlaceOnScreenEdge(offset, behind);
        return;
    }
    ShowImage(_arrowImage.Get(), false);
    engine::Image* button = _buttonImage.Get();
    if (!button) return;
    // A point behind the camera projects mirrored, so the icon keeps its last position instead.
    if (!behind)
        if (auto* rect = button->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(offset);
    // The sine's -1 to 1 becomes a scale of 0.875 to 1.125; one full pulse takes about 0.79 s.
    const float pulse = Corvo::Common::Utility::ExtraMath::Map(std::sin(kPulseSpeed * engine::Time::time()),
                                                               -1, 1, kPulseLow, kPulseHigh);
    button->transform().SetLocalScale({pulse, pulse, pulse});
}

// Behind the camera the projection comes out mirrored through the screen centre, so the offset from
// the centre is turned round (not the raw viewport coordinates: those would send a point right
// behind the viewer to the lower left). A point straight behind has no direction of its own; its
// arrow points down.
void HUD_ButtonPrompt::PlaceOnScreenEdge(const engine::Vector2& projected, bool behind) {
    engine::Vector2 offset = behind ? -projected : projected;
    float length = glm::length(offset);
    // The epsilon test also prevents a division by zero length.
    engine::Vector2 direction = length > engine::math::kEpsilon ? offset / length : engine::Vector2(0, -1);
    const bool arrow = length > kEdgeRadius || behind;
    if (engine::Image* image = _arrowImage.Get()) {
        ShowImage(image, arrow);
        if (arrow) {
            // The arrow image points up when unrotated, hence the 90 degrees: straight up gives 90
            // - 90 = 0, right gives -90.
            const float angle = std::atan2(direction.y, direction.x) * engine::math::kRad2Deg - 90;
            image->transform().SetLocalRotation(engine::math::AngleAxis(angle, {0, 0, 1}));
        }
    }
    // An offset of 200 is pulled in to 175; one of 100 behind the camera stays at 100 but still
    // has its arrow.
    if (length > kEdgeRadius) offset = direction * kEdgeRadius;
    if (engine::Image* button = _buttonImage.Get()) {
        if (auto* rect = button->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(offset);
        // Clears a pulse scale left over from a prompt that was not stuck to the edge.
        button->transform().SetLocalScale({1, 1, 1});
    }
}

// ---- Icon and animation ---------------------------------------------------------------------------

void HUD_ButtonPrompt::ShowIcon(const ButtonPrompt* prompt) {
    engine::Image* button = _buttonImage.Get();
    const Actor_Input* input = _input.Get();
    if (!button || !prompt || prompt->buttonID().empty() || !input) return;
    const InputSystem_Character* character = input->inputSystem_Character();
    const auto* device = character ? character->deviceIndexPair().inputDeviceData.Get() : nullptr;
    if (device) button->SetSprite(device->GetDeviceButtonIcon(prompt->buttonID()));
}

void HUD_ButtonPrompt::Follow(ButtonPrompt* prompt) {
    // The old prompt must still be alive for its listeners to be removed; one that was destroyed
    // has already nulled this pointer through PromptEnded.
    if (ButtonPrompt* old = _lastButtonPrompt) {
        old->buttonPressedEvent().RemoveListener(this, &HUD_ButtonPrompt::PromptPressed);
        old->destroyEvent().RemoveListener(this, &HUD_ButtonPrompt::PromptEnded);
    }
    _lastButtonPrompt = prompt;
    if (!prompt) return;
    prompt->buttonPressedEvent().AddListener(this, &HUD_ButtonPrompt::PromptPressed);
    prompt->destroyEvent().AddListener(this, &HUD_ButtonPrompt::PromptEnded);
    if (engine::Animator* animator = _animator.Get())
        animator->SetRuntimeAnimatorController(prompt->spammer() ? _animationControllerSpam.Get()
                                                                 : _animationControllerNormal.Get());
}

void HUD_ButtonPrompt::PromptPressed() {
    const ButtonPrompt* prompt = _lastButtonPrompt;
    if (prompt && !prompt->spammer())
        if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Press");
}

void HUD_ButtonPrompt::PromptEnded(ButtonPrompt* prompt) {
    if (prompt == _lastButtonPrompt) _lastButtonPrompt = nullptr;
}

void HUD_ButtonPrompt::ShowImage(engine::Image* image, bool show) {
    if (image && image->gameObject().activeSelf() != show) image->gameObject().SetActive(show);
}
