#include "player/actor/actor_teleport.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/extension_functions.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/actor/actor.h"
#include "player/actor/actor_death_reset.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_water.h"
#include "player/camera/cam_behav_player_new.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/gravity_freeze.h"
#include "world/streaming/region_loading.h"

namespace {

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::OpenWorld::RegionLoading::RegionLoading;

constexpr const char* kTag = "Teleport";

bool RegionsLoading() {
    return !RegionLoading::regionsCurrentlyLoading().empty();
}

}  // namespace

Actor_Teleport::Actor_Teleport() = default;
Actor_Teleport::~Actor_Teleport() = default;

// ---- authoring -----------------------------------------------------------------------------------

void Actor_Teleport::SetTeleportBeacon(engine::GameObject* beacon) {
    _teleportBeacon = beacon;
}

void Actor_Teleport::SetCameraBehaviour(CamBehav_PlayerNew* cameraBehaviour) {
    _cameraBehaviour = cameraBehaviour;
}

// ---- behaviour calls -----------------------------------------------------------------------------

void Actor_Teleport::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    _player = GetBehaviour<Actor_Player>();
    _deathReset = GetBehaviour<Actor_DeathReset>();
}

void Actor_Teleport::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // The beacon marks a place in the world, not one relative to the actor.
    if (engine::GameObject* beacon = _teleportBeacon.Get()) beacon->transform().SetParent(nullptr, true);
    // Never removed: the events drop the handlers of a destroyed behaviour by themselves.
    if (const GlobalReferences* globals = GlobalReferences::instance()) {
        if (auto* event = globals->teleportPlayerToPositionEvent.Get())
            GameEventManager::AddListener(event, this, &Actor_Teleport::TeleportToPositionReceived);
        if (auto* event = globals->teleportPlayerToObjectEvent.Get())
            GameEventManager::AddListener(event, this, &Actor_Teleport::TeleportToObjectReceived);
    }
}

void Actor_Teleport::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    Abort();
    if (engine::GameObject* beacon = _teleportBeacon.Get()) engine::Destroy(beacon);
}

void Actor_Teleport::OnDisable() {
    Abort();
}

// ---- commands ------------------------------------------------------------------------------------

void Actor_Teleport::Teleport(const engine::Vector3& position, float angle, bool useEvent, bool useDelay,
                              SecondPlayerOffset offset) {
    if (!useEvent) {
        PerformTeleport(position, angle, useDelay, offset);
        return;
    }
    engine::GameObject* beacon = _teleportBeacon.Get();
    const GlobalReferences* globals = GlobalReferences::instance();
    auto* event = globals ? globals->teleportPlayerToObjectEvent.Get() : nullptr;
    if (beacon == nullptr || event == nullptr) {
        // Nothing could tell the other actors; this one at least goes where it was sent.
        engine::Log::Error(
            "Actor_Teleport on \"{}\": a teleport of every player needs {}; only this actor is teleported. "
            "Assign the beacon and the global references' teleportPlayerToObjectEvent.",
            gameObject().name(), beacon == nullptr ? "a teleport beacon" : "the teleport-to-object event");
        PerformTeleport(position, angle, useDelay);
        return;
    }
    beacon->transform().SetPositionAndRotation(position, engine::math::YawRotation(angle));
    GameEventTrigger trigger(event);
    trigger.objects.push_back({"PositionObject", engine::Ref<engine::Object>(beacon)});
    trigger.Trigger(false);
}

void Actor_Teleport::PerformTeleport(const engine::Vector3& position, float angle, bool useDelay,
                                     SecondPlayerOffset offset) {
    // `_teleporting` covers the stretch before the first wait, which runs inside StartRoutine.
    if (_teleportRoutine || _teleporting) return;
    const engine::RoutineHandle started = StartRoutine(TeleportRoutine(position, angle, useDelay, offset));
    // A routine that already ended (stopped inside its first stretch) leaves nothing to hold.
    if (started && _run == _startedRun) _teleportRoutine = started;
}

// ---- game-event handlers -------------------------------------------------------------------------

void Actor_Teleport::TeleportToPositionReceived(const GameEventInfo& payload) {
    const auto* target = dynamic_cast<const PositionData*>(payload.GetObject("Position"));
    if (target == nullptr) return;
    PerformTeleport(target->position, target->angle, false);
}

