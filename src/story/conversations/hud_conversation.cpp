/*
 * Turns conversation events into text boxes on the screen. The actor's start event leads to
 * ConversationStarted, which subscribes to the speak and choice nodes. Their start events fill and
 * open a box, while Update polls the current node every frame for the typewriter reveal, the next
 * button and the answers. Ending a line only flips _speakWindowActive and sets a frame count;
 * Update later closes the box once that count has run out.
 */
#include "story/conversations/hud_conversation.h"

#include <algorithm>

#include "foundation/localisation/lingva_auto_assigner.h"
#include "foundation/localisation/lingva_data.h"
#include "player/actor/actor.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/character_data.h"
#include "story/conversations/con_act_choice.h"
#include "story/conversations/con_act_speak.h"

using Corvo::Lingva::LingvaData;
using Type = Conversation::ConversationType;

// Start reads the base fonts from these labels once, so a layout set after it would leave the base
// fonts empty or taken from the former labels.
void HUD_Conversation::SetLayout(const Layout& layout) {
    _speakObject = layout.speakObject;
    _speakerObject = layout.speakerObject;
    _nameText = layout.nameText;
    _speakText = layout.speakText;
    _cutsceneSpeakObject = layout.cutsceneSpeakObject;
    _cutsceneSpeakText = layout.cutsceneSpeakText;
    _choiceObjects.assign(layout.choiceObjects.begin(), layout.choiceObjects.end());
    _choiceTexts.assign(layout.choiceTexts.begin(), layout.choiceTexts.end());
    _choiceImages.assign(layout.choiceImages.begin(), layout.choiceImages.end());
    _nextButton = layout.nextButton;
    _conversationStartSound = layout.conversationStartSound;
    _speakEndSound = layout.speakEndSound;
}

void HUD_Conversation::Start() {
    if (const engine::RichTextLabel* name = _nameText.Get()) {
        _baseFont_Name = name->font();
        _baseMaterial_Name = name->fontSharedMaterial();
    }
    if (const engine::RichTextLabel* speak = _speakText.Get()) {
        _baseFont_Speak = speak->font();
        _baseMaterial_Speak = speak->fontSharedMaterial();
    }
    SetShown(_speakObject, false);
    SetShown(_speakerObject, false);
    SetShown(_cutsceneSpeakObject, false);
    for (const auto& slot : _choiceObjects) SetShown(slot, false);
    // Button icons may stand in a line's text; they are drawn from the lead player's device sheet.
    const ApplicationConfigData* config = ApplicationConfigData::instance();
    const Corvo::Common::Input::InputDeviceData* device =
        config ? config->GetCurrentInputDevice(true) : nullptr;
    if (engine::RichTextLabel* speak = _speakText.Get(); speak && device)
        speak->SetSpriteAsset(device->tmpSpriteAsset());
}

void HUD_Conversation::AssignActorBehaviours() {
    Actor* actor = currentActor();
    Actor_Conversation* conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
    // The former actor's event is let go when the behaviour changes or disappears; otherwise his
    // conversations would go on driving this box.
    if (Actor_Conversation* old = _actorConversation.Get(); old && old != conversation)
        old->startConversationEvent().RemoveListener(this, &HUD_Conversation::ConversationStarted);
    _actorConversation = conversation;
    if (conversation)
        conversation->startConversationEvent().AddListener(this, &HUD_Conversation::ConversationStarted);
}

void HUD_Conversation::ConversationStarted(Conversation* conversation) {
    // Stored before the type is checked, so Update follows the current node of every type. The
    // types filtered out below still play the start sound, but their lines are not subscribed to
    // and open no box. A null conversation leaves Update with no node, and it hides the answers.
    _currentConversation = conversation;
    if (engine::AudioEmitter* sound = _conversationStartSound.Get()) sound->Play();
    if (!conversation) return;
    const Type type = conversation->conversationType();
    if (type != Type::MissionQuip && type != Type::MissionDialogue && type != Type::Cutscene) return;
    for (ConversationAction* node : conversation->actions()) {
        if (auto* speak = dynamic_cast<ConAct_Speak*>(node)) {
            speak->speakStartEvent().AddListener(this, &HUD_Conversation::SpeakStartReceived);
            speak->speakEndEvent().AddListener(this, &HUD_Conversation::SpeakEndReceived);
        } else if (auto* choice = dynamic_cast<ConAct_Choice*>(node)) {
            choice->speakStartEvent().AddListener(this, &HUD_Conversation::SpeakStartReceived);
            choice->speakEndEvent().AddListener(this, &HUD_Conversation::SpeakEndReceived);
        }
    }
}

