/*
 * Does two jobs for one actor: it tracks the shallow zones the actor stands in, which drive
 * splashes and ripples, and it brings the actor back to land after a fall. Each frame drops dead
 * zones, samples a position on safe ground into a ring of three, then moves the ripples.
 * ResetToSafety starts a routine that darkens the view, teleports to the oldest sample, brings the
 * view back and raises the reset event. _resetRoutine marks a reset under way and _resetFadedOut
 * that view and camera are still owed back; AbandonReset relies on both when the routine is cut
 * short.
 */
#include "player/actor/actor_water.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/core/timer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/extra_math.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_safe_ground_detection.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/actor_player_camera.h"
#include "player/movement/actor_movement.h"
#include "player/multiplayer/multiplayer.h"

// ---- Zones ----------------------------------------------------------------------------------------

void Actor_Water::RegisterWaterZone(WaterZone* zone) {
    if (!zone) return;
    // A zone already held keeps its place, because list order decides which zone FirstZone picks.
    if (std::none_of(_waterZones.begin(), _waterZones.end(),
                     [zone](const engine::Ref<WaterZone>& held) { return held.Get() == zone; }))
        _waterZones.emplace_back(zone);
}

void Actor_Water::RemoveWaterZone(WaterZone* zone) {
    // The rest keep their order: with A entered before B, removing A makes B the first zone.
    std::erase_if(_waterZones, [zone](const engine::Ref<WaterZone>& held) { return held.Get() == zone; });
}

void Actor_Water::CleanWaterZones() {
    // This only keeps the list short; FirstZone and UpdateRipples skip dead handles themselves, so
    // queries between two cleanings still come out right.
    std::erase_if(_waterZones, [](const engine::Ref<WaterZone>& held) { return !held; });
}

const WaterZone* Actor_Water::FirstZone() const {
    for (const engine::Ref<WaterZone>& zone : _waterZones)
        if (const WaterZone* live = zone.Get()) return live;  // a destroyed zone no longer holds
    return nullptr;
}

// ---- The fall reset -------------------------------------------------------------------------------

void Actor_Water::FillBuffer(const engine::Vector3& position) {
    // Filling all three slots gives a reset before the first sample somewhere to go, wherever
    // _bufferIndex stands.
    _safeLandBuffer.fill(position);
}

bool Actor_Water::CanReset() const {
    const Actor_Teleport* teleport = _teleport.Get();
    return !(teleport && teleport->teleporting());
}

void Actor_Water::ResetToSafety() {
    // A request during a teleport or a running reset is dropped, not queued.
    if (!CanReset() || _resetRoutine) return;
    _resetRoutine = StartRoutine(ResetToSafetyRoutine());
}

engine::Routine Actor_Water::ResetToSafetyRoutine() {
    FireFade(true);
    if (Actor_PlayerCamera* camera = _camera.Get()) camera->Pause();
    _resetFadedOut = true;
    // The jump waits out the fade so that it happens behind a dark view.
    co_await engine::WaitSeconds{kResetFade};

    // _bufferIndex is the slot to be written next, hence the oldest. After samples in slots 0 and
    // 1 it is 2, which still holds the FillBuffer position; after a third it is 0 again, the first
    // sample.
    const engine::Vector3 safe = _safeLandBuffer[static_cast<size_t>(_bufferIndex % 3)];  // the oldest
    if (Actor_Teleport* teleport = _teleport.Get()) teleport->Teleport(safe, 0);
    if (Actor_PlayerCamera* camera = _camera.Get()) camera->Unpause();
    Corvo::Common::GameEvents::GameEventManager::Execute(_eventsOnReset);
    co_await engine::WaitSeconds{kResetFade};

    FireFade(false);
    _resetFadedOut = false;
    // Cleared before the event is raised, so that a listener asking for another reset is not
    // turned away by the check in ResetToSafety.
    _resetRoutine = {};
    _fallResetEvent.Invoke();
}

void Actor_Water::FireFade(bool toBlack) const {
    // An actor without a player behaviour is still moved by a reset, but no fade is triggered for
    // it.
    if (!_player) return;
    const GlobalReferences* globals = GlobalReferences::instance();
    if (!globals) return;
    // Split screen darkens only the falling player's half.
    const bool split = Multiplayer::multiplayer() && Multiplayer::cameraSplit();
    const bool lead = _player->isLeadPlayer();
    const GlobalReferences::Trigger& trigger =
        split ? (toBlack ? (lead ? globals->fadeToBlackFastP1Trigger : globals->fadeToBlackFastP2Trigger)
                         : (lead ? globals->fadeFromBlackFastP1Trigger : globals->fadeFromBlackFastP2Trigger))
              : (toBlack ? globals->fadeToBlackFastTrigger : globals->fadeFromBlackFastTrigger);
    trigger.Trigger(true);
}

// A reset cut short (the behaviour removed, its object switched off) would leave the view dark and
// the camera held for good: give both back, as its end would have.
void Actor_Water::AbandonReset() {
    if (!_resetRoutine) return;
    // The handle stays set when a deactivated object has lost its routine, so a set handle alone
    // does not prove there is something to stop.
    if (engine::Routines::IsRunning(_resetRoutine)) StopRoutine(_resetRoutine);
    _resetRoutine = {};
    // Nothing is owed back unless the routine got as far as darkening the view. The flag is
    // cleared first, so the view and camera are given back once.
    if (!_resetFadedOut) return;
    _resetFadedOut = false;
    if (Actor_PlayerCamera* camera = _camera.Get()) camera->Unpause();
    FireFade(false);
}

