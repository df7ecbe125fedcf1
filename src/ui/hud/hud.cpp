/*
 * Binds a player's widgets to an actor and keeps the static registry that GetHUD searches. Start
 * announces the HUD, gathers the widgets and then assigns an actor set beforehand. AssignToActor
 * rewrites the registry, moves the form-switch listener, picks the camera and has the widgets
 * re-bind; a later form switch repeats only the re-binding.
 */
#include "ui/hud/hud.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "forms/transformation/actor_transformation.h"
#include "forms/transformation/hud_alien.h"
#include "forms/transformation/transformation.h"
#include "foundation/flow/quitting.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_behaviour.h"
#include "ui/hud/hud_global.h"

engine::ManagerState<HUD::State> HUD::state;

HUD* HUD::GetHUD(const Actor* actor) {
    if (!actor) return nullptr;
    for (const PlayerHUD& entry : state->_playerHUDs)
        if (entry.actor.Get() == actor) return entry.hud.Get();
    return nullptr;
}

void HUD::Initialize() {
    // A second pass would initialise the widgets again and add another quit listener.
    if (_initialized) return;
    _initialized = true;
    std::vector<HUD_Element*> found;
    gameObject().GetComponentsInChildren<HUD_Element>(found);
    if (const HUD_Global* global = _globalHud.Get()) {
        const std::vector<HUD_Element*> shared = global->hudElements();
        // Appending the shared widgets last means GetElement finds this HUD's own widget before a
        // global one of the same kind.
        found.insert(found.end(), shared.begin(), shared.end());
    }
    _hudElements.assign(found.begin(), found.end());
    for (HUD_Element* element : found) element->Initialize(*this);
    Quitting::quitToMenuEvent().AddListener(&HUD::QuitReceived);
}

void HUD::AssignToActor(Actor* actor) {
    // A null actor unregisters this HUD and drops its form listener, but the camera stays and the
    // widgets are not re-bound.
    _currentActor = actor;
    // One entry per HUD and one per actor; entries whose HUD or actor is gone go too.
    std::erase_if(state->_playerHUDs, [this, actor](const PlayerHUD& entry) {
        return entry.hud.Get() == this || entry.actor.Get() == actor || !entry.hud || !entry.actor;
    });
    if (actor) state->_playerHUDs.push_back({actor, this});
    // Removing the old listener before adding the new one keeps a single subscription even when
    // the same actor is assigned again.
    if (Actor_Transformation* previous = _transformation.Get())
        previous->transformationEvent().RemoveListener(this, &HUD::TransformationReceived);
    _transformation = actor ? actor->GetBehaviour<Actor_Transformation>() : nullptr;
    if (Actor_Transformation* forms = _transformation.Get())
        forms->transformationEvent().AddListener(this, &HUD::TransformationReceived);
    // The older rig first, so that an actor carrying both is overlaid on the newer rig's camera.
    if (const Actor_Camera* older = actor ? actor->GetBehaviour<Actor_Camera>() : nullptr)
        _currentCamera = older->camera();
    if (const Actor_Camera2* rig = actor ? actor->GetBehaviour<Actor_Camera2>() : nullptr)
        _currentCamera = rig->camera();
    AssignHUDActorBehaviours();
}

void HUD::TransformationReceived(Transformation*) {
    AssignHUDActorBehaviours();
}

void HUD::AssignHUDActorBehaviours() {
    if (!_currentActor) return;
    for (const auto& element : _hudElements)
        if (HUD_Element* live = element.Get()) live->AssignActorBehaviours();
}

void HUD::SetGlobalHud(HUD_Global* globalHud) {
    _globalHud = globalHud;
}

void HUD::SetActive(bool active, bool global) {
    engine::Canvas* canvas = _canvas.Get();
    if (!canvas) return;
    canvas->SetEnabled(active);
    if (HUD_Alien* formPanel = GetElement<HUD_Alien>()) formPanel->SetActive(active);
    if (HUD_Global* shared = _globalHud.Get(); shared && global) shared->SetActive(active);
}

void HUD::SetCurrentActor(Actor* actor) {
    _currentActor = actor;
}

void HUD::Start() {
    // Must come before Initialize, which reads _globalHud once: a global HUD attached later would
    // not have its widgets collected.
    state->_initEvent.Invoke(this);
    Initialize();
    if (Actor* actor = _currentActor.Get()) AssignToActor(actor);
}

void HUD::QuitReceived() {
    // Only the registry is emptied; each HUD keeps its current actor and its form listener.
    state->_playerHUDs.clear();
}
