/*
 * Sorts the second player's distance to the lead into three bands at each update and answers with
 * nothing, a waypoint or a pull-back routine. The routine takes a movement override and a gravity
 * freeze, fades out, teleports, fades in and lets go. _run links it to the rest of the class: each
 * start and each abort raises the number, so a routine that finds a number other than its own at a
 * check ends there. Abort stops the routine from outside and gives back whatever it had taken.
 */
#include "player/multiplayer/actor_multiplayer_tether.h"

#include <cmath>
#include <utility>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/movement/actor_movement.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "story/missions/waypoint.h"
#include "story/missions/waypoints.h"

namespace {

constexpr const char* kTag = "Tether";
constexpr float kSideOffset = 1.5f;                        // metres from the lead player to the landing spot
constexpr float kCastDistance = 2.0f;                      // metres
constexpr float kCastHeight = 1.0f;                        // metres above the lead player's feet
constexpr float kEnclosedHeight = 3.0f;                    // metres above him when every side is walled
const engine::Vector3 kBoxHalfExtents{0.5f, 0.75f, 0.1f};  // a doorway-sized slab, thin along the cast

// The caller names the trigger by a pointer to member, so the null check on the global references
// is written only once.
void Fire(GlobalReferences::Trigger GlobalReferences::*trigger) {
    if (const GlobalReferences* globals = GlobalReferences::instance()) (globals->*trigger).Trigger(true);
}

Actor* Lead() {
    return Actor_Player::leadPlayer();
}

}  // namespace

Actor_MultiplayerTether::Actor_MultiplayerTether() = default;
Actor_MultiplayerTether::~Actor_MultiplayerTether() = default;

void Actor_MultiplayerTether::SetSprites(engine::Sprite* jorySprite, engine::Sprite* joryArrow) {
    _jorySprite = jorySprite;
    _joryArrow = joryArrow;
}

// ---- behaviour calls -----------------------------------------------------------------------------

void Actor_MultiplayerTether::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _player = GetBehaviour<Actor_Player>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _movement = GetBehaviour<Actor_Movement>();
}

void Actor_MultiplayerTether::UpdateBehaviour() {
    // Also false while a teleport is under way, so no distance is measured in mid-jump. A routine
    // already running is left alone here; only the waypoint goes.
    if (!Applies()) {
        RemoveWaypoint();
        return;
    }
    _distanceState = GetDistanceState();
    switch (_distanceState) {
        case DistanceState::TooFar:
            // During the fade the player is still too far away and this case comes up again, so
            // the handle keeps a second pull-back from starting.
            if (!_teleportRoutine) {
                const uint32_t run = _run;
                const engine::RoutineHandle started = StartRoutine(TeleportRoutine());
                // The routine raises _run itself before its first wait. From 4 it goes to 5 and
                // the handle is kept; if a listener aborts in that stretch it reads 6, and storing
                // the handle would undo the clearing Abort has just done.
                if (started && run + 1 == _run)
                    _teleportRoutine = started;  // not stopped in its first stretch
            }
            break;
        case DistanceState::Warning:
            if (const Actor* lead = Lead()) ShowWaypoint(lead->transform().position());
            break;
        case DistanceState::Normal:
            RemoveWaypoint();
            break;
    }
}

void Actor_MultiplayerTether::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    RemoveWaypoint();
    Abort();
}

void Actor_MultiplayerTether::OnDisable() {
    Abort();
}

// ---- queries -------------------------------------------------------------------------------------

bool Actor_MultiplayerTether::Applies() const {
    const Actor_Player* player = _player.Get();
    const Actor_Teleport* teleport = _teleport.Get();
    return player && !player->isLeadPlayer() && Actor_Player::players().size() > 1 && teleport &&
           !teleport->teleporting();
}

Actor_MultiplayerTether::DistanceState Actor_MultiplayerTether::GetDistanceState() const {
    const Actor* lead = Lead();
    const Actor* self = actor();
    if (lead == nullptr || self == nullptr) return DistanceState::Normal;
    const engine::Vector3 a = self->transform().position();
    const engine::Vector3 b = lead->transform().position();
    // Height is left out: 40 m straight above the lead counts as 0 and is Normal.
    const float distance = std::hypot(a.x - b.x, a.z - b.z);
    // A bound belongs to the farther band: with radii 20 and 30, 19.9 is Normal, 20 is Warning and
    // 30 is TooFar. The order of the tests expects the warning radius to be the smaller; with 40
    // and 30, a distance of 35 would read Normal.
    if (distance < _warningRadius) return DistanceState::Normal;
    if (distance < _teleportRadius) return DistanceState::Warning;
    return DistanceState::TooFar;
}

