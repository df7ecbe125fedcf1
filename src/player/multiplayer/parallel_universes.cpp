/*
 * Hides one player's mesh for the length of a single camera's render and lets two bodies pass
 * through each other. The render hooks are added once in Start and test the flag each time, so
 * switching only sets the flag, the collision pair and, on disabling, both meshes. Meshes are
 * looked up anew at each use.
 */
#include "player/multiplayer/parallel_universes.h"

#include "engine/core/log.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "player/movement/custom_character_controller.h"
#include "presentation/animation/actor_animation.h"

void ParallelUniverses::Start() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Error(
            "ParallelUniverses on \"{}\": no camera on this object; nothing is hidden from a view.",
            gameObject().name());
        return;
    }
    camera->preRender().Add(this, [this](engine::Camera&) { PreRender(); });
    camera->postRender().Add(this, [this](engine::Camera&) { PostRender(); });
}

void ParallelUniverses::EnableParallelUniverses() {
    _parallelUniversesEnabled = true;
    SetIgnored(true);
}

void ParallelUniverses::DisableParallelUniverses() {
    _parallelUniversesEnabled = false;
    SetIgnored(false);
    if (engine::SkinnedMeshRenderer* mesh = MeshOf(_mine.Get())) mesh->SetEnabled(true);
    if (engine::SkinnedMeshRenderer* mesh = MeshOf(_theirs.Get())) mesh->SetEnabled(true);
}

void ParallelUniverses::PreRender() {
    if (!_parallelUniversesEnabled) return;
    // His own mesh is switched on explicitly, since the other player's camera may carry this
    // component too and hide it for its own view.
    if (engine::SkinnedMeshRenderer* mesh = MeshOf(_mine.Get())) mesh->SetEnabled(true);
    if (engine::SkinnedMeshRenderer* mesh = MeshOf(_theirs.Get())) mesh->SetEnabled(false);
}

void ParallelUniverses::PostRender() {
    if (!_parallelUniversesEnabled) return;
    // The hidden mesh comes back as soon as this camera has drawn, so the next camera finds it
    // visible.
    if (engine::SkinnedMeshRenderer* mesh = MeshOf(_theirs.Get())) mesh->SetEnabled(true);
}

void ParallelUniverses::SetIgnored(bool ignored) {
    engine::Collider* mine = BodyOf(_mine.Get());
    engine::Collider* theirs = BodyOf(_theirs.Get());
    // Collision is set only at the moment of switching and is not retried, so both players and
    // their capsules must exist by then.
    if (mine && theirs) engine::Physics::IgnoreCollision(*mine, *theirs, ignored);
}

engine::SkinnedMeshRenderer* ParallelUniverses::MeshOf(const Actor* actor) {
    const Actor_Animation* animation = actor ? actor->GetBehaviour<Actor_Animation>() : nullptr;
    return animation ? animation->gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true)
                     : nullptr;
}

engine::Collider* ParallelUniverses::BodyOf(const Actor* actor) {
    if (!actor) return nullptr;
    const auto* controller = actor->gameObject().GetComponentInChildren<CustomCharacterController>(true);
    return controller ? controller->gameObject().GetComponent<engine::CapsuleCollider>() : nullptr;
}
