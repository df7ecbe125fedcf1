/*
 * Drives an animated model from the actor's other behaviours, partly by polling and partly by
 * events. InitializeBehaviour installs a private copy of the clip slots, and AssignActorReferences
 * caches the sibling behaviours and subscribes the handlers. UpdateBehaviour polls movement and
 * conversation into animator parameters, while the handlers set triggers and a squash target that
 * UpdateFalling eases back to neutral. Conversation actions also fill clip slots and choose the
 * point toward which LateUpdateBehaviour tilts the head.
 */
#include "presentation/animation/actor_animation.h"

#include <algorithm>
#include <cmath>

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "story/activities/cutscenes.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/con_act_animation.h"
#include "story/conversations/con_act_speak.h"
#include "story/interaction/actor_interaction.h"
#include "story/interaction/interactable.h"

namespace {

using engine::math::Clamp01;

// The two slot pairs a conversation clip alternates between, so a new clip blends in from the last.
constexpr const char* kConversationBase[2] = {"Conversation_Base0", "Conversation_Base1"};
constexpr const char* kConversationLoop[2] = {"Conversation_Loop0", "Conversation_Loop1"};

constexpr float kFallSwingSeconds = 0.2f;  // a full swing of the "Falling" layer
constexpr float kJumpBlendSpeed = 5;       // m/s upward maps to -1, downward to 1
constexpr float kJumpSquash = 1.2f;
constexpr float kLandSquash = 0.75f;
constexpr float kLookHeightBlend = 0.666f;  // toward the target's head height from our own

// value += (target - value) x clamp01(dt x rate)
float Ease(float value, float target, float deltaTime, float rate) {
    // The clamp keeps a long frame from overshooting. At rate 10, a 0.02 s frame covers a fifth of
    // the gap, and one of 0.1 s or more lands exactly on the target.
    return value + (target - value) * Clamp01(deltaTime * rate);
}

// Where a behaviour's actor stands: behaviours may sit on a child of the actor's object (a form's).
engine::Vector3 ActorPosition(const ActorBehaviour& behaviour) {
    const Actor* actor = behaviour.actor();
    return (actor ? actor->gameObject() : behaviour.gameObject()).transform().position();
}

}  // namespace

// ---- Life cycle -------------------------------------------------------------------------------------

void Actor_Animation::SetOverrideController(engine::AnimatorOverrideController* aoc) {
    // The old copy has to be released while _aoc still refers to it. Clearing the ownership flag
    // also lets the next initialisation copy the new template.
    ReleaseCopy();
    _aoc = aoc;
}

void Actor_Animation::ReleaseCopy() {
    // Only a copy made by this driver is unloaded; an authored template may be in use by other
    // actors.
    if (_ownsCopy) engine::Assets::Unload(_aoc.Get());
    _ownsCopy = false;
}

void Actor_Animation::OnDestroy() {
    ReleaseCopy();
}

void Actor_Animation::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Clip slots are written per actor: a shared template would hand one actor's attack clip to
    // every other actor built from it. One copy for the actor's whole life: initialisation runs
    // again at every form switch.
    if (const engine::AnimatorOverrideController* source = _aoc.Get(); source && !_ownsCopy) {
        _aoc = engine::AnimatorOverrideController::CreateCopy(*source);
        _ownsCopy = true;
    }
    if (engine::Animator* animator = _animator.Get()) {
        // Without a template the animator keeps the controller it was authored with.
        if (_aoc) animator->SetRuntimeAnimatorController(_aoc.Get());
        // UpdateFalling rebuilds all three axes from this x value, so the model is expected to be
        // scaled uniformly.
        _startingAnimatorScale = animator->transform().localScale().x;
    }
    _targetSquashAndStretch = 1;
    _currentSquashAndStretch = 1;
}

