#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/object.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"

class Actor_Movement;

// The kinds of ground a character can stand on, for footstep sounds.
enum class SurfaceType : int32_t { Earth = 0, Pavement = 1, Wood = 2, Snow = 3, Water = 4 };

// Carries the surface a character has just stepped onto.
class SurfaceTypeEvent : public Corvo::Common::Utility::SecureEvent<SurfaceType> {
public:
    SurfaceTypeEvent() = default;
};

// Reports the kind of ground the character stands on: the tag of the collider its controller is
// grounded on ("Earth", "Pavement", "Wood", "Snow", "Water"). Untagged or unknown ground, and
// airborne frames, leave the current surface as it is; the event is raised only on a change.
class Actor_SurfaceTypes : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    SurfaceType currentSurfaceType() const { return _currentSurfaceType; }
    SurfaceTypeEvent& surfaceUpdatedEvent() { return _surfaceUpdatedEvent; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // fills the table, starts on Earth (raised)
    void AssignActorReferences(Actor* newActor) override;  // the mover
    void UpdateBehaviour() override;                       // reads the grounded collider's tag

private:
    engine::Ref<Actor_Movement> _movement;
    std::unordered_map<std::string, SurfaceType> _surfaceTypeDictionary;  // collider tag -> surface
    SurfaceType _currentSurfaceType = SurfaceType::Earth;
    SurfaceTypeEvent _surfaceUpdatedEvent;
};
