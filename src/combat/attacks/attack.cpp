/*
 * Runs one played attack from its first sample to its removal. Awake caches the steps, PlayAttack
 * binds the actor and starts the Timeline routine, and that routine initializes the steps, samples
 * them each frame and finally calls TerminateAttack. Steps are held as references that may have
 * gone empty, so each use checks them first.
 */
#include "combat/attacks/attack.h"

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack_action.h"
#include "engine/core/timer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"

void Attack::Awake() {
    std::vector<AttackAction*> found;
    gameObject().GetComponentsInChildren(found);
    _attackActions.assign(found.begin(), found.end());
}

Actor* Attack::parentActor() const {
    return _parentActor.Get();
}

Actor_Attack* Attack::actorAttack() const {
    return _actorAttack.Get();
}

float Attack::TimelineLength() const {
    // Fixed mode takes _length as it is, even 0; only FromAnimation without a clip falls back to 5
    // seconds.
    if (_timeMode == TimeMode::Fixed) return _length;
    if (const engine::AnimationClip* clip = _characterAnimation.Get()) return clip->length();
    return kDefaultLength;
}

void Attack::PlayAttack(Actor* actor) {
    // Bound before the routine starts, because steps read parentActor() in Initialize, which runs
    // inside the StartRoutine call.
    _parentActor = actor;
    _actorAttack = actor ? actor->GetBehaviour<Actor_Attack>() : nullptr;
    if (_timeline) StopRoutine(_timeline);
    _timeline = StartRoutine(Timeline());
}

void Attack::TerminateAttack() {
    // A step on the root goes with it; one below a step already removed reads as empty.
    for (const engine::Ref<AttackAction>& action : _attackActions)
        if (AttackAction* step = action.Get())
            if (&step->gameObject() != &gameObject()) engine::DestroyImmediate(&step->gameObject());
    engine::DestroyImmediate(&gameObject());
}

void Attack::GUISampleTime(float time) {
    std::vector<AttackAction*> steps;
    gameObject().GetComponentsInChildren(steps);
    for (AttackAction* step : steps) step->GUISampleTime(time);
}

void Attack::SampleSteps(float time) {
    for (const engine::Ref<AttackAction>& action : _attackActions)
        if (AttackAction* step = action.Get()) step->SampleTime(time);
}

engine::Routine Attack::Timeline() {
    _attackFinished = false;
    for (const engine::Ref<AttackAction>& action : _attackActions)
        if (AttackAction* step = action.Get()) step->Initialize(this);
    // Read once, so a later change of clip or length does not move the end of a running attack.
    const float length = TimelineLength();
    _attackTimer = 0;
    while (!engine::TimeReached(_attackTimer, length)) {
        SampleSteps(_attackTimer);
        _attackTimer += engine::Time::deltaTime();
        co_await engine::WaitEndOfFrame{};
    }
    _timeline = {};
    // Set before the last sample, since moment steps test it: with a length of 1 and the clock at
    // 1.02, a moment at 1.01 stays silent.
    _attackFinished = true;
    SampleSteps(_attackTimer);  // finished: windows close, moments no longer fire
    co_await engine::WaitSeconds{kFinishedKeepSeconds};
    TerminateAttack();
}