void Actor_Animation::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    // Leaving here means that without an animator no sibling is cached and no event is subscribed.
    if (!_animator) return;
    _movement = GetBehaviour<Actor_Movement>();
    _healthAndDeath = GetBehaviour<Actor_HealthAndDeath>();
    _interaction = GetBehaviour<Actor_Interaction>();
    _conversation = GetBehaviour<Actor_Conversation>();

    // Bound to the virtual operations, so a derived driver's override hears them.
    if (Actor_Movement* movement = _movement.Get())
        if (CustomCharacterController* controller = movement->customCharacterController()) {
            controller->jumpEvent().AddListener(this, &Actor_Animation::PlayJump);
            controller->bigLandEvent().AddListener(this, &Actor_Animation::PlayLand);
        }
    if (Actor_HealthAndDeath* health = _healthAndDeath.Get()) {
        health->damageEvent().AddListener(this, &Actor_Animation::PlayGetHit);
        health->dieEvent().AddListener(this, &Actor_Animation::PlayDie);
        health->reviveEvent().AddListener(this, &Actor_Animation::PlayRevive);
    }
    if (Actor_Interaction* interaction = _interaction.Get())
        interaction->interactEvent().AddListener(this, &Actor_Animation::PlayInteract);
    if (Actor_Conversation* conversation = _conversation.Get()) {
        conversation->conversationActionEvent().AddListener(this,
                                                            &Actor_Animation::ConversationActionReceived);
        conversation->stopConversationEvent().AddListener(this, &Actor_Animation::StopConversationReceived);
    }
}

// ---- Every frame ------------------------------------------------------------------------------------

void Actor_Animation::UpdateBehaviour() {
    // UpdateLipFlap depends on this check, since it uses the animator without testing it.
    if (!_animator) return;
    UpdateMoveSpeed();
    UpdateFalling();
    UpdateLipFlap();
}

engine::Transform& Actor_Animation::ActorTransform() const {
    const Actor* owner = actor();
    return (owner ? owner->gameObject() : gameObject()).transform();
}

Actor_Movement* Actor_Animation::movement() const {
    return _movement.Get();
}

Actor_Conversation* Actor_Animation::conversation() const {
    return _conversation.Get();
}

bool Actor_Animation::Grounded() const {
    const Actor_Movement* movement = _movement.Get();
    const CustomCharacterController* controller = movement ? movement->customCharacterController() : nullptr;
    return controller && controller->grounded();
}

void Actor_Animation::UpdateMoveSpeed() {
    const Actor_Movement* movement = _movement.Get();
    engine::Animator* animator = _animator.Get();
    if (!movement || !animator) return;
    float target = 0;
    // A cutscene keeps the target at 0, so the model settles into idle whatever the movement
    // reports.
    if (!Cutscenes::inCutscene()) switch (movement->movementSpeedType()) {
            case Actor_Movement::MovementSpeedType::Idle:
                target = 0;
                break;
            case Actor_Movement::MovementSpeedType::Walk:
                target = 0.5f;
                break;
            case Actor_Movement::MovementSpeedType::Run:
                target = 1;
                break;
        }
    // Easing continues from the animator's own value, so this driver has no second copy to keep in
    // step.
    const float current = animator->GetFloat("MoveSpeed");
    // Starting to move blends in slower than stopping settles: 8 while moving, 16 from rest.
    const float rate = current > 0 ? 8.0f : 16.0f;
    // At 0.02 s a frame, a run from rest goes from 0 to 0.32 on the first frame (rate 16) and to
    // about 0.43 on the second (rate 8).
    animator->SetFloat("MoveSpeed", Ease(current, target, engine::Time::deltaTime(), rate));
    const CustomCharacterController* controller = movement->customCharacterController();
    // A slope counts only while grounded, so an actor in the air above one does not slide.
    animator->SetBool("Sliding", controller && controller->grounded() && controller->onSlope());
}