engine::Vector3 Actor_MultiplayerTether::FindSafeTeleportPosition() const {
    const Actor* lead = Lead();
    if (lead == nullptr) return actor() ? actor()->transform().position() : engine::Vector3(0, 0, 0);
    const engine::Transform& l = lead->transform();
    const engine::Vector3 feet = l.position();
    // With a half height of 0.75 m the box spans 0.25 to 1.75 m above the feet, so level floor,
    // which may be on the same Ground layer, is not hit.
    const engine::Vector3 origin = feet + engine::Vector3(0, kCastHeight, 0);
    const engine::Vector3 right = l.right();
    const engine::Vector3 forward = l.forward();
    const float yaw = engine::math::YawOf(forward);
    const int ground = engine::LayerMask::GetMask("Ground");
    struct Side {
        engine::Vector3 direction;
        float boxYaw;
    };
    // The box's thin side faces the way it is cast.
    const Side sides[] = {{right, yaw + 90}, {-right, yaw - 90}, {-forward, yaw + 180}, {forward, yaw}};
    // The array order is the order of preference, and the first cast without a hit wins. The cast
    // runs 2 m but the spot lies 1.5 m out, which leaves about half a metre to a wall just beyond
    // reach. Only the Ground layer blocks a side.
    for (const Side& side : sides) {
        engine::RaycastHit hit;
        if (!engine::Physics::BoxCast(origin, kBoxHalfExtents, side.direction, hit,
                                      engine::math::YawRotation(side.boxYaw), kCastDistance, ground))
            return feet + kSideOffset * side.direction;
    }
    return feet + engine::Vector3(0, kEnclosedHeight, 0);
}

// ---- the waypoint --------------------------------------------------------------------------------

void Actor_MultiplayerTether::ShowWaypoint(const engine::Vector3& leadPosition) {
    // A waypoint already on show is moved rather than rebuilt, so it follows the lead without
    // being registered again.
    if (_waypoint) {
        _waypoint->position = leadPosition;
        return;
    }
    _waypoint =
        std::make_shared<Waypoint>(leadPosition, _jorySprite, _joryArrow, Waypoint::DisplayType::Player2);
    const engine::Color grey(0.75f, 0.75f, 0.75f, 1), white(1, 1, 1, 1);
    _waypoint->overrideVertexGradient = engine::VertexGradient(grey, grey, white, white);
    Waypoints::AddWaypoint(_waypoint);
}

void Actor_MultiplayerTether::RemoveWaypoint() {
    if (!_waypoint) return;
    // Unregistering comes first, because after the reset there is no pointer left to pass.
    Waypoints::RemoveWaypoint(_waypoint.get());
    _waypoint.reset();
}

// ---- the pull-back -------------------------------------------------------------------------------

engine::Routine Actor_MultiplayerTether::TeleportRoutine() {
    const uint32_t run = ++_run;
    _tetherEvent.Invoke();
    // A listener may have aborted the pull-back. Nothing is held yet, so leaving here needs no
    // clean-up.
    if (run != _run) co_return;

    if (Actor_Movement* movement = _movement.Get()) {
        // Zero movement as an override at Cutscene level: requests of lower levels fall below the
        // group's cut-off and no longer move him.
        _movementSource = std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr,
                                                           MovementPriorityLevel::Cutscene,
                                                           MovementSource::MotionType::Override, kTag);
        movement->movementGroup().AddMovementSource(_movementSource.get());
        _gravityFreeze = std::make_unique<GravityFreeze>(kTag);
        movement->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
    }
    // Set before the trigger fires, so that an abort raised while it runs already finds the flag
    // in Release and fades the view back in.
    _fadedOut = true;
    Fire(&GlobalReferences::fadeToBlackFastP2Trigger);
    if (run != _run) co_return;
    co_await engine::WaitSeconds{kFadeSeconds};

    if (Actor_Teleport* teleport = _teleport.Get()) {
        // The spot is searched for only after the fade, since the lead may have moved during the
        // wait.
        teleport->Teleport(FindSafeTeleportPosition(), 0);
        if (run != _run) co_return;
        // The wait looks the behaviour up afresh each time it is tested, and so also ends if the
        // behaviour has gone.
        engine::Ref<Actor_Teleport> watched = teleport;
        engine::WaitWhile teleporting{[watched] {
            const Actor_Teleport* t = watched.Get();
            return t && t->teleporting();
        }};
        co_await std::move(teleporting);
    }

    // Cleared before the trigger, so an abort from here on does not start the fade-in a second
    // time.
    _fadedOut = false;
    Fire(&GlobalReferences::fadeFromBlackFastP2Trigger);
    if (run != _run) co_return;
    co_await engine::WaitSeconds{kFadeSeconds};

    // The hold is kept through the fade-in, so he stays put until that wait is over.
    _movementSource.reset();
    _gravityFreeze.reset();
    // Emptying the handle turns tethering() false and lets UpdateBehaviour start the next
    // pull-back.
    _teleportRoutine = {};
}

void Actor_MultiplayerTether::Release() {
    _movementSource.reset();
    _gravityFreeze.reset();
    // The flag is cleared before the trigger fires, so a repeated or nested Release does not fade
    // again.
    if (std::exchange(_fadedOut, false)) Fire(&GlobalReferences::fadeFromBlackFastP2Trigger);
}

void Actor_MultiplayerTether::Abort() {
    ++_run;  // even with nothing held yet: a pull-back in its first stretch ends at its next step
    // The member is emptied before the stop, so a nested Abort finds no routine to stop twice.
    const engine::RoutineHandle routine = std::exchange(_teleportRoutine, {});
    if (routine) StopRoutine(routine);
    Release();
}
