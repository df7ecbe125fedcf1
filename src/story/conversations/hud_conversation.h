#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/font_material.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "story/conversations/conversation.h"
#include "ui/hud/hud_element.h"

class Actor_Conversation;
class CharacterData;
class ConAct_Choice;

// The HUD's dialogue box: the spoken lines of its actor's conversations, either in the dialogue box
// (name plate, typewriter, next button) for mission dialogue or in the subtitle box for quips and
// cutscenes, and the answers of a choice, the current one highlighted. A box stays up for 5 frames
// after its line ends, so consecutive lines do not flicker. Grunts and tutorials show no lines.
class HUD_Conversation : public HUD_Element {
public:
    static constexpr int32_t kFramesWhileShowing = 2;
    static constexpr int32_t kFramesAfterLine = 5;  // frames a box stays up once its line ended
    static inline const engine::Color kChoiceHighlight{1, 0.92156863f, 0.015686275f, 1};  // 255, 235, 4
    static inline const engine::Color kChoiceNormal{0, 0, 0, 1};

    // ---- Called by the HUD ------------------------------------------------------------------------
    void AssignActorBehaviours() override;  // listens to the actor's conversations

    // ---- Handlers ---------------------------------------------------------------------------------
    void ConversationStarted(Conversation* conversation);  // subscribes to its lines and choices
    void SpeakStartReceived(CharacterData* character, const std::string& text,
                            Conversation::ConversationType type);
    void SpeakEndReceived();

    // ---- Queries ----------------------------------------------------------------------------------
    bool speakWindowActive() const { return _speakWindowActive; }
    int32_t speakWindowActiveFrames() const { return _speakWindowActiveFrames; }
    Conversation* currentConversation() const { return _currentConversation.Get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    struct Layout {
        engine::GameObject* speakObject = nullptr;    // the dialogue box
        engine::GameObject* speakerObject = nullptr;  // the name plate
        engine::RichTextLabel* nameText = nullptr;
        engine::RichTextLabel* speakText = nullptr;
        engine::GameObject* cutsceneSpeakObject = nullptr;  // the subtitle box
        engine::RichTextLabel* cutsceneSpeakText = nullptr;
        // One answer slot per entry, in order; slot i takes entry i of all three.
        std::vector<engine::GameObject*> choiceObjects;
        std::vector<engine::RichTextLabel*> choiceTexts;
        std::vector<engine::Image*> choiceImages;
        engine::GameObject* nextButton = nullptr;
        engine::AudioEmitter* conversationStartSound = nullptr;  // any may be none
        engine::AudioEmitter* speakEndSound = nullptr;
    };
    void SetLayout(const Layout& layout);  // before the widget starts

protected:
    void Start() override;   // remembers the fonts, hides every box, takes the device's icon sheet
    void Update() override;  // the base rule, then the current node's reveal and the boxes' timing

private:
    void ShowChoice(const ConAct_Choice& choice);  // answers past the last slot are left off
    void HideChoices();
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);

    engine::Ref<engine::GameObject> _speakObject;
    engine::Ref<engine::GameObject> _speakerObject;
    engine::Ref<engine::RichTextLabel> _nameText;
    engine::Ref<engine::RichTextLabel> _speakText;
    engine::Ref<engine::GameObject> _cutsceneSpeakObject;
    engine::Ref<engine::RichTextLabel> _cutsceneSpeakText;
    std::vector<engine::Ref<engine::GameObject>> _choiceObjects;
    std::vector<engine::Ref<engine::RichTextLabel>> _choiceTexts;
    std::vector<engine::Ref<engine::Image>> _choiceImages;
    engine::Ref<engine::GameObject> _nextButton;
    engine::Ref<engine::AudioEmitter> _conversationStartSound;
    engine::Ref<engine::AudioEmitter> _speakEndSound;
    engine::Ref<Actor_Conversation> _actorConversation;
    engine::Ref<Conversation> _currentConversation;
    bool _speakWindowActive = false;
    int32_t _speakWindowActiveFrames = 0;  // frames left before a closed line's box goes
    engine::Ref<engine::FontAsset> _baseFont_Name, _baseFont_Speak;  // authored, for language swaps
    engine::Ref<engine::FontMaterial> _baseMaterial_Name, _baseMaterial_Speak;
    engine::LogOnce _tooManyAnswers;  // per choice node
};
