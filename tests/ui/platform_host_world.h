#pragma once

#include <string>

#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "ui/hud/hud_choice_popup.h"
#include "ui/hud/hud_global_platform.h"
#include "ui/hud/hud_platform_popup_controller.h"
#include "ui/hud/hud_popup.h"
#include "ui/ui_world.h"

namespace ui_test {

// The persistent scene "Master" holding the platform popup host (its canvas, a popups parent and
// the platform popup controller) with an actor template that has an input, loaded as the game
// loads it; and popup templates whose exit (or yes and no) triggers send the game events `ok`,
// `yes` and `no`. Popups are asked for through `showPopup`, whose payload names the template.
class PlatformHostWorld : public UIWorld {
protected:
    PlatformHostWorld() {
        showPopup = Event("ShowPlatformPopup");
        ok = Event("PlatformPopupOK");
        yes = Event("PlatformChoiceYes");
        no = Event("PlatformChoiceNo");
        oks = Count(ok);
        yeses = Count(yes);
        nos = Count(no);
        actorPrefab = engine::Assets::Create<engine::Prefab>("PlatformActor", [](engine::GameObject& root) {
            auto* actor = root.AddComponent<Actor>();
            auto* input = root.AddComponent<Actor_Input>();
            input->SetInputSystems(root.AddComponent<InputSystem_Character>(),
                                   root.AddComponent<InputSystem_Menu>());
            actor->SetActorBehaviours({input});
        });
        message = engine::Assets::Create<engine::Prefab>("PlatformMessage", [this](engine::GameObject& root) {
            HUD_Popup::Layout layout;
            layout.eventsOnExit = {GameEventTrigger(ok)};
            root.AddComponent<HUD_Popup>()->SetLayout(layout);
        });
        question =
            engine::Assets::Create<engine::Prefab>("PlatformQuestion", [this](engine::GameObject& root) {
                HUD_ChoicePopup::Layout layout;
                layout.eventsOnYes = {GameEventTrigger(yes)};
                layout.eventsOnNo = {GameEventTrigger(no)};
                root.AddComponent<HUD_ChoicePopup>()->SetLayout(layout);
            });
        runtime->scenes().AddToCatalog("Master", [this](engine::Scene&) {
            engine::GameObject* hostObject = engine::GameObject::Create("PlatformHUD");
            hostObject->AddComponent<engine::Canvas>();
            host = hostObject->AddComponent<HUD_GlobalPlatform>();
            host->SetActorPrefab(actorPrefab);
            popupParent = engine::GameObject::Create("PlatformPopups");
            popupParent->transform().SetParent(&hostObject->transform(), false);
            engine::GameObject* controllerObject = engine::GameObject::Create("PlatformPopupController");
            controllerObject->transform().SetParent(&hostObject->transform(), false);
            controller = controllerObject->AddComponent<HUD_PlatformPopupController>();
            controller->SetHud(host);
            controller->SetParent(&popupParent->transform());
            controller->SetShowPopupEvent(showPopup);
        });
    }

    void LoadMaster() { runtime->scenes().LoadSceneImmediate("Master", engine::LoadSceneMode::Additive); }

    // A game event trigger that asks the host for `prefab`, as the global references' popup
    // triggers do in the shipped content.
    GameEventTrigger PopupTrigger(engine::Prefab* prefab) const {
        GameEventTrigger trigger(showPopup);
        trigger.objects.push_back({"Prefab", prefab});
        return trigger;
    }
    void Show(engine::Prefab* prefab) const { PopupTrigger(prefab).Trigger(false); }

    engine::GameObject* Current() const { return HUD_PlatformPopupController::instance()->currentPopup(); }
    InputSystem_Menu& HostMenu() const {
        return *host->actor()->gameObject().GetComponent<InputSystem_Menu>();
    }

    GameEventData *showPopup = nullptr, *ok = nullptr, *yes = nullptr, *no = nullptr;
    const int *oks = nullptr, *yeses = nullptr, *nos = nullptr;
    engine::Prefab *actorPrefab = nullptr, *message = nullptr, *question = nullptr;
    HUD_GlobalPlatform* host = nullptr;
    HUD_PlatformPopupController* controller = nullptr;
    engine::GameObject* popupParent = nullptr;
};

}  // namespace ui_test
