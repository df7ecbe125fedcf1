#pragma once

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "player/actor/actor.h"

namespace engine {
class Collider;
class SkinnedMeshRenderer;
}  // namespace engine

// On a player's camera object: lets two players share a space without seeing or blocking each
// other. While on, the two character bodies pass through each other, and this camera draws its own
// player's mesh but not the other's (whose own camera still draws him). Switched by authored events.
class ParallelUniverses : public engine::Component {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    void EnableParallelUniverses();   // the two bodies stop colliding
    void DisableParallelUniverses();  // they collide again, and both meshes are shown

    // ---- Queries ----------------------------------------------------------------------------------
    bool parallelUniversesEnabled() const { return _parallelUniversesEnabled; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPlayers(Actor* mine, Actor* theirs) {
        _mine = mine;
        _theirs = theirs;
    }

private:
    void Start() override;  // follows the render moments of the camera on this object
    void PreRender();
    void PostRender();
    void SetIgnored(bool ignored);
    // The first skinned mesh under the actor's animation driver; none without either.
    static engine::SkinnedMeshRenderer* MeshOf(const Actor* actor);
    static engine::Collider* BodyOf(const Actor* actor);  // the character controller's capsule

    engine::Ref<Actor> _mine;    // authored: the player this camera shows
    engine::Ref<Actor> _theirs;  // authored: the other player
    bool _parallelUniversesEnabled = false;
};
