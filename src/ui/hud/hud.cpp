#include "ui/hud/hud.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "forms/transformation/actor_transformation.h"
#include "forms/transformation/transformation.h"
#include "foundation/flow/quitting.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera2.h"

engine::ManagerState<HUD::State> HUD::state;

HUD* HUD::GetHUD(const Actor* actor) {
    if (!actor) return nullptr;
    for (const PlayerHUD& entry : state->_playerHUDs)
        if (entry.actor.Get() == actor) return entry.hud.Get();
    return nullptr;
}

void HUD::Initialize() {
    if (_initialized) return;
    _initialized = true;
    std::vector<HUD_Element*> found;
    gameObject().GetComponentsInChildren<HUD_Element>(found);
    _hudElements.assign(found.begin(), found.end());
    for (HUD_Element* element : found) element->Initialize(*this);
    Quitting::quitToMenuEvent().AddListener(&HUD::QuitReceived);
}

void HUD::AssignToActor(Actor* actor) {
    _currentActor = actor;
    // One entry per HUD and one per actor; entries whose HUD or actor is gone go too.
    std::erase_if(state->_playerHUDs, [this, actor](const PlayerHUD& entry) {
        return entry.hud.Get() == this || entry.actor.Get() == actor || !entry.hud || !entry.actor;
    });
    if (actor) state->_playerHUDs.push_back({actor, this});
    if (Actor_Transformation* previous = _transformation.Get())
        previous->transformationEvent().RemoveListener(this, &HUD::TransformationReceived);
    _transformation = actor ? actor->GetBehaviour<Actor_Transformation>() : nullptr;
    if (Actor_Transformation* forms = _transformation.Get())
        forms->transformationEvent().AddListener(this, &HUD::TransformationReceived);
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

engine::Camera* HUD::currentCamera() const {
    const Actor* actor = _currentActor.Get();
    const Actor_Camera2* rig = actor ? actor->GetBehaviour<Actor_Camera2>() : nullptr;
    return rig ? rig->camera() : nullptr;
}

void HUD::SetCurrentActor(Actor* actor) {
    _currentActor = actor;
}

void HUD::Start() {
    Initialize();
    if (Actor* actor = _currentActor.Get()) AssignToActor(actor);
}

void HUD::QuitReceived() {
    state->_playerHUDs.clear();
}
