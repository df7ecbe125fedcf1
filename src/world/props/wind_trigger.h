#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/object.h"
#include "foundation/gameevents/trigger_object.h"
#include "player/movement/movement_source.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

// A volume whose wind blows in gusts along its forward direction: a pause, a build-up shown by its
// particles, then a gust that pushes every actor inside unless something upwind shelters him. The
// cycle starts in Break with 0.1 s to run, so the first build-up begins just after creation.
class WindTrigger : public TriggerObject {
public:
    enum class WindState : int32_t { Break = 0, PreWind = 1, Wind = 2 };

    static constexpr float kShelterRayLength = 100;  // metres toward the wind's source
    static constexpr float kShelterRayHeight = 1;    // metres above the actor's feet
    static constexpr float kPreWindEmission = 0.333f;
    static constexpr const char* kTag = "Wind";

    // ---- Queries ----------------------------------------------------------------------------------
    WindState windState() const { return _windState; }
    float timer() const { return _timer; }  // seconds left in this state
    // The push of an actor inside, or none (outside the gust, or not inside).
    MovementSource* PushOf(const Actor* actor) const;

    // ---- Operations -------------------------------------------------------------------------------
    void TriggerAction(Actor* actor) override;  // joins the map; pushed at once during a gust
    void ResetAction(Actor* actor) override;    // leaves the map, his push destroyed
    void ClearAllMovementSources();             // every push destroyed; the actors stay in the map
    void RaycastCheckAllPlayers();              // the shelter test for every pushed actor

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTimes(float breakTime, float preWindTime, float windTime);  // seconds
    void SetWindPower(float metresPerSecond) { _windPower = metresPerSecond; }
    void SetBaseCollider(engine::Collider* collider);  // stands for the wind's source
    void SetParticles(engine::ParticleSystem* particles, float emissionRate);

protected:
    void Update() override;
    void OnDestroy() override;  // leaves every actor's wind and destroys every push

private:
    void Push(Actor* actor);  // gives him a push if he has none
    void SetEmission(float multiplier);

    float _breakTime = 2, _preWindTime = 1, _windTime = 2;  // seconds
    float _windPower = 5;                                   // m/s
    engine::Ref<engine::Collider> _baseCollider;
    engine::Ref<engine::ParticleSystem> _particles;
    float _emissionRate = 1;

    float _timer = 0.1f;  // seconds left in the state
    WindState _windState = WindState::Break;
    std::map<engine::Ref<Actor>, std::unique_ptr<MovementSource>, engine::RefIdentityOrder<Actor>>
        _actorsBeingPushed;  // push or none
};