void Actor_Teleport::TeleportToObjectReceived(const GameEventInfo& payload) {
    const auto* target = dynamic_cast<const engine::GameObject*>(payload.GetObject("PositionObject"));
    if (target == nullptr) return;
    PerformTeleport(target->transform().position(), target->transform().eulerAngles().y, false);
}

// ---- the routine ---------------------------------------------------------------------------------

engine::Routine Actor_Teleport::TeleportRoutine(engine::Vector3 position, float angle, bool useDelay,
                                                SecondPlayerOffset offset) {
    // Each run has its number: a call-out (an event, a listener) that stops this teleport leaves a
    // different number behind, and the routine ends at once instead of switching things off again.
    const uint32_t run = ++_run;
    _startedRun = run;
    if (useDelay) co_await engine::WaitSeconds{kDelaySeconds};

    _teleporting = true;
    if (const Actor_Player* player = _player.Get();
        player && !player->isLeadPlayer() && offset == SecondPlayerOffset::Beside)
        position += Corvo::Common::Utility::ExtensionFunctions::AngleToVector3Direction(angle);
    // Where he was put is safe by design: an all-players reset right after brings him back here.
    if (Actor_DeathReset* deathReset = _deathReset.Get()) deathReset->SetLastSafePos(position);
    _teleportStartEvent.Invoke();
    if (run != _run) co_return;

    SwitchOff();
    if (Actor* owner = actor()) {
        owner->transform().SetPosition(position);
        if (CustomCharacterController* controller = _switchedOff.Get())
            if (engine::Rigidbody* body = controller->rigidbody()) body->MovePosition(position);
    }
    if (Actor_Movement* movement = _movement.Get()) {
        _gravityFreeze = std::make_unique<GravityFreeze>(kTag);
        movement->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
        movement->AlignInputYaw(angle);
        if (run != _run) co_return;
    }
    if (Actor* owner = actor()) owner->transform().SetRotation(engine::math::YawRotation(angle));
    if (CamBehav_PlayerNew* orbit = _cameraBehaviour.Get(); orbit && orbit->gameObject().activeSelf()) {
        if (Actor* owner = actor()) owner->transform().SetRotation(engine::math::YawRotation(angle));
        orbit->ResetCameraRotation(false);
    }
    _teleportEndEvent.Invoke();
    if (run != _run) co_return;

    co_await engine::NextFrame{};
    {
        engine::WaitWhile loading{&RegionsLoading};
        co_await std::move(loading);
    }
    co_await engine::NextFrame{};

    // Where he was put is the water's safe land too: a fall right after brings him back here.
    if (Actor* owner = actor())
        if (Actor_Water* water = owner->GetBehaviour<Actor_Water>()) water->FillBuffer(position);
    SwitchOn();
    _teleporting = false;
    _teleportRoutine = {};
}

void Actor_Teleport::SwitchOff() {
    Actor_Movement* movement = _movement.Get();
    CustomCharacterController* controller = movement ? movement->customCharacterController() : nullptr;
    if (movement) _colliderDisabler = movement->colliders().AddDisabler(kTag);
    if (controller == nullptr) return;
    controller->DisableColliders();
    controller->DisableSnapToGround();
    controller->SetEnabled(false);
    _switchedOff = controller;
}

void Actor_Teleport::SwitchOn() {
    _gravityFreeze.reset();
    _colliderDisabler.reset();
    CustomCharacterController* controller = _switchedOff.Get();
    _switchedOff = nullptr;
    if (controller == nullptr) return;
    controller->SetEnabled(true);
    // Another party's disabler keeps them off; the mover honours it at its next step anyway.
    const Actor_Movement* movement = _movement.Get();
    if (movement == nullptr || movement->collidersEnabled()) controller->EnableColliders();
    controller->EnableSnapToGround();
}

void Actor_Teleport::Abort() {
    ++_run;  // even with nothing held yet: a run in its first stretch ends at its next step
    const engine::RoutineHandle routine = std::exchange(_teleportRoutine, {});
    if (routine) StopRoutine(routine);
    SwitchOn();
    _teleporting = false;
}
