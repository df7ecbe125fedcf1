/*
 * Makes the platform popups as prefabs, points the global references' triggers at them, and builds
 * the host that shows them. A trigger made here names the one shared show event and carries its
 * popup under "Prefab"; the host's controller is given that same event and a parent object for the
 * popups. LoadPlatformPopups must run before BuildPlatformPopupHost, which looks up the host's
 * actor prefab by name.
 */
#include "content/platform_popups/platform_popups.h"

#include <string>

#include "content/heroes/hero_builder.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "ui/hud/hud_global_platform.h"
#include "ui/hud/hud_platform_popup_controller.h"
#include "ui/hud/hud_popup.h"

namespace veyran::content {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventTrigger;

namespace {

constexpr const char* kShowEvent = "ShowPlatformPopup";
constexpr const char* kActorPrefab = "PlatformPopups/Actor";

// Tells the run's log which platform popup came up, since nothing is drawn.
class PlatformPopupReport : public engine::Component {
public:
    void SetText(std::string text) { _text = std::move(text); }

private:
    // The line is logged as the popup's component starts, so it marks a popup that has really come
    // up, not one that was merely asked for.
    void Start() override { engine::Log::Message("Platform popup: \"{}\" (confirm to close)", _text); }
    std::string _text;
};

// A one-button message. A message about a suspension resumes, on its confirmation, the player
// popups the suspension stopped: the desktop's suspension feature never resumes by itself.
engine::Prefab* Message(const std::string& name, std::string text, GameEventData* onExit) {
    // The function given to the prefab runs later, when the popup is built, so it owns its text.
    // The event is held as a plain pointer and must live as long as the prefab.
    return engine::Assets::Create<engine::Prefab>(
        "PlatformPopups/" + name, [text = std::move(text), onExit](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>();
            HUD_Popup::Layout layout;
            engine::GameObject* body = engine::GameObject::Create("Text");
            body->transform().SetParent(&root.transform(), false);
            body->AddComponent<engine::Label>()->SetText(text);
            engine::GameObject* ok = engine::GameObject::Create("OK");
            ok->transform().SetParent(&root.transform(), false);
            // The popup's layout takes its buttons as canvas groups, so the button gets that
            // component, and it must be in the list before SetLayout is called.
            layout.buttons.push_back(ok->AddComponent<engine::CanvasGroup>());
            // Without an exit event the list stays empty, and confirming the popup raises nothing
            // of its own.
            if (onExit) layout.eventsOnExit.emplace_back(onExit);
            root.AddComponent<HUD_Popup>()->SetLayout(layout);
            root.AddComponent<PlatformPopupReport>()->SetText(text);
        });
}

// Found or created by name, so the order in which triggers and the host ask for it doesn't matter.
// Both must hold the same event object, or a popup asked for would never reach the controller.
GameEventData* ShowEvent() {
    if (auto* show = engine::Assets::Find<GameEventData>(kShowEvent)) return show;
    return engine::Assets::Create<GameEventData>(kShowEvent);
}

}  // namespace

GameEventTrigger PlatformPopupTrigger(engine::Prefab* popup) {
    GameEventTrigger trigger(ShowEvent());
    // The popup travels as a named object, so the key must match the name the show event's
    // receiver looks for.
    trigger.objects.push_back({"Prefab", popup});
    return trigger;
}

void LoadPlatformPopups(GlobalReferences& references) {
    // Read once and built into the popups below, so the references must have their resume event by
    // now. If it is null, those popups are made without an exit event.
    GameEventData* resumed = references.platformResumedEvent.Get();
    references.controllerDisconnectPopupTrigger = PlatformPopupTrigger(
        Message("ControllerDisconnected",
                "The controller was disconnected. Reconnect it, then confirm to go on.", resumed));
    references.genericSuspendedPopupTrigger =
        PlatformPopupTrigger(Message("GameSuspended", "The game was suspended. Confirm to go on.", resumed));
    // This message and the next are not about a suspension, so they get no resume event to raise.
    references.noUserSignedInPopupTrigger = PlatformPopupTrigger(
        Message("NoUserSignedIn", "Nobody is signed in. Sign in, then confirm to go on.", nullptr));
    references.userChangedAccountsTrigger =
        PlatformPopupTrigger(Message("UserChanged", "The signed-in user has changed.", nullptr));

    // The host's own actor: nobody's player, answering the popups from the keyboard.
    engine::Assets::Create<engine::Prefab>(kActorPrefab, [](engine::GameObject& root) {
        auto* actor = root.AddComponent<Actor>();
        // The input is the actor's only behaviour, which is enough to answer a popup; it has no
        // hero's movement or fighting.
        actor->SetActorBehaviours({AddHeroInput(root, true).input});
    });
}

void BuildPlatformPopupHost() {
    engine::CreationBatch batch;  // set up before they wake
    engine::GameObject* hostObject = engine::GameObject::Create("PlatformHUD");
    hostObject->AddComponent<engine::Canvas>()->SetSortingOrder(1100);  // readable over the fade overlay
    hostObject->AddComponent<engine::RectTransform>();
    auto* host = hostObject->AddComponent<HUD_GlobalPlatform>();
    // The prefab is looked up by name, so it must have been loaded already.
    host->SetActorPrefab(engine::Assets::Find<engine::Prefab>(kActorPrefab));
    // Popups get a parent of their own beneath the canvas, which keeps them apart from whatever
    // else the host holds.
    engine::GameObject* popups = engine::GameObject::Create("PlatformPopups");
    popups->transform().SetParent(&hostObject->transform(), false);
    popups->AddComponent<engine::RectTransform>();
    auto* controller = hostObject->AddComponent<HUD_PlatformPopupController>();
    controller->SetHud(host);
    controller->SetParent(&popups->transform());
    controller->SetShowPopupEvent(ShowEvent());
}

}  // namespace veyran::content
