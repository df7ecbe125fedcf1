#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "player/actor/actor.h"
#include "ui/hud/hud_element.h"

// A player's heads-up display: the root component under which that player's widgets sit. The static
// registry maps each player actor to its HUD; it is how the rest of the game reaches a player's
// widgets, and it is emptied on the return to the main menu.
namespace engine {
class Camera;
}
class Actor_Transformation;
class Transformation;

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

    // ---- Lifecycle --------------------------------------------------------------------------------
    // Once: collects the widgets on active objects under the root, in hierarchy order, and
    // initialises each with this HUD. Runs by itself when the HUD starts.
    void Initialize();
    // Makes `actor` this HUD's actor: the registry then maps it (and only it) to this HUD, and every
    // widget re-caches what it reads, now and again after each of the actor's form switches.
    void AssignToActor(Actor* actor);
    void AssignHUDActorBehaviours();  // every widget's AssignActorBehaviours, when an actor is set

    // ---- Queries ----------------------------------------------------------------------------------
    Actor* currentActor() const { return _currentActor.Get(); }
    // The game camera of the actor's camera rig: what this HUD overlays. None without either.
    engine::Camera* currentCamera() const;
    engine::Canvas* canvas() const { return _canvas.Get(); }  // may be none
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
    bool _initialized = false;
    std::vector<engine::Ref<HUD_Element>> _hudElements;  // hierarchy order

    struct State {
        std::vector<PlayerHUD> _playerHUDs;
    };
    static engine::ManagerState<State> state;
};

template <class T>
T* HUD::GetElement() const {
    for (const auto& element : _hudElements)
        if (T* typed = dynamic_cast<T*>(element.Get())) return typed;
    return nullptr;
}
