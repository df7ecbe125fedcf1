/*
 * Runs the fighter's animation on two clocks. The frame update advances the timers since the last
 * attack and aggro, derives stance and attack layer weight from them, and eases the extra roll and
 * pitch. The fixed step moves the detached mesh holder after the actor and turns it by those eased
 * angles. Sibling events fire animator triggers in between, and jumps, landings and teleports also
 * change _positionVelocity, the state that the holder's smoothing carries from step to step.
 */
#include "presentation/animation/actor_animation_fighter.h"

#include <limits>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_dodge.h"
#include "combat/attacks/attack.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/actor_water.h"
#include "player/input/actor_input.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/traversal/actor_ledge_grab.h"
#include "story/conversations/actor_conversation.h"

namespace {

using engine::math::Clamp01;

// Indexed by _attackIndex, so the order and the count must match the modulo in PlayAttack.
constexpr const char* kAttackBase[3] = {"Attack_Base0", "Attack_Base1", "Attack_Base2"};

constexpr float kAttackBlendInUntil = 0.05f;  // seconds since attacking during which the layer rises
constexpr float kAttackBlendIn = 0.025f;      // smooth time, seconds
constexpr float kAttackBlendOut = 0.15f;      // smooth time, seconds
constexpr float kMeshSmooth = 0.05f;          // smooth time, seconds
constexpr float kMeshSmoothOnPlatform = 0.015f;
// Passed to SmoothDamp as its top speed, so the smoothing time alone limits how fast a value
// catches up.
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

}  // namespace

// ---- Life cycle -------------------------------------------------------------------------------------

void Actor_Animation_Fighter::InitializeBehaviour(Actor* newActor) {
    Actor_Animation::InitializeBehaviour(newActor);
    // From here on the holder lives at the scene root and follows the actor at each fixed step.
    if (engine::GameObject* holder = _meshHolder.Get()) holder->transform().SetParent(nullptr, true);
    // Both start beyond kCombatIdleDelay, so a newly initialised actor counts as relaxed and not
    // as having just fought.
    _timeSinceAttacking = 100;
    _timeSinceAggro = 100;
}

void Actor_Animation_Fighter::AssignActorReferences(Actor* newActor) {
    Actor_Animation::AssignActorReferences(newActor);
    // Without an animator all the siblings below stay unassigned, and the update steps return
    // early as well.
    if (!animator()) return;
    _attack = GetBehaviour<Actor_Attack>();
    _dodge = GetBehaviour<Actor_Dodge>();
    _ledgeGrab = GetBehaviour<Actor_LedgeGrab>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _player = GetBehaviour<Actor_Player>();
    _water = GetBehaviour<Actor_Water>();

    if (Actor_Attack* attack = _attack.Get()) {
        attack->attackStartEvent().AddListener(this, &Actor_Animation_Fighter::PlayAttack);
        attack->attackCancelEvent().AddListener(this, &Actor_Animation_Fighter::CancelAttack);
    }
    if (Actor_Dodge* dodge = _dodge.Get())
        dodge->dodgeEvent().AddListener(this, &Actor_Animation_Fighter::PlayDodge);
    if (Actor_LedgeGrab* ledge = _ledgeGrab.Get()) {
        ledge->ledgeGrabEvent().AddListener(this, &Actor_Animation_Fighter::PlayLedgeGrab);
        ledge->hopUpEvent().AddListener(this, &Actor_Animation_Fighter::PlayHopUp);
        ledge->landEvent().AddListener(this, &Actor_Animation_Fighter::PlayLandAfterLedgeGrab);
    }
    if (Actor_Teleport* teleport = _teleport.Get())
        teleport->teleportEndEvent().AddListener(this, &Actor_Animation_Fighter::TeleportReceived);
}

void Actor_Animation_Fighter::TerminateBehaviour() {
    Actor_Animation::TerminateBehaviour();
    // Detached, the holder no longer goes with the actor's hierarchy.
    if (engine::GameObject* holder = _meshHolder.Get()) engine::Destroy(holder);
}

// ---- Every frame ------------------------------------------------------------------------------------

