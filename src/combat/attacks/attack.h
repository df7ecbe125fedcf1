#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

class Actor;
class Actor_Attack;
class AttackAction;

// The root of an attack template and, once played, of one running attack. Its steps are the
// AttackAction components of its object and its descendants. Playing it runs its timeline: every
// step samples the attack's time once per frame until the length has run out, then once more as
// finished, and the attack removes itself kFinishedKeepSeconds later.
class Attack : public engine::Component {
public:
    enum class TimeMode : int32_t { FromAnimation = 0, Fixed = 1 };

    static constexpr float kDefaultLength = 5;        // seconds, when no length is given
    static constexpr float kFinishedKeepSeconds = 3;  // game seconds a finished attack stays

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTimeMode(TimeMode mode) { _timeMode = mode; }
    void SetLength(float seconds) { _length = seconds; }  // used in Fixed mode
    // The clip the actor's animation plays for the attack; in FromAnimation mode its length is the
    // timeline's. May be none.
    void SetCharacterAnimation(engine::AnimationClip* clip) { _characterAnimation = clip; }
    void SetComboStartTime(float seconds) { _comboStartTime = seconds; }

    // ---- Queries ----------------------------------------------------------------------------------
    TimeMode timeMode() const { return _timeMode; }
    float length() const { return _length; }
    engine::AnimationClip* characterAnimation() const { return _characterAnimation.Get(); }
    // Seconds into this attack after which a queued follow-up may start.
    float comboStartTime() const { return _comboStartTime; }
    // The steps, active ones in hierarchy order, as found when the attack was made.
    const std::vector<engine::Ref<AttackAction>>& attackActions() const { return _attackActions; }
    Actor* parentActor() const;                              // none until played
    Actor_Attack* actorAttack() const;                       // the actor's runner, may be none
    float attackTimer() const { return _attackTimer; }       // seconds: the timeline clock
    bool attackFinished() const { return _attackFinished; }  // the clock has passed the length
    float TimelineLength() const;                            // seconds the timeline runs

    // ---- Commands ---------------------------------------------------------------------------------
    // Binds the actor (and its runner; none for none), stops a running timeline and starts a new one,
    // whose first sample, at time 0, happens before this returns.
    void PlayAttack(Actor* actor);
    // Removes every step's object and then the attack's own object, now.
    void TerminateAttack();
    // Editor preview: hands `time` to the GUISampleTime of every step below the attack's object,
    // found afresh and forgotten again, without playing anything.
    void GUISampleTime(float time);

private:
    void Awake() override;  // collects the steps
    engine::Routine Timeline();
    void SampleSteps(float time);

    TimeMode _timeMode = TimeMode::FromAnimation;
    float _length = 0;  // seconds
    engine::Ref<engine::AnimationClip> _characterAnimation;
    float _comboStartTime = 0;  // seconds
    std::vector<engine::Ref<AttackAction>> _attackActions;
    engine::Ref<Actor> _parentActor;
    engine::Ref<Actor_Attack> _actorAttack;
    float _attackTimer = 0;  // seconds
    bool _attackFinished = false;
    engine::RoutineHandle _timeline;  // the running timeline; forgotten once it has finished
};

// Announces an attack instance (its start).
class AttackEvent : public Corvo::Common::Utility::SecureEvent<Attack*> {};
