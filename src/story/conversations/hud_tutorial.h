#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/font_material.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva_data.h"
#include "player/input/input_icon_assigner.h"
#include "story/conversations/con_act_tutorial_prompt.h"
#include "ui/hud/hud_element.h"

class Actor_Conversation;
class Conversation;

// Which icon stands for a button of a tutorial prompt.
struct ButtonStringID {
    ConAct_TutorialPrompt::ButtonPress button = ConAct_TutorialPrompt::ButtonPress::None;
    std::string id;  // an input action identifier such as "Character.Jump"
};

// The HUD's tutorial window: the body of the actor's current tutorial prompt and a row of the
// buttons to press, each icon bouncing as it is pressed. A completed prompt shows the "good job"
// text for 2 seconds before the window closes; a cancelled one, or a conversation of another type,
// closes it at once. The header is not shown.
class HUD_Tutorial : public HUD_Element {
public:
    using ButtonPress = ConAct_TutorialPrompt::ButtonPress;
    static constexpr float kCloseAfterCompletion = 2;  // game seconds
    static constexpr float kPressBounceScale = 1.75f;
    static constexpr float kPressBounceSpeed = 6;  // passes per game second

    // ---- Called by the HUD ------------------------------------------------------------------------
    void AssignActorBehaviours() override;  // listens to the actor's conversations

    // ---- Handlers ---------------------------------------------------------------------------------
    void ConversationStarted(Conversation* conversation);  // a tutorial: subscribes to its prompts
    void StartEvent(Corvo::Lingva::LingvaData* header, Corvo::Lingva::LingvaData* body,
                    const std::vector<ButtonPress>& buttons);
    void PressEvent(int index);  // bounces that icon slot
    void EndEvent();             // the good-job text, then closes after 2 s
    void CancelEvent();          // closes at once
    void UpdateText();           // the language changed: the body shown again in it

    // ---- Operations -------------------------------------------------------------------------------
    void SetSprites(const std::vector<ButtonPress>& buttons);  // fills the icon slots in order
    // The icon ids of the buttons, reversed when the text language is Arabic.
    std::vector<std::string> GetSpriteStrings(const std::vector<ButtonPress>& buttons) const;
    std::string GetButtonStringID(ButtonPress button) const;  // empty when the table lacks it

    // ---- Queries ----------------------------------------------------------------------------------
    bool windowActive() const { return _windowActive; }
    float closeTimer() const { return _closeTimer; }  // game seconds

    // ---- Authoring --------------------------------------------------------------------------------
    struct Layout {
        engine::GameObject* window = nullptr;  // what opens and closes
        engine::RichTextLabel* headerText = nullptr;
        engine::RichTextLabel* bodyText = nullptr;
        engine::GameObject* buttonsRoot = nullptr;  // the icon row
        std::vector<InputIconAssigner*> buttonPrompts;
        std::vector<ButtonStringID> buttonStrings;
        Corvo::Lingva::LingvaData* goodJobData = nullptr;
    };
    void SetLayout(const Layout& layout);  // before the widget starts

protected:
    void Start() override;   // hides the window, remembers the body font, hears language changes
    void Update() override;  // the base rule, then the closing timer

private:
    void SetWindowShown(bool shown);
    void SetButtonsShown(bool shown);

    engine::Ref<engine::GameObject> _window;
    engine::Ref<engine::RichTextLabel> _headerText;  // keeps its authored text
    engine::Ref<engine::RichTextLabel> _bodyText;
    engine::Ref<engine::GameObject> _buttonsRoot;
    std::vector<engine::Ref<InputIconAssigner>> _buttonPrompts;  // icon slots, in order
    std::vector<ButtonStringID> _buttonStrings;                  // the first entry of a button wins
    engine::Ref<Corvo::Lingva::LingvaData> _goodJobData;
    engine::Ref<Actor_Conversation> _actorConversation;
    engine::Ref<Conversation> _currentConversation;
    bool _windowActive = false;
    float _closeTimer = 0;  // game seconds left before a closed prompt's window goes
    engine::Ref<Corvo::Lingva::LingvaData> _bodyLingva;  // the body being shown
    engine::Ref<engine::FontAsset> _baseFont;            // the body's authored font and material
    engine::Ref<engine::FontMaterial> _baseMaterial;
};
