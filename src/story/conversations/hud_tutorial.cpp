/*
 * Drives the tutorial window from the events of the actor's current conversation. The HUD hands
 * over the widgets first, then the widget hears the actor's conversations and, for a tutorial, the
 * prompts inside it. A prompt's start fills and opens the window, its presses bounce icons, and
 * its end or cancel clears the active flag and sets the closing timer. The handlers for end and
 * cancel never hide the window themselves: the per-frame update does, once the flag is off and the
 * timer has run out.
 */
#include "story/conversations/hud_tutorial.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "foundation/localisation/lingva.h"
#include "foundation/localisation/lingva_auto_assigner.h"
#include "foundation/utility/animation_curves.h"
#include "foundation/utility/ui_animations.h"
#include "player/actor/actor.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation.h"

using Corvo::Lingva::Lingva;
using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;

void HUD_Tutorial::SetLayout(const Layout& layout) {
    _window = layout.window;
    _headerText = layout.headerText;
    _bodyText = layout.bodyText;
    _buttonsRoot = layout.buttonsRoot;
    _buttonPrompts.assign(layout.buttonPrompts.begin(), layout.buttonPrompts.end());
    _buttonStrings = layout.buttonStrings;
    _goodJobData = layout.goodJobData;
}

void HUD_Tutorial::Start() {
    SetWindowShown(false);
    if (engine::RichTextLabel* body = _bodyText.Get()) {
        // The authored font is remembered before any text is assigned, because AssignFont works
        // from this pair each time a prompt starts or the language changes.
        _baseFont = body->font();
        _baseMaterial = body->fontSharedMaterial();
        const ApplicationConfigData* config = ApplicationConfigData::instance();
        const Corvo::Common::Input::InputDeviceData* device =
            config ? config->GetCurrentInputDevice(true) : nullptr;
        if (device) body->SetSpriteAsset(device->tmpSpriteAsset());
    }
    Lingva::languageUpdatedEvent().AddListener(this, &HUD_Tutorial::UpdateText);
}

void HUD_Tutorial::AssignActorBehaviours() {
    Actor* actor = currentActor();
    Actor_Conversation* conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
    // The old conversation must be unsubscribed before the reference is overwritten, or it could
    // no longer be reached. An actor that is gone, or has no conversation behaviour, leaves
    // nothing listened to.
    if (Actor_Conversation* old = _actorConversation.Get(); old && old != conversation)
        old->startConversationEvent().RemoveListener(this, &HUD_Tutorial::ConversationStarted);
    _actorConversation = conversation;
    if (conversation)
        conversation->startConversationEvent().AddListener(this, &HUD_Tutorial::ConversationStarted);
}

void HUD_Tutorial::UpdateText() {
    const LingvaData* body = _bodyLingva.Get();
    engine::RichTextLabel* label = _bodyText.Get();
    // No body is held before the first prompt or after an end or a cancel, so a language change
    // then leaves the label alone.
    if (!body || !label) return;
    label->SetText(body->GetLine());
    LingvaAutoAssigner::AssignFont(label, _baseFont, _baseMaterial);
}

void HUD_Tutorial::ConversationStarted(Conversation* conversation) {
    _currentConversation = conversation;
    // A null conversation is treated like one of another type and takes down a prompt still
    // showing.
    if (!conversation || conversation->conversationType() != Conversation::ConversationType::Tutorial) {
        CancelEvent();
        return;
    }
    for (ConversationAction* node : conversation->actions()) {
        // The actions are of mixed kinds; the cast yields null for those that are not tutorial
        // prompts.
        auto* prompt = dynamic_cast<ConAct_TutorialPrompt*>(node);
        if (!prompt) continue;
        prompt->startEvent().AddListener(this, &HUD_Tutorial::StartEvent);
        prompt->pressEvent().AddListener(this, &HUD_Tutorial::PressEvent);
        prompt->endEvent().AddListener(this, &HUD_Tutorial::EndEvent);
        prompt->cancelEvent().AddListener(this, &HUD_Tutorial::CancelEvent);
    }
}

