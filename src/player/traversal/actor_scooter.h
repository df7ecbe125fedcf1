#pragma once

#include <memory>

#include "engine/core/object.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

class Actor_Movement;

// The human form's scooter. While it is out, one overriding scooter movement request and one yaw
// request replace the hero's walking; the interaction holds back. Others put him on it and take him
// off (the race, the phone); the rider's own speed model is not part of this behaviour yet, so the
// movement request holds the hero still on the scooter.
class Actor_Scooter : public ActorBehaviour {
public:
    using ScooterEvent = Corvo::Common::Utility::SecureEvent<>;

    // ---- Commands ---------------------------------------------------------------------------------
    // Takes the scooter out: the enable event is raised only when it was away. Any requests of an
    // earlier enable are replaced by a fresh pair (movement zero, level Scooter, Override, "Scooter";
    // yaw at the mover's current result, level Scooter, smoothing 10). Without a mover it is only
    // marked out.
    void EnableScooter();
    // Puts it away: both requests are destroyed and the speed is zero.
    void DisableScooter();

    // ---- Queries ----------------------------------------------------------------------------------
    bool scooterEnabled() const { return _scooterEnabled; }  // the hero rides it
    float scooterSpeed() const { return _currentSpeed; }     // metres per second
    ScooterEvent& enableScooterEvent() { return _enableScooterEvent; }
    // Waits for SpeedBoost: the speed ramp raises this when it launches a scooting player; until
    // the ramps exist nothing raises it.
    ScooterEvent& speedBoostEvent() { return _speedBoostEvent; }  // a speed ramp launched the scooter
    const MovementSource* movementSource() const { return _movementSource.get(); }
    const RotationSource* rotationSource() const { return _rotationSource.get(); }

    // ---- Lifecycle --------------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // the mover
    void TerminateBehaviour() override;                    // puts the scooter away

private:
    static constexpr float kYawSmoothing = 10;  // hundredths of a second

    engine::Ref<Actor_Movement> _movement;  // sibling; may be none
    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<RotationSource> _rotationSource;
    float _currentSpeed = 0;   // metres per second: the momentum kept from before the scooter came out
    float _downhillBoost = 0;  // metres per second
    bool _scooterEnabled = false;
    ScooterEvent _enableScooterEvent;
    ScooterEvent _speedBoostEvent;
};