void HUD_Conversation::SpeakStartReceived(CharacterData* character, const std::string& text, Type type) {
    engine::RichTextLabel* name = _nameText.Get();
    engine::RichTextLabel* speak = _speakText.Get();
    // Passes on the font and material remembered in Start rather than the labels' present ones,
    // which an earlier language swap may have replaced.
    LingvaAutoAssigner::AssignFont(name, _baseFont_Name, _baseMaterial_Name);
    LingvaAutoAssigner::AssignFont(speak, _baseFont_Speak, _baseMaterial_Speak);

    SetShown(_speakerObject, character != nullptr);
    // A translated name wins over the plain one. Without a speaker the text is emptied as well as
    // the plate hidden, so no former name remains in the label.
    if (name) {
        if (!character)
            name->SetText({});
        else if (const LingvaData* lingva = character->characterNameLingva.Get())
            name->SetText(lingva->GetLine());
        else
            name->SetText(character->characterName);
    }

    const bool dialogue = type == Type::MissionDialogue;
    if (dialogue) {
        if (speak) {
            speak->SetText(text);
            LingvaData::EnableRtl(*speak);
            // The whole text is set at once but starts with no character visible; for a speak node
            // Update then raises the limit as the line is spoken.
            speak->SetMaxVisibleCharacters(0);
        }
    } else if (engine::RichTextLabel* subtitle = _cutsceneSpeakText.Get()) {
        subtitle->SetText(text);
        LingvaData::EnableRtl(*subtitle);
    }
    _speakWindowActiveFrames = kFramesWhileShowing;
    _speakWindowActive = true;
    // Both boxes are switched together, so a quip that follows a mission line within its hold time
    // does not leave the dialogue box standing beside the subtitles.
    SetShown(_speakObject, dialogue);
    SetShown(_cutsceneSpeakObject, !dialogue);
    SetShown(_nextButton, !dialogue);
}

void HUD_Conversation::SpeakEndReceived() {
    // Nothing is hidden here. If the next line starts before the count runs out, it sets the flag
    // again and the box stays up without a gap.
    _speakWindowActive = false;
    _speakWindowActiveFrames = kFramesAfterLine;
    if (engine::AudioEmitter* sound = _speakEndSound.Get()) sound->Play();
}

void HUD_Conversation::Update() {
    HUD_Element::Update();
    const Conversation* conversation = _currentConversation.Get();
    ConversationAction* node = conversation ? conversation->currentConversationAction() : nullptr;
    if (const auto* choice = dynamic_cast<const ConAct_Choice*>(node)) {
        ShowChoice(*choice);
    } else if (const auto* speak = dynamic_cast<const ConAct_Speak*>(node)) {
        if (engine::RichTextLabel* label = _speakText.Get()) {
            // The node supplies a ratio and the label its own character count: half of 45
            // characters gives 22.5, which rounds to the even 22.
            const float shown =
                speak->currentVisibleCharactersRatio() * static_cast<float>(label->characterCount());
            label->SetMaxVisibleCharacters(static_cast<int>(engine::math::RoundHalfToEven(shown)));
        }
        // Update only ever turns the button on; the start of the next mission dialogue line hides
        // it again.
        if (speak->nextButtonVisible()) SetShown(_nextButton, true);
        HideChoices();
    } else {
        HideChoices();
    }

    if (_speakWindowActive) {
        // While a line is open the count is refreshed each frame. After the end it starts at 5,
        // five updates bring it to 0, and the sixth hides both boxes.
        _speakWindowActiveFrames = kFramesWhileShowing;
    } else if (_speakWindowActiveFrames <= 0) {
        SetShown(_speakObject, false);
        SetShown(_cutsceneSpeakObject, false);
    } else {
        --_speakWindowActiveFrames;
    }
}

void HUD_Conversation::ShowChoice(const ConAct_Choice& choice) {
    const std::vector<std::string>& answers = choice.choiceList();
    // A slot needs its object, label and image, so the shortest list decides: with 4 objects, 4
    // labels and 3 images there are 3 slots, and a choice of 5 answers shows its first 3.
    const size_t slots = std::min({_choiceObjects.size(), _choiceTexts.size(), _choiceImages.size()});
    // An answer without a slot would have nowhere to show: the extra ones are left off the screen.
    if (answers.size() > slots)
        _tooManyAnswers.For(choice.gameObject().instanceId())
            .Error(
                "HUD_Conversation on \"{}\": the choice \"{}\" has {} answers but the dialogue box has {} "
                "answer slots; only the first {} are shown. Add slots to the HUD or split the choice.",
                gameObject().name(), choice.gameObject().name(), answers.size(), slots, slots);
    const size_t shown = std::min(answers.size(), slots);
    for (size_t i = 0; i < shown; ++i) {
        SetShown(_choiceObjects[i], true);
        if (engine::RichTextLabel* label = _choiceTexts[i].Get()) label->SetText(answers[i]);
        // Coloured anew every frame, so the highlight follows the selection. An index outside the
        // shown slots highlights none of them.
        if (engine::Image* image = _choiceImages[i].Get())
            image->SetColor(static_cast<int32_t>(i) == choice.currentChoiceIndex() ? kChoiceHighlight
                                                                                   : kChoiceNormal);
    }
}

void HUD_Conversation::HideChoices() {
    for (const auto& slot : _choiceObjects) SetShown(slot, false);
}

void HUD_Conversation::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    // Update calls this every frame for the same objects, so SetActive is reached only when the
    // state really changes. Empty references are skipped, which lets a layout leave parts out.
    if (engine::GameObject* target = object.Get(); target && target->activeSelf() != shown)
        target->SetActive(shown);
}