void Actor_Animation::UpdateFalling() {
    const Actor_Movement* movement = _movement.Get();
    engine::Animator* animator = _animator.Get();
    if (!movement || !animator) return;
    const float deltaTime = engine::Time::deltaTime();

    const bool grounded = Grounded();
    _groundedBeforeJump = grounded;
    // The weight moves linearly: a 0.02 s frame shifts it by 0.1, ten frames for the full swing.
    // Landing halfway turns back from the weight reached instead of jumping to 0.
    _fallWeight =
        engine::math::MoveTowards(_fallWeight, grounded ? 0.0f : 1.0f, deltaTime / kFallSwingSeconds);
    // A negative index means the controller has no such layer, and the weight is then only
    // tracked.
    if (const int layer = animator->GetLayerIndex("Falling"); layer >= 0)
        animator->SetLayerWeight(layer, _fallWeight);

    // Stays 0 without a controller or a rigidbody, which eases "JumpBlend" toward its middle.
    float verticalSpeed = 0;  // m/s, upward positive
    if (const CustomCharacterController* controller = movement->customCharacterController())
        if (const auto* body = controller->GetComponent<engine::Rigidbody>())
            verticalSpeed = body->velocity().y;
    // The sign is flipped: rising at 2.5 m/s gives -0.5, and falling at 5 m/s or faster gives 1.
    const float mapped = std::clamp(-verticalSpeed / kJumpBlendSpeed, -1.0f, 1.0f);
    animator->SetFloat("JumpBlend", Ease(animator->GetFloat("JumpBlend"), mapped, deltaTime, 8));

    // A stretch (above 1) relaxes slowly, a squash (below 1) snaps back; the model follows at 10.
    _targetSquashAndStretch =
        Ease(_targetSquashAndStretch, 1, deltaTime, _targetSquashAndStretch < 1 ? 10.0f : 2.0f);
    // Two easings are chained so that an event never makes the model pop: it moves only the
    // target, and the applied factor chases it. After a jump from neutral, a 0.02 s frame relaxes
    // the target from 1.2 to 1.192 and brings the applied factor from 1 to about 1.038.
    _currentSquashAndStretch = Ease(_currentSquashAndStretch, _targetSquashAndStretch, deltaTime, 10);
    const float s = _startingAnimatorScale;
    const float c = _currentSquashAndStretch;
    // Width and depth shrink as height grows: at factor 1.2 a model of scale 1 is 1.2 high and
    // about 0.83 wide. The factor is a divisor and must stay above 0. Easing never leaves the span
    // between value and target, so this holds as long as derived drivers pass SetSquashTarget
    // positive factors.
    animator->transform().SetLocalScale({s / c, s * c, s / c});
}

void Actor_Animation::UpdateLipFlap() {
    engine::Animator* animator = _animator.Get();
    const Actor_Conversation* conversation = _conversation.Get();
    if (!conversation) {
        animator->SetBool("ConversationFace", false);
        return;
    }
    // While the actor speaks, the flags stay as ConversationActionReceived set them. This step
    // only turns them off, which ends the talking face and the loop once speech is over.
    if (conversation->IsSpeaking()) return;
    animator->SetBool("ConversationFace", false);
    animator->SetBool("ConversationLoop", false);
}

