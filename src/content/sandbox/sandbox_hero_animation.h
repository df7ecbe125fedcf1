#pragma once

#include <vector>

#include "combat/attacks/attack.h"
#include "combat/damage/damage_info.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor_behaviour.h"

class Actor_Animation;
class Actor_Targeting;
class AttackTarget;

namespace veyran::content {

// Writes the hero's animator parameters to the log every kEverySeconds while he moves or stands in
// his combat stance (unless the periodic lines are off), and at each jump, hard landing, attack and
// hit; and each new lock-on target. Nothing here plays the animator's states, so the report also takes
// the triggers it shows, as a state machine would.
class SandboxAnimationReport : public ActorBehaviour {
public:
    static constexpr float kEverySeconds = 0.5f;  // game seconds between lines while moving

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;

    void SetPeriodic(bool periodic) { _periodic = periodic; }  // authoring; on by default

private:
    void Listen();  // (again) to the moments it reports, behind the driver
    void Report(const char* moment);
    void ReportLockOn();  // a line each time the lock-on takes a new target
    void Jumped() { Report("jumps"); }
    void Landed() { Report("lands"); }
    void Attacked(Attack*) { Report("swings"); }
    void Hit(const DamageInfo&) { Report("is hit"); }

    engine::Ref<Actor_Animation> _animation;
    engine::Ref<Actor_Targeting> _lockOn;
    engine::Ref<AttackTarget> _lockedOn;
    float _sinceLine = 0;       // game seconds
    bool _periodic = true;      // the lines every kEverySeconds
    bool _listenAgain = false;  // the siblings changed since it last listened
};

struct SandboxHeroAnimationOptions {
    float blowAfter = 0;        // real seconds into the run a stray blow hits him; none when not positive
    bool periodicTrace = true;  // the report's line every kEverySeconds while he moves or stands ready
};

// Gives the hero at `hero` health, an attack runner with his attack buttons (a jab and a cross on
// the light button, a haymaker on the heavy one), his lock-on, his animated model on a mesh holder
// with the fighter driver, and the report; appended to `behaviours` in that order, the report last
// so that it reads what the driver wrote. With the shipped forms loaded his form brings the model and
// its driver instead (behind the report: it reads what the driver wrote the frame before).
void AddSandboxHeroAnimation(engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours,
                             const SandboxHeroAnimationOptions& options = {});

}  // namespace veyran::content