void HUD_Tutorial::StartEvent(LingvaData* /*header*/, LingvaData* body,
                              const std::vector<ButtonPress>& buttons) {
    engine::RichTextLabel* label = _bodyText.Get();
    LingvaAutoAssigner::AssignFont(label, _baseFont, _baseMaterial);
    _bodyLingva = body;
    if (label) label->SetText(LingvaData::ToText(body));
    // The row is shown before the sprites are set, because SetSprites hides it again when the
    // prompt has no buttons.
    SetButtonsShown(true);
    // Stops the closing countdown in Update, so a prompt that starts while the good-job text is
    // still up keeps the window open.
    _windowActive = true;
    SetWindowShown(true);
    SetSprites(buttons);
}

void HUD_Tutorial::SetSprites(const std::vector<ButtonPress>& buttons) {
    // Only the first entry is tested: a None there hides the whole row, whatever follows it.
    if (buttons.empty() || buttons.front() == ButtonPress::None) {
        SetButtonsShown(false);
        return;
    }
    const std::vector<std::string> strings = GetSpriteStrings(buttons);
    for (size_t i = 0; i < _buttonPrompts.size(); ++i) {
        InputIconAssigner* slot = _buttonPrompts[i].Get();
        if (!slot) continue;
        // With three slots and two buttons, slots 0 and 1 are switched on and given icons, and
        // slot 2 is switched off. Buttons beyond the last slot get no icon.
        const bool used = i < strings.size();
        if (slot->gameObject().activeSelf() != used) slot->gameObject().SetActive(used);
        if (used) slot->OverrideIconId(strings[i]);
    }
}

std::vector<std::string> HUD_Tutorial::GetSpriteStrings(const std::vector<ButtonPress>& buttons) const {
    std::vector<std::string> strings;
    strings.reserve(buttons.size());
    // A button missing from the table still adds an empty string, so the later icons keep their
    // places.
    for (const ButtonPress button : buttons) strings.push_back(GetButtonStringID(button));
    // Arabic reads from the right, so the first button to press sits in the last slot.
    if (Lingva::currentLanguage() == LingvaLanguage::Arabic) std::reverse(strings.begin(), strings.end());
    return strings;
}

std::string HUD_Tutorial::GetButtonStringID(ButtonPress button) const {
    for (const ButtonStringID& entry : _buttonStrings)
        if (entry.button == button) return entry.id;
    return {};
}

void HUD_Tutorial::PressEvent(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _buttonPrompts.size()) return;
    const InputIconAssigner* slot = _buttonPrompts[static_cast<size_t>(index)].Get();
    engine::Image* image = slot ? slot->image() : nullptr;
    const auto* curves = Corvo::Common::Utility::AnimationCurves::instance();  // logs when missing
    if (!image || !curves) return;
    // Runs from normal size to 1.75 times along the ping-pong curve; at 6 passes a second, one
    // bounce takes about 0.17 seconds.
    StartRoutine(Corvo::Common::Utility::UIAnimations::Scale(
        &image->gameObject(), curves->pingPong, engine::Vector3(1), engine::Vector3(kPressBounceScale),
        kPressBounceSpeed, false, {}));
}

void HUD_Tutorial::EndEvent() {
    if (engine::RichTextLabel* label = _bodyText.Get())
        label->SetText(LingvaData::ToText(_goodJobData.Get()));
    _bodyLingva = nullptr;  // the end text is shown now: a language change must not bring the body back
    _windowActive = false;
    SetButtonsShown(false);
    _closeTimer = kCloseAfterCompletion;
}

void HUD_Tutorial::CancelEvent() {
    _bodyLingva = nullptr;
    _windowActive = false;
    SetButtonsShown(false);
    // A timer of zero makes the next Update hide the window, with no good-job text.
    _closeTimer = 0;
}

void HUD_Tutorial::Update() {
    HUD_Element::Update();
    if (_windowActive) return;
    if (engine::TimeExceeds(_closeTimer, 0)) _closeTimer -= engine::Time::deltaTime();
    // Tested again after the subtraction, so the window goes in the same frame the timer runs out.
    // Once hidden, the repeated call does nothing, as SetWindowShown acts only on a change.
    if (!engine::TimeExceeds(_closeTimer, 0)) SetWindowShown(false);
}

void HUD_Tutorial::SetWindowShown(bool shown) {
    if (engine::GameObject* window = _window.Get(); window && window->activeSelf() != shown)
        window->SetActive(shown);
}

void HUD_Tutorial::SetButtonsShown(bool shown) {
    if (engine::GameObject* row = _buttonsRoot.Get(); row && row->activeSelf() != shown)
        row->SetActive(shown);
}
