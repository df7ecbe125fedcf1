/*
 * Moves an object along a path by a running distance and smooths its motion towards the point and
 * direction found there. Start hooks up the camera once; after that each update works alone from
 * the stored distance.
 */
#include "ui/frontend/credits_path_controller.h"

#include <algorithm>

#include "engine/runtime/time.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera.h"

void CreditsPathController::Start() {
    if (engine::GameObject* enabler = _enabler.Get()) enabler->SetActive(true);
    const Actor* lead = Actor_Player::leadPlayer();
    Actor_Camera* rig = lead ? lead->GetBehaviour<Actor_Camera>() : nullptr;
    if (CameraBehaviour* behaviour = _camBehav.Get(); rig && behaviour) rig->AddCameraBehaviour(behaviour);
}

void CreditsPathController::Update() {
    const float dt = engine::Time::deltaTime();
    // Grows even while the mover or path is missing, so a late one joins at the current distance.
    _distance += dt * _speed;
    engine::GameObject* moved = _mover.Get();
    const engine::PathComponent* path = _pathCreator.Get();
    if (!moved || !path) return;
    engine::Transform* mover = &moved->transform();
    // At 0.025 seconds a frame this closes 0.4 of the gap; from 0.0625 seconds on it is held at 1,
    // so a slow frame lands on the target instead of overshooting it.
    const float fraction = std::clamp(dt * kFollowRate, 0.0f, 1.0f);
    const engine::Vector3 target = path->GetPointAtDistance(_distance, engine::EndOfPath::Stop);
    mover->SetPosition(glm::mix(mover->position(), target, fraction));
    const engine::Quaternion facing = engine::math::LookRotation(
        path->GetDirectionAtDistance(_distance, engine::EndOfPath::Stop), engine::math::Up());
    mover->SetRotation(engine::math::Slerp(mover->rotation(), facing, fraction));
}
