/*
 * Adds movement and rotation requests to the base health. A hit first passes through the base
 * class, then replaces the current knock-back request, which UpdateBehaviour slows and finally
 * ends. Die installs a pair of requests that hold the body still and turned, and Revive takes them
 * away. This class owns the request objects while the mover's groups are handed plain pointers, so
 * each is ended with Destroy before it is released.
 */
#include "combat/damage/actor_health_and_death_character.h"

#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "combat/damage/hitbox_root.h"
#include "devtools/actor_debug.h"
#include "engine/core/math.h"
#include "engine/core/move_towards.h"
#include "engine/runtime/time.h"
#include "foundation/utility/extension_functions.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"

using Corvo::Common::Utility::ExtensionFunctions;

void Actor_HealthAndDeath_Character::InitializeBehaviour(Actor* newActor) {
    Actor_HealthAndDeath::InitializeBehaviour(newActor);
    // Starts far beyond the default stagger time, so no knock-back counts as running before the
    // first hit.
    _timeSinceHit = 1000;
}

void Actor_HealthAndDeath_Character::AssignActorReferences(Actor* newActor) {
    Actor_HealthAndDeath::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    _input = GetBehaviour<Actor_Input>();
    _debug = GetBehaviour<Actor_Debug>();
}

// constinit guarantees initialisation at compile time, so the gate does not depend on the order in
// which static objects are set up.
constinit const Gate Actor_HealthAndDeath_Character::kDamageGate{
    {GateState::Dodging, GateState::GameplayStopped}};

bool Actor_HealthAndDeath_Character::CanReceiveDamage() const {
    // The base ChangeHealth asks this too, so while the gate is closed healing and damage over
    // time are refused along with hits.
    return GateAllows(kDamageGate) && Actor_HealthAndDeath::CanReceiveDamage();
}

void Actor_HealthAndDeath_Character::DamageReceived(const DamageInfo& damageInfo) {
    Actor_HealthAndDeath::DamageReceived(damageInfo);
    // A hit the base refused for its amount moves nobody either.
    if (!CanReceiveDamage() || !std::isfinite(damageInfo.amount)) return;
    DestroyDamageSources();
    Actor_Movement* mover = _movement.Get();
    if (!mover) return;
    _timeSinceHit = 0;
    // The force becomes the starting velocity as it is, not scaled by the amount, so a hit of 0
    // still pushes.
    _damageMovementSource =
        std::make_unique<MovementSource>(damageInfo.force, nullptr, MovementPriorityLevel::GetHit,
                                         MovementSource::MotionType::Override, "Take Damage");
    mover->movementGroup().AddMovementSource(_damageMovementSource.get());
}

void Actor_HealthAndDeath_Character::Die(const DamageInfo& damageInfo) {
    Actor_HealthAndDeath::Die(damageInfo);
    DestroyDeadSources();
    Actor_Movement* mover = _movement.Get();
    if (!mover) return;
    // The body lies facing where the blow came from.
    const float yaw = ExtensionFunctions::AngleInDegrees(ExtensionFunctions::XZ(damageInfo.force)) + 180;
    _deadMovementSource =
        std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Dead,
                                         MovementSource::MotionType::Override, "Dead");
    mover->movementGroup().AddMovementSource(_deadMovementSource.get());
    _deadRotationSource = std::make_unique<RotationSource>(yaw, RotationPriorityLevel::Dead, "Dead", -1);
    mover->yawRotationGroup().AddRotationSource(_deadRotationSource.get());
    mover->AlignInputYaw(yaw);
}

void Actor_HealthAndDeath_Character::Revive(float fraction) {
    // The base raises the revive event first, so its listeners still find the death requests in
    // place.
    Actor_HealthAndDeath::Revive(fraction);
    DestroyDeadSources();
}

void Actor_HealthAndDeath_Character::UpdateBehaviour() {
    Actor_HealthAndDeath::UpdateBehaviour();
    const float dt = engine::Time::deltaTime();
    // With the default values, a push of speed 6 loses 10 per second: it reaches 2 after 0.4 s,
    // turns additive just below that, and is dropped at 0.5 s with about 1 left. The stagger time
    // ends it whatever speed remains.
    if (_timeSinceHit < staggerTime()) {
        if (MovementSource* knockBack = _damageMovementSource.get()) {
            knockBack->SetMovement(
                engine::math::MoveTowards(knockBack->movement(), {0, 0, 0}, _movementRecoverySpeed * dt));
            if (glm::length(knockBack->movement()) < _additiveMovementMaximum)
                knockBack->SetMotionType(MovementSource::MotionType::Additive);
        }
        _timeSinceHit += dt;
    } else {
        DestroyDamageSources();
    }
    // Only a fallen player gets up; a living one is not healed by the button.
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character && character->revive.onDown()) TryRevive(1);
}

void Actor_HealthAndDeath_Character::DebugBehaviour() {
    Actor_HealthAndDeath::DebugBehaviour();
    Actor_Debug* debug = _debug.Get();
    if (!debug) return;
    char line[96];  // formatted on the stack: the debug text costs no allocation per frame
    const auto written =
        fmt::format_to_n(line, sizeof line, "\nHealth: {:.2f} / {:.2f}", currentHealth(), maxHealth());
    // format_to_n reports the length the whole text would have had, which can exceed the buffer,
    // so the view is limited to the characters written.
    debug->DisplayText(std::string_view(line, written.size < sizeof line ? written.size : sizeof line));
}

void Actor_HealthAndDeath_Character::AssignDamageTeam(DamageTeam team) {
    // The base damageTeam reads just one root, so all of them are changed together to keep its
    // answer true for the others.
    if (HitboxRoot* root = hitboxRoot()) root->AssignDamageTeam(team);
    for (const engine::Ref<HitboxRoot>& entry : hitboxRoots())
        if (HitboxRoot* root = entry.Get()) root->AssignDamageTeam(team);
}

void Actor_HealthAndDeath_Character::DestroyDamageSources() {
    // Destroy has to come before reset, while the object still exists, because the mover's group
    // was given its bare pointer.
    if (_damageRotationSource) _damageRotationSource->Destroy();
    if (_damageMovementSource) _damageMovementSource->Destroy();
    _damageRotationSource.reset();
    _damageMovementSource.reset();
}

// Die calls this as well as Revive, so a new death never overwrites requests that have not been
// ended.
void Actor_HealthAndDeath_Character::DestroyDeadSources() {
    if (_deadMovementSource) _deadMovementSource->Destroy();
    if (_deadRotationSource) _deadRotationSource->Destroy();
    _deadMovementSource.reset();
    _deadRotationSource.reset();
}
