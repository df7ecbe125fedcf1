#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/routine.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "player/actor/actor_behaviour.h"
#include "player/actor/water_zone.h"
#include "presentation/animation/anim_events_actor.h"

class Actor_Movement;
class Actor_Player;
class Actor_PlayerCamera;
class Actor_SafeGroundDetection;
class Actor_Teleport;

// An actor's contact with water: the shallow zones it stands in and how strongly they slow it,
// ripples on the surface around it, splashes on its footsteps, and the reset after a fall into deep
// water, which fades the player's view out, puts him back where he stood safely half a second to
// three quarters of a second before, and fades in. Reset zones never count as being in water.
class Actor_Water : public ActorBehaviour {
public:
    static constexpr float kSampleInterval = 0.25f;  // game seconds between safe-land samples
    static constexpr float kResetFade = 0.5f;        // game seconds dark before and after the move
    static constexpr float kRippleLift = 2;          // metres above the feet the surface is sought from
    static constexpr float kRippleLead = 0.1f;       // seconds of body velocity the ripples lead by
    static constexpr float kRippleDrop = 0.01f;      // metres above the surface
    static constexpr float kSplashHeight = 1;        // metres above the feet

    // ---- Queries ----------------------------------------------------------------------------------
    bool inWater() const { return FirstZone() != nullptr; }
    // Speed factor: the `thiccness` of the first zone entered that the actor is still in, else 1.
    float waterThiccness() const {
        const WaterZone* zone = FirstZone();
        return zone ? zone->thiccness() : 1.0f;
    }
    bool resetting() const { return static_cast<bool>(_resetRoutine); }                  // a fall reset runs
    Corvo::Common::Utility::SecureEvent<>& fallResetEvent() { return _fallResetEvent; }  // a reset finished
    const std::array<engine::Vector3, 3>& safeLandBuffer() const { return _safeLandBuffer; }
    int bufferIndex() const { return _bufferIndex; }  // the next slot written, the oldest sample

    // ---- Zones (the water zones call these) -------------------------------------------------------
    void RegisterWaterZone(WaterZone* zone);  // once; entry order kept
    void RemoveWaterZone(WaterZone* zone);    // when present
    void CleanWaterZones();                   // forgets destroyed zones

    // ---- Resets -----------------------------------------------------------------------------------
    void FillBuffer(const engine::Vector3& position);  // every sample becomes it (after a teleport)
    bool CanReset() const;                             // false while the actor teleports
    void ResetToSafety();                              // starts the fall reset, unless one runs or can't

    // ---- Footsteps (the animation events) ---------------------------------------------------------
    void RunStepReceived(const Foot& foot);
    void WalkStepReceived(const Foot& foot);

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // the buffer at the game's start position
    void AssignActorReferences(Actor* newActor) override;  // siblings; the step events
    void UpdateBehaviour() override;                       // zones, safe-land samples, ripples
    void TerminateBehaviour() override;                    // a reset cut short gives the view back

    // ---- Authoring --------------------------------------------------------------------------------
    void SetEventsOnReset(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _eventsOnReset = std::move(triggers);
    }
    void SetWaterRipples(engine::ParticleSystem* ripples) { _waterRipples = ripples; }
    void SetSplashEvent(std::string path) { _splashEvent = std::move(path); }
    void SetAnimEvents(AnimEvents_Actor* animEvents) { _animEvents = animEvents; }

private:
    void OnDisable() override;  // the object deactivated mid-reset: the view comes back too
    void OnDestroy() override;
    engine::Routine ResetToSafetyRoutine();
    void AbandonReset();  // a reset that will not finish: fade back in, free the camera
    void FireFade(bool toBlack) const;
    void UpdateRipples();
    void Splash();
    const WaterZone* FirstZone() const;

    Corvo::Common::GameEvents::GameEventTriggerList _eventsOnReset;  // after the teleport of a reset
    engine::Ref<engine::ParticleSystem> _waterRipples;               // may be none
    std::string _splashEvent;                                        // audio path; may be empty
    engine::Ref<AnimEvents_Actor> _animEvents;                       // authored; may be none
    engine::Ref<Actor_SafeGroundDetection> _safeGroundDetection;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_PlayerCamera> _camera;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Player> _player;
    std::vector<engine::Ref<WaterZone>> _waterZones;   // entry order, no duplicates
    std::array<engine::Vector3, 3> _safeLandBuffer{};  // ring of the last safe positions
    int _bufferIndex = 0;                              // next slot, the oldest
    float _bufferTimer = 0;                            // game seconds until the next sample may be taken
    engine::RoutineHandle _resetRoutine;
    bool _resetFadedOut = false;  // the running reset has darkened the view and paused the camera
    Corvo::Common::Utility::SecureEvent<> _fallResetEvent;
};