void Actor_Animation::LateUpdateBehaviour() {
    if (!_animator) return;
    engine::GameObject* headBone = _headBone.Get();
    if (!headBone) return;
    engine::Transform& head = headBone->transform();
    // Read before this method writes the bone, as the pose to tilt from. It relies on the animator
    // posing the bone again between frames; otherwise each tilt would be added to the previous
    // result.
    const engine::Quaternion animated = head.rotation();
    engine::Quaternion target = animated;
    if (_lookingAt) {
        const engine::Vector3 from = head.position();
        const float dy = _lookAtPoint.y - from.y;
        const float d = std::hypot(_lookAtPoint.x - from.x, _lookAtPoint.z - from.z);
        // Only the height angle is derived, so the sideways heading stays that of the animated
        // pose. A point 1 m higher and 1 m away gives 45 degrees, applied as -45 about x. A point
        // straight above has d = 0, which atan2 turns into 90 degrees without a division.
        const float elevation = std::atan2(dy, d) * engine::math::kRad2Deg;
        // A positive turn about x tips the face down, so looking up is the negative one.
        target = animated * engine::math::AngleAxis(-elevation, engine::math::Right());
    }
    _targetHeadRotation = target;
    // The smoothing also runs while nothing is looked at, so the head eases back to the animated
    // pose when a look ends.
    _currentHeadRotation = engine::math::Slerp(_currentHeadRotation, _targetHeadRotation,
                                               Clamp01(engine::Time::deltaTime() * 10));
    head.SetRotation(_currentHeadRotation);
}

void Actor_Animation::ResetAnimation() {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("ConversationLoop", false);
}

// ---- Events -----------------------------------------------------------------------------------------

void Actor_Animation::PlayJump() {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    // Index 0 is a jump from the ground, 1 a jump in the air. Either the controller's current flag
    // or the one remembered by UpdateFalling is enough for 0.
    animator->SetInteger("JumpIndex", Grounded() || _groundedBeforeJump ? 0 : 1);
    // Cleared so that a second jump before the next UpdateFalling is not taken for one from the
    // ground on the strength of the old flag.
    _groundedBeforeJump = false;
    animator->SetTrigger("Jump");
    // Written outright instead of eased, so the blend begins at full rise; UpdateFalling carries
    // on from there.
    animator->SetFloat("JumpBlend", -1);
    _targetSquashAndStretch = kJumpSquash;
}

void Actor_Animation::PlayLand() {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    animator->SetTrigger("Land");
    // Replaces any stretch left from the jump. From neutral, the first 0.02 s frame lifts the
    // target from 0.75 to 0.8 and brings the model to 0.96, so the visible squash is milder than
    // the constant.
    _targetSquashAndStretch = kLandSquash;
}

void Actor_Animation::PlayGetHit(const DamageInfo&) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("GetHit");
}

void Actor_Animation::PlayDie(const DamageInfo&) {
    // A lasting flag, not a trigger: it stays on until PlayRevive clears it.
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("Dead", true);
}

void Actor_Animation::PlayRevive() {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("Dead", false);
}

void Actor_Animation::PlayInteract(Interactable* interactable) {
    engine::Animator* animator = _animator.Get();
    const InteractableData* data = interactable ? interactable->interactableData() : nullptr;
    if (!animator || !data) return;
    // Other animation types leave the animator untouched, as does an interactable without data.
    if (data->animationType == InteractableData::AnimationType::Press ||
        data->animationType == InteractableData::AnimationType::Grab)
        animator->SetTrigger("Interact");
}

// ---- Conversations ----------------------------------------------------------------------------------

int Actor_Animation::NextConversationSlot(engine::AnimationClip* clip) {
    // The flip comes before the write, so the slot of the clip that may still be playing is left
    // alone and can blend out. Starting from 0, the first clip goes into slot 1 and the second
    // into slot 0.
    _conversationClipIndex = _conversationClipIndex == 0 ? 1 : 0;
    // Without an override controller the index still alternates, but the clip is placed nowhere.
    if (engine::AnimatorOverrideController* aoc = _aoc.Get())
        aoc->SetClip(kConversationBase[_conversationClipIndex], clip);
    return _conversationClipIndex;
}