void Actor_Animation_Fighter::UpdateBehaviour() {
    Actor_Animation::UpdateBehaviour();
    engine::Animator* animator = this->animator();
    if (!animator) return;
    const float deltaTime = engine::Time::deltaTime();

    const Actor_Player* player = _player.Get();
    // Actors without a player sibling never reset this timer, so only attacking can put them in
    // the combat stance.
    _timeSinceAggro =
        player && player->HasAggro() ? 0 : engine::math::MoveTowards(_timeSinceAggro, kTimerCap, deltaTime);

    const Actor_Attack* attack = _attack.Get();
    if (attack && attack->attacking()) {
        _timeSinceAttacking = 0;
    } else {
        _timeSinceAttacking = engine::math::MoveTowards(_timeSinceAttacking, kTimerCap, deltaTime);
        // Every such frame, not once: the state machine leaves an attack pose whenever it can.
        if (_timeSinceAttacking > kCancelAfter) CancelAttack();
    }

    // The share of the gap closed grows with the frame time: at 60 frames a second it is about a
    // sixth, so a gap of 30 degrees shrinks by 5 in the first frame. The clamp matters for frames
    // longer than 0.1 s, which would otherwise overshoot the target.
    _currentRoll += (_targetRoll - _currentRoll) * Clamp01(deltaTime * 10);
    _currentPitch += (_targetPitch - _currentPitch) * Clamp01(deltaTime * 10);

    // Both timers must pass 3 s; a recent attack or recent aggro alone keeps the stance. The
    // stance is taken up at rate 10 and given up at rate 4, so it comes quickly and fades slowly.
    const bool relaxed = _timeSinceAttacking > kCombatIdleDelay && _timeSinceAggro > kCombatIdleDelay;
    // The eased value is kept in the animator parameter itself, not in a field, so anything else
    // that writes "CombatIdle" shifts the easing.
    const float combatIdle = animator->GetFloat("CombatIdle");
    const float target = relaxed ? 0.0f : 1.0f;
    animator->SetFloat("CombatIdle",
                       combatIdle + (target - combatIdle) * Clamp01(deltaTime * (relaxed ? 4.0f : 10.0f)));

    // The timer is 0 during an attack, so the weight rises throughout it and for 0.05 s
    // afterwards, then falls more slowly. Both branches share one velocity, which keeps the weight
    // from kinking when the direction changes.
    if (_timeSinceAttacking < kAttackBlendInUntil)
        _attackBlendValue = engine::math::SmoothDamp(_attackBlendValue, 1, _attackBlendVelocity,
                                                     kAttackBlendIn, kUnlimited, deltaTime);
    else
        _attackBlendValue = engine::math::SmoothDamp(_attackBlendValue, 0, _attackBlendVelocity,
                                                     kAttackBlendOut, kUnlimited, deltaTime);
    // A controller without an "Attack" layer yields a negative index; the blend value is still
    // tracked, but no weight is set.
    if (const int layer = animator->GetLayerIndex("Attack"); layer >= 0)
        animator->SetLayerWeight(layer, _attackBlendValue);

    const Actor_Water* water = _water.Get();
    // Written every frame so that the multiplier returns to 1 as soon as the actor leaves the
    // water.
    animator->SetFloat("MoveSpeedMultiplier", water && water->inWater() ? water->waterThiccness() : 1.0f);

    UpdateMeshDisplay();
}

// While the lead player's conversation holds gameplay, the second player is neither seen nor heard
// from: his model is hidden and his input held off, renewed every frame so that it lasts a few
// frames past the conversation's end.
void Actor_Animation_Fighter::UpdateMeshDisplay() {
    const Actor_Player* player = _player.Get();
    // The lead player and actors that are not players are never hidden here.
    if (!player || player->isLeadPlayer()) return;
    // Stays false when there is no lead or no conversation behaviour, so a model hidden earlier is
    // shown again.
    bool hidden = false;
    if (!Actor_Player::players().empty())
        if (const Actor* lead = Actor_Player::players().front().Get())
            if (const auto* conversation = lead->GetBehaviour<Actor_Conversation>())
                hidden = conversation->gameplayStopped();
    // Equality means the holder is in the wrong state: active while it should be hidden, or
    // inactive while it should show. SetActive is thus called only on a change.
    if (engine::GameObject* holder = _meshHolder.Get(); holder && holder->activeSelf() == hidden)
        holder->SetActive(!hidden);
    if (!hidden) return;
    if (Actor_Input* input = GetBehaviour<Actor_Input>()) {
        input->DisableCharacterInputForFrames(kHiddenInputFrames);
        input->DisableMenuInputForFrames(kHiddenInputFrames);
    }
}

// ---- The mesh holder --------------------------------------------------------------------------------

void Actor_Animation_Fighter::FixedUpdateBehaviour() {
    Actor_Animation::FixedUpdateBehaviour();
    if (!animator()) return;
    MoveMesh();
    RotateMesh();
}