// ---- Footsteps ------------------------------------------------------------------------------------

void Actor_Water::RunStepReceived(const Foot&) {
    Splash();
}

void Actor_Water::WalkStepReceived(const Foot&) {
    Splash();
}

void Actor_Water::Splash() {
    // Step events arrive on dry ground too; only those inside a zone make a sound.
    if (!inWater() || _splashEvent.empty()) return;
    const Actor* owner = actor();
    const engine::Vector3 feet = owner ? owner->transform().position() : transform().position();
    engine::Audio::PlayOneShot(_splashEvent, feet + engine::Vector3(0, kSplashHeight, 0));
}

// ---- The frame ------------------------------------------------------------------------------------

void Actor_Water::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    CleanWaterZones();
    // The timer restarts only after a sample, so kSampleInterval is the least spacing between
    // samples. Once it has run out, the first frame on safe ground takes the next one.
    if (engine::TimeExceeds(_bufferTimer, 0)) {
        _bufferTimer -= engine::Time::deltaTime();
    } else if (resetting()) {
        // Whatever he stands on after falling in (a pool's bed) is no place to be brought back to.
    } else if (const Actor_SafeGroundDetection* safe = _safeGroundDetection.Get();
               safe && safe->onSafeGround()) {
        const Actor* owner = actor();
        _safeLandBuffer[static_cast<size_t>(_bufferIndex)] =
            owner ? owner->transform().position() : transform().position();
        // The index runs 0, 1, 2, 0, so each new sample overwrites the oldest.
        _bufferIndex = (_bufferIndex + 1) % 3;
        _bufferTimer = kSampleInterval;
    }
    UpdateRipples();
}

void Actor_Water::UpdateRipples() {
    engine::ParticleSystem* ripples = _waterRipples.Get();
    if (!ripples) return;
    // The system is stopped once on leaving the water, not on every dry frame.
    if (!inWater()) {
        if (ripples->isPlaying()) ripples->Stop();
        return;
    }
    const Actor* owner = actor();
    const engine::Vector3 probe =
        (owner ? owner->transform().position() : transform().position()) + engine::Vector3(0, kRippleLift, 0);
    // If no held zone has a collider, the ripples stay at the probe point.
    engine::Vector3 surface = probe;
    float nearest = std::numeric_limits<float>::infinity();
    for (const engine::Ref<WaterZone>& zone : _waterZones) {
        const WaterZone* live = zone.Get();
        const engine::Collider* collider = live ? live->GetComponent<engine::Collider>() : nullptr;
        if (!collider) continue;
        const engine::Vector3 point = collider->ClosestPoint(probe);
        const float distance = glm::distance(point, probe);
        // Unlike waterThiccness, which takes the first zone entered, this takes the nearest one;
        // at equal distance the earlier entry wins.
        if (distance < nearest) {
            nearest = distance;
            surface = point;
        }
    }
    engine::Vector3 velocity(0, 0, 0);
    if (const Actor_Movement* mover = _movement.Get())
        if (const CustomCharacterController* controller = mover->customCharacterController())
            if (const engine::Rigidbody* body = controller->rigidbody()) velocity = body->velocity();
    // Horizontal velocity shifts the ripples along the direction of travel; vertical velocity is
    // left out, so jumping or sinking does not move them off the surface.
    ripples->transform().SetPosition({surface.x + velocity.x * kRippleLead, surface.y + kRippleDrop,
                                      surface.z + velocity.z * kRippleLead});
    const float speed = glm::length(engine::Vector2(velocity.x, velocity.z));
    // Speeds 0 to 5 map onto multipliers 1.5 to 10, so someone standing still makes ripples too.
    ripples->SetEmissionRateMultiplier(Corvo::Common::Utility::ExtraMath::Map(speed, 0, 5, 1.5f, 10));
    if (!ripples->isPlaying()) ripples->Play();
}

// ---- Behaviour calls ------------------------------------------------------------------------------

void Actor_Water::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    const GlobalReferences* globals = GlobalReferences::instance();
    const PositionData* start = globals ? globals->gameStartPosition.Get() : nullptr;
    // Without a start position the buffer falls back to the world origin until real samples
    // replace it.
    FillBuffer(start ? start->position : engine::Vector3(0, 0, 0));
}

void Actor_Water::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    // Any of these may be missing, and each use checks its handle. Without ground detection no
    // sample is taken, so a reset returns to the FillBuffer position.
    _safeGroundDetection = GetBehaviour<Actor_SafeGroundDetection>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _camera = GetBehaviour<Actor_PlayerCamera>();
    _movement = GetBehaviour<Actor_Movement>();
    _player = GetBehaviour<Actor_Player>();
    // Waits for Actor_Sound: when the actor has one, its animation-event receiver replaces the
    // authored _animEvents here, before the step events are subscribed.
    if (AnimEvents_Actor* events = _animEvents.Get()) {
        events->runStepEvent().AddListener(this, &Actor_Water::RunStepReceived);
        events->walkStepEvent().AddListener(this, &Actor_Water::WalkStepReceived);
    }
}

void Actor_Water::TerminateBehaviour() {
    AbandonReset();
}

void Actor_Water::OnDisable() {
    // A switched-off component keeps its routines; a deactivated object loses them.
    if (!gameObject().activeInHierarchy()) AbandonReset();
}

void Actor_Water::OnDestroy() {
    // Does nothing if TerminateBehaviour or OnDisable got there first, since the handle is then
    // already empty.
    AbandonReset();
}
