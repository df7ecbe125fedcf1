#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor.h"
#include "ui/hud/hud_element.h"
#include "ui/hud/hud_global.h"

class Actor_Transformation;
class HUD;
class Transformation;

// Raised by every HUD as it starts, before it gathers its widgets.
class HUDInitEvent : public Corvo::Common::Utility::SecureEvent<HUD*> {};

// A player's heads-up display: the root component under which that player's widgets sit, drawn on
// its own canvas over the camera of its actor. The shared global HUD attaches itself to every HUD as
// it starts, and its widgets join the end of the HUD's list. The static registry maps each player
// actor to its HUD; it is how the rest of the game reaches a player's widgets, and it is emptied on
// the return to the main menu.
//
// Start of a HUD: initEvent (the global HUD attaches), Initialize, then AssignToActor with an actor
// set before the start.
class HUD : public engine::Component {
public:
    struct PlayerHUD {
        engine::Ref<Actor> actor;
        engine::Ref<HUD> hud;
    };

    // ---- Registry ---------------------------------------------------------------------------------
    // One entry per player actor that has a HUD and one per HUD, in the order assigned.
    static const std::vector<PlayerHUD>& playerHUDs() { return state->_playerHUDs; }
    static HUD* GetHUD(const Actor* actor);  // the HUD registered for `actor`, or none
    static HUDInitEvent& initEvent() { return state->_initEvent; }
    // The modal popup on screen; none once that object is destroyed.
    static engine::GameObject* currentPopup() { return state->_currentPopup.Get(); }
    static void SetCurrentPopup(engine::GameObject* popup) { state->_currentPopup = popup; }

    // ---- Lifecycle --------------------------------------------------------------------------------
    // Once: collects the widgets on active objects under the root, in hierarchy order, then those of
    // the global HUD (when one is attached), and initialises each with this HUD in that order. Runs by
    // itself when the HUD starts.
    void Initialize();
    // Makes `actor` this HUD's actor: the registry then maps it (and only it) to this HUD, and every
    // widget re-caches what it reads, now and again after each of the actor's form switches.
    void AssignToActor(Actor* actor);
    void AssignHUDActorBehaviours();  // every widget's AssignActorBehaviours, when an actor is set
    void AssignToCamera(engine::Camera* camera) { _currentCamera = camera; }
    void SetGlobalHud(HUD_Global* globalHud);

    // ---- Commands ---------------------------------------------------------------------------------
    // Shows or hides the HUD: its canvas and the form panel's health-bar group, and with `global`
    // the global HUD's canvas too. A HUD without a canvas ignores it.
    void SetActive(bool active, bool global);

    // ---- Queries ----------------------------------------------------------------------------------
    Actor* currentActor() const { return _currentActor.Get(); }
    // The camera this HUD overlays: the game camera of its actor's rig (the newer rig's when it
    // carries both), taken when the actor is assigned (an actor without a rig keeps the one
    // before), or the one given to AssignToCamera.
    engine::Camera* currentCamera() const { return _currentCamera.Get(); }
    engine::Canvas* canvas() const { return _canvas.Get(); }    // may be none
    HUD_Global* globalHud() const { return _globalHud.Get(); }  // may be none
    template <class T>
    T* GetElement() const;  // the first widget of kind T (derived kinds count), or none
    const std::vector<engine::Ref<HUD_Element>>& hudElements() const { return _hudElements; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCurrentActor(Actor* actor);  // before the HUD starts; it assigns itself when it starts
    void SetCanvas(engine::Canvas* canvas) { _canvas = canvas; }

    static void QuitReceived();  // empties the registry

private:
    void Start() override;
    void TransformationReceived(Transformation* transformation);  // re-binds the widgets

    engine::Ref<Actor> _currentActor;
    engine::Ref<Actor_Transformation> _transformation;  // the current actor's form switch, heard
    engine::Ref<engine::Canvas> _canvas;                // authored: the canvas the widgets are drawn on
    engine::Ref<engine::Camera> _currentCamera;         // what world-to-screen widgets project with
    engine::Ref<HUD_Global> _globalHud;                 // attached through initEvent
    bool _initialized = false;
    std::vector<engine::Ref<HUD_Element>> _hudElements;  // own in hierarchy order, then the global HUD's

    struct State {
        std::vector<PlayerHUD> _playerHUDs;
        engine::Ref<engine::GameObject> _currentPopup;
        HUDInitEvent _initEvent;
    };
    static engine::ManagerState<State> state;
};

template <class T>
T* HUD::GetElement() const {
    for (const auto& element : _hudElements)
        if (T* typed = dynamic_cast<T*>(element.Get())) return typed;
    return nullptr;
}
