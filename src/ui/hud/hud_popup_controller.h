#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "ui/hud/hud_element.h"

// The HUD widget that spawns a player's modal popups: a game event whose object "Prefab" names the
// popup template asks for one, which is made under the widget's parent and initialised for the HUD's
// actor. One popup at a time: a request while one is up is dropped, not queued. While the platform
// suspends the game the popup on screen is suspended, and the platform-resumed game event resumes it.
class HUD_PopupController : public HUD_Element {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool popupPresent() const { return _currentPopup.Get() != nullptr; }
    engine::GameObject* currentPopup() const { return _currentPopup.Get(); }  // none once destroyed

    // ---- Virtual operations added to the widget's, in slot order ----------------------------------
    // The creation hook: listens to the show event and, when the registry holds a suspension
    // feature, to its suspended event and to the platform-resumed game event.
    void Awake() override;
    virtual void ShowPopupReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);

    // ---- Commands ---------------------------------------------------------------------------------
    void SuspendPopup();  // the popup on screen stops taking input
    void ResumePopup(const Corvo::Common::GameEvents::GameEventInfo& payload);  // payload ignored

    // ---- Authoring (before the widget wakes) ------------------------------------------------------
    void SetParent(engine::Transform* parent) { _parent = parent ? &parent->gameObject() : nullptr; }
    void SetShowPopupEvent(Corvo::Common::GameEvents::GameEventData* event) { _showPopupEvent = event; }
    void SetPlatformResumedEvent(Corvo::Common::GameEvents::GameEventData* event) {
        _platformResumedEvent = event;
    }

protected:
    // The request's template made under the parent and kept as the current popup; none (and nothing
    // made) while a popup is up or when the payload names no "Prefab".
    engine::GameObject* InstantiatePopup(const Corvo::Common::GameEvents::GameEventInfo& payload);

    engine::Ref<engine::GameObject> _parent;  // the object under whose transform popups are made
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _showPopupEvent;
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _platformResumedEvent;
    engine::Ref<engine::GameObject> _currentPopup;
};