void Actor_Animation::ConversationActionReceived(ConversationAction* action) {
    engine::Animator* animator = _animator.Get();
    const Actor_Conversation* self = _conversation.Get();
    // Below, speak and animation actions are told apart by their dynamic type; an action of
    // another kind passes both casts and changes nothing.
    if (!animator || !self || !action) return;
    const CharacterData* character = self->characterData();

    if (const auto* speak = dynamic_cast<const ConAct_Speak*>(action)) {
        // Each spoken line sets _lookingAt afresh, so one that asks for no look ends the look of
        // the line before.
        const Conversation* conversation = speak->parentConversation();
        // Heads turn only in mission dialogue, whatever the line asks.
        _lookingAt = speak->lookAt() && conversation &&
                     conversation->conversationType() == Conversation::ConversationType::MissionDialogue;
        // The speaker's own driver plays a clip and looks at the character spoken to; another
        // actor's driver looks at the speaker. The null check keeps an actor without character
        // data from matching a line without a speaker.
        if (speak->characterData() && speak->characterData() == character) {
            engine::AnimationClip* clip = speak->speakerAnimationClip();
            // The line's own clip comes first, and a random talk clip stands in only if the line
            // allows it. With neither, the look is still handled but the animator is left alone.
            if (!clip && speak->playDefaultConvoAnim() && character && !character->talkAnimations.empty()) {
                // The pick relies on Range leaving out its upper bound: with three talk clips the
                // index has to be 0, 1 or 2.
                const auto& talk = character->talkAnimations;
                clip =
                    talk[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(talk.size())))].Get();
            }
            if (clip) {
                // Slots, index and loop flag are all written before the trigger, so the transition
                // it starts finds them in place. The loop clip goes into the same pair as the base
                // clip.
                const int index = NextConversationSlot(clip);
                animator->SetInteger("ConversationIndex", index);
                animator->SetBool("ConversationLoop", speak->loopAnim());
                if (speak->loopAnim() && speak->loopAnimationClip())
                    if (engine::AnimatorOverrideController* aoc = _aoc.Get())
                        aoc->SetClip(kConversationLoop[index], speak->loopAnimationClip());
                animator->SetTrigger("Conversation");
                animator->SetBool("ConversationFace", true);
            }
            // The point is stored even when _lookingAt is false; LateUpdateBehaviour ignores it
            // until a look is on.
            if (speak->lookAt() && speak->characterSpeakingTo())
                LookAtMember(conversation, speak->characterSpeakingTo());
        } else if (speak->lookAt()) {
            LookAtMember(conversation, speak->characterData());
        }
        return;
    }

    if (const auto* animation = dynamic_cast<const ConAct_Animation*>(action)) {
        // Only the actor named by the action plays it. _lookingAt is not touched here, so a look
        // from an earlier line goes on through the clip.
        if (!animation->animationClip() || !animation->characterData() ||
            animation->characterData() != character)
            return;
        const int index = NextConversationSlot(animation->animationClip());
        animator->SetInteger("ConversationIndex", index);
        animator->SetBool("ConversationLoop", animation->loop());
        animator->SetTrigger("Conversation");
        animator->SetBool("ConversationFace", true);
    }
}

void Actor_Animation::LookAtMember(const Conversation* conversation, const CharacterData* character) {
    const engine::GameObject* headBone = _headBone.Get();
    if (!headBone || !conversation || !character) return;
    // The first member with this character data wins. If none matches, the previous point stays.
    for (const Actor_Conversation* member : conversation->actors()) {
        const Actor_Conversation* target = member;
        if (!target || target->characterData() != character) continue;
        // Height of the head bone above this actor's own position, blended two thirds of the way
        // to the other's head height. With 1.5 m here and 1.8 m there, the point lies about 1.7 m
        // above the other actor's position.
        float h = headBone->transform().position().y - ActorPosition(*this).y;
        h += (target->headHeight() - h) * kLookHeightBlend;
        _lookAtPoint = ActorPosition(*target) + engine::math::Up() * h;
        return;
    }
}

void Actor_Animation::StopConversationReceived(Conversation*) {
    // Only the look ends here; UpdateLipFlap clears the face and loop flags once the conversation
    // no longer reports speech.
    _lookingAt = false;
}
