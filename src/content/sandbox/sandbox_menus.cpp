/*
 * Makes the power boost popup and joins its parts through named events. SandboxShowPopup sends the
 * show event with a prefab attached, and the controller set up by AddSandboxPopups listens for
 * that same event. An answer then raises the accepted or the declined event, which a report
 * component writes to the log. Sender and receiver each look their event up by name, so it does
 * not matter which of them is set up first.
 */
#include "content/sandbox/sandbox_menus.h"

#include <fmt/format.h>

#include "content/sandbox/sandbox_report.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/utility/global_references.h"
#include "progression/economy/item_data.h"
#include "ui/hud/hud_choice_popup.h"
#include "ui/hud/hud_popup_controller.h"

namespace veyran::content {

using namespace Corvo::Common::GameEvents;

namespace {

constexpr const char* kQuestion = "Use the power boost now?";

// Finds the event or creates it on first use. Both sides thus hold one object; creating without
// looking would leave a sender and a receiver on different events.
GameEventData* Event(const char* name) {
    if (auto* event = engine::Assets::Find<GameEventData>(name)) return event;
    return engine::Assets::Create<GameEventData>(name);
}

GameEventData* ShowPopupEvent() {
    return Event("Sandbox/ShowPopup");
}

}  // namespace

// ---- The popup --------------------------------------------------------------------------------------

engine::Prefab* SandboxBoostQuestion() {
    // A later call returns the prefab already made.
    if (auto* made = engine::Assets::Find<engine::Prefab>("Sandbox/BoostQuestion")) return made;
    GameEventData* accepted = Event("Sandbox/BoostAccepted");
    GameEventData* declined = Event("Sandbox/BoostDeclined");
    // The asset holds a builder function, not a finished popup: it fills the root it is given,
    // using the two events resolved above.
    return engine::Assets::Create<engine::Prefab>(
        "Sandbox/BoostQuestion", [accepted, declined](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>();
            HUD_ChoicePopup::Layout layout;
            layout.animator = root.AddComponent<engine::Animator>();
            engine::GameObject* text = engine::GameObject::Create("Question");
            text->transform().SetParent(&root.transform(), false);
            text->AddComponent<engine::Label>()->SetText(kQuestion);
            // The order sets the indices in the layout: Yes is button 0 and No is button 1.
            for (const char* name : {"Yes", "No"}) {
                engine::GameObject* button = engine::GameObject::Create(name);
                button->transform().SetParent(&root.transform(), false);
                layout.buttons.push_back(button->AddComponent<engine::CanvasGroup>());
            }
            // Added ahead of the globals check, so both answers are reported even when the item
            // events cannot be found.
            layout.eventsOnYes.emplace_back(accepted);
            layout.eventsOnNo.emplace_back(declined);
            if (const GlobalReferences* globals = GlobalReferences::instance()) {
                ItemData* boost = globals->powerConsumableItem.Get();
                // Yes sends use first and then remove, each with the same item and a count of 1.
                // With the report event that makes three triggers for Yes against one for No.
                for (GameEventData* event : {globals->useItemEvent.Get(), globals->removeItemEvent.Get()}) {
                    GameEventTrigger use(event);
                    use.objects.push_back({"Item", boost});
                    use.ints.push_back({"Count", 1});
                    layout.eventsOnYes.push_back(std::move(use));
                }
            }
            root.AddComponent<HUD_ChoicePopup>()->SetLayout(layout);
            root.AddComponent<SandboxPopupGreeter>();
        });
}

// The delay runs on scaled time, so it stands still while game time is frozen.
GameEventTrigger SandboxShowPopup(engine::Prefab* popup, float delay) {
    GameEventTrigger show(ShowPopupEvent(), delay, TimeType::Scaled);
    show.objects.push_back({"Prefab", popup});
    return show;
}

void AddSandboxPopups(engine::GameObject& hudRoot, HUD_PopupController& controller) {
    engine::GameObject* parent = engine::GameObject::Create("Popups");
    parent->transform().SetParent(&hudRoot.transform(), false);
    parent->AddComponent<engine::RectTransform>();
    controller.SetParent(&parent->transform());
    // The same event object that SandboxShowPopup sends; a different one would leave its triggers
    // unheard.
    controller.SetShowPopupEvent(ShowPopupEvent());
    if (const GlobalReferences* globals = GlobalReferences::instance())
        controller.SetPlatformResumedEvent(globals->platformResumedEvent.Get());
    // The answers, as the log tells them.
    engine::GameObject* answers = engine::GameObject::Create("Popup answers");
    // Adds one receiver per event, all on the same object. Only the pointer to the line is
    // captured, so callers must pass text that outlives the receiver, such as a string literal.
    auto report = [answers](GameEventData* event, const char* line) {
        auto* receiver = answers->AddComponent<SandboxReport>();
        receiver->SetGameEvent(event);
        receiver->SetLine([line](const GameEventInfo&) { return std::string(line); });
    };
    report(Event("Sandbox/BoostAccepted"), "Popup answered: yes, the power boost is used");
    report(Event("Sandbox/BoostDeclined"), "Popup answered: no, the power boost is kept");
}

// Sits on the popup's root, so the line is written when a popup starts and not when the prefab is
// defined. It prints the same constant the label shows.
void SandboxPopupGreeter::Start() {
    engine::Log::Message("Popup: \"{}\" (yes or no); game time frozen", kQuestion);
}

}  // namespace veyran::content