void Actor_Animation_Fighter::MoveMesh() {
    engine::GameObject* holder = _meshHolder.Get();
    if (!holder) return;
    const Actor_Movement* movement = this->movement();
    const CustomCharacterController* controller = movement ? movement->customCharacterController() : nullptr;
    // On a moving platform the shorter time keeps the model from visibly lagging behind the ground
    // that carries it.
    const float smoothTime =
        controller && controller->currentMovingPlatform() ? kMeshSmoothOnPlatform : kMeshSmooth;
    // Runs on the fixed time step because it is called from FixedUpdateBehaviour;
    // _positionVelocity is both read and updated here.
    holder->transform().SetPosition(
        engine::math::SmoothDamp(holder->transform().position(), ActorTransform().position(),
                                 _positionVelocity, smoothTime, kUnlimited, engine::Time::fixedDeltaTime()));
}

// The actor's rotation is taken over at once, with no smoothing of its own; only the extra angles
// are eased, and that happens in UpdateBehaviour.
void Actor_Animation_Fighter::RotateMesh() {
    engine::GameObject* holder = _meshHolder.Get();
    if (!holder) return;
    // The extra turn is in the holder's own space: roll about its forward axis, pitch about its right.
    holder->transform().SetRotation(ActorTransform().rotation() *
                                    engine::math::Euler(_currentPitch, 0, _currentRoll));
}

void Actor_Animation_Fighter::SnapMesh() {
    if (engine::GameObject* holder = _meshHolder.Get())
        holder->transform().SetPosition(ActorTransform().position());
    // Leftover velocity would carry the holder off the actor again at the next fixed step.
    _positionVelocity = {0, 0, 0};
}

void Actor_Animation_Fighter::ShiftMesh(const engine::Vector3& amount) {
    // The velocity is kept, unlike in SnapMesh, so the smoothing already under way continues from
    // the shifted place.
    if (engine::GameObject* holder = _meshHolder.Get()) holder->transform().Translate(amount);
}

void Actor_Animation_Fighter::SetRoll(float roll, bool useSmoothing) {
    _targetRoll = roll;
    // With target and current equal, the easing in UpdateBehaviour has no gap left to close and
    // the angle holds.
    if (!useSmoothing) _currentRoll = roll;
}

void Actor_Animation_Fighter::SetPitch(float pitch, bool useSmoothing) {
    _targetPitch = pitch;
    if (!useSmoothing) _currentPitch = pitch;
}

void Actor_Animation_Fighter::SnapToActorPosition() {
    // This does not place the holder on the actor as SnapMesh does. A velocity of 2 m/s becomes 4,
    // and the next MoveMesh starts from that; a holder at rest has zero velocity and is
    // unaffected.
    _positionVelocity *= 2;
}

// ---- Events -----------------------------------------------------------------------------------------

void Actor_Animation_Fighter::PlayJump() {
    SnapToActorPosition();
    Actor_Animation::PlayJump();
}

void Actor_Animation_Fighter::PlayLand() {
    // Hanging from a ledge is no landing; the grab plays its own.
    if (const Actor_LedgeGrab* ledge = _ledgeGrab.Get(); ledge && ledge->grabbing()) return;
    SnapToActorPosition();
    Actor_Animation::PlayLand();
}

void Actor_Animation_Fighter::PlayAttack(Attack* attack) {
    engine::Animator* animator = this->animator();
    if (!animator) return;
    // Three slots in turn, so each attack's clip blends in from the last one's.
    _attackIndex = (_attackIndex + 1) % 3;
    if (engine::AnimatorOverrideController* aoc = overrideController())
        aoc->SetClip(kAttackBase[_attackIndex], attack ? attack->characterAnimation() : nullptr);
    animator->SetInteger("AttackIndex", _attackIndex);
    animator->SetTrigger("Attack");
}

void Actor_Animation_Fighter::CancelAttack() {
    // Reached both from the attack runner's cancel event and from the timeout in UpdateBehaviour,
    // so an override must tolerate being called every frame.
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("CancelAttack");
}

void Actor_Animation_Fighter::PlayDodge() {
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("Dodge");
}

void Actor_Animation_Fighter::PlayLedgeGrab() {
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("LedgeGrab");
}

void Actor_Animation_Fighter::PlayHopUp() {
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("HopUp");
}

void Actor_Animation_Fighter::PlayLandAfterLedgeGrab() {
    // Sets the trigger directly and does not go through PlayLand, whose check for an ongoing grab
    // could swallow this landing.
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("Land");
}
