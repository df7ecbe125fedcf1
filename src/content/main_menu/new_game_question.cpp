/*
 * Builds the yes/no popup that asks before a saved game is replaced. Two game events are created
 * first, then a prefab whose builder captures both and gives them to the popup's layout as the
 * outcomes of yes and no; the trigger made from that prefab goes into the global references. The
 * main menu scene finds the same events by name and hangs its receivers on them, so the answer
 * reaches it without a direct link to the popup.
 */
#include "content/main_menu/new_game_question.h"

#include "content/platform_popups/platform_popups.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/utility/global_references.h"
#include "ui/hud/hud_choice_popup.h"

namespace veyran::content {

namespace {

constexpr const char* kQuestion = "Start a new game? The saved game will be replaced.";

class NewGameQuestionReport : public engine::Component {
    void Start() override { engine::Log::Message("Main menu: \"{}\" (confirm: yes, back: no)", kQuestion); }
};

}  // namespace

void LoadNewGameQuestion(GlobalReferences& references) {
    using Corvo::Common::GameEvents::GameEventData;
    // Both events have to exist before the main menu scene is built, because it looks them up by
    // these names and does not create them.
    auto* confirmed = engine::Assets::Create<GameEventData>(kNewGameConfirmed);
    auto* declined = engine::Assets::Create<GameEventData>(kNewGameDeclined);
    auto* question = engine::Assets::Create<engine::Prefab>(
        "MainMenu/NewGameQuestion", [confirmed, declined](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>();
            HUD_ChoicePopup::Layout layout;
            engine::GameObject* text = engine::GameObject::Create("Question");
            text->transform().SetParent(&root.transform(), false);
            text->AddComponent<engine::Label>()->SetText(kQuestion);
            // Yes is pushed first, so it is entry 0 of the layout's buttons and No is entry 1.
            for (const char* name : {"Yes", "No"}) {
                engine::GameObject* button = engine::GameObject::Create(name);
                button->transform().SetParent(&root.transform(), false);
                button->AddComponent<engine::Label>()->SetText(name);
                layout.buttons.push_back(button->AddComponent<engine::CanvasGroup>());
            }
            layout.eventsOnYes.emplace_back(confirmed);
            layout.eventsOnNo.emplace_back(declined);
            root.AddComponent<HUD_ChoicePopup>()->SetLayout(layout);
            root.AddComponent<NewGameQuestionReport>();
        });
    references.newGameStartedTrigger = PlatformPopupTrigger(question);
}

}  // namespace veyran::content
