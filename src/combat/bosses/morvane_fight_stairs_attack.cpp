/*
 * Drives a turret's shots with one repeating routine: fire a volley, wait, repeat, until the end
 * trigger silences it for good. Start first clears the pattern flags that the muzzles cannot
 * serve, because the loop reads those flags on each pass. Flat, paired and single shots differ in
 * how they pick a muzzle and template, but all are built by Make, which gives null when it cannot
 * produce a shot. The creating methods only place shots; the loop is what fires them.
 */
#include "combat/bosses/morvane_fight_stairs_attack.h"

#include "combat/projectiles/projectile_straight.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/trigger_object.h"

// Only stores the trigger. The listener is attached in Start, so a trigger set after that is not
// listened to.
void MorvaneFight_StairsAttack::SetEndTrigger(TriggerObject* endTrigger) {
    _endTrigger = endTrigger;
}

void MorvaneFight_StairsAttack::Start() {
    // Drawing a second muzzle unlike the first from fewer than two would never end.
    if (_firesTwo && _attackStartPositions.size() < 2) {
        engine::Log::Error(
            "MorvaneFight_StairsAttack \"{}\" fires pairs but has {} muzzle(s); it fires single "
            "shots. Give it two muzzles at least.",
            gameObject().name(), _attackStartPositions.size());
        // Clearing the flag sends the loop down its single-shot branch from the first pass, and
        // firesTwo() reports the same.
        _firesTwo = false;
    }
    // Only reported, not switched off: the loop still runs, since flat shots use their own muzzle
    // and do not need this list.
    if (_attackStartPositions.empty())
        engine::Log::Error(
            "MorvaneFight_StairsAttack \"{}\" has no muzzles; it makes no normal shots. Give it "
            "the points its shots leave from.",
            gameObject().name());
    if (_firesFlat && !_slicerAttackStartPos) {
        engine::Log::Error(
            "MorvaneFight_StairsAttack \"{}\" mixes in flat shots but has no flat muzzle; it "
            "fires none.",
            gameObject().name());
        _firesFlat = false;
    }
    StartAttackRoutine();
    // Without an end trigger the turret keeps firing until something calls StopAttackRoutine or
    // EndAttackPattern.
    if (TriggerObject* end = _endTrigger.Get())
        end->triggerEvent().AddListener(this, &MorvaneFight_StairsAttack::EndAttackPattern);
}

// Stopping first means two loops never run side by side and double the rate of fire. Once the
// pattern has ended, a call here only stops.
void MorvaneFight_StairsAttack::StartAttackRoutine() {
    StopAttackRoutine();
    if (_ended) return;
    _attackRoutine = StartRoutine(AttackRoutine());
}

void MorvaneFight_StairsAttack::StopAttackRoutine() {
    if (_attackRoutine) StopRoutine(_attackRoutine);
    // Emptying the handle makes firing() false and lets a second stop pass without effect.
    _attackRoutine = {};
}

void MorvaneFight_StairsAttack::EndAttackPattern(TriggerObject*) {
    // Nothing here sets this back, so later calls of StartAttackRoutine stay silent.
    _ended = true;
    StopAttackRoutine();
}

engine::Routine MorvaneFight_StairsAttack::AttackRoutine() {
    for (;;) {
        bool flat = false;
        // The draw is made only when flat shots are enabled. A draw of 0.25 gives a flat shot;
        // 0.31 leaves the pass to the pair or single branch.
        if (_firesFlat && engine::Random::Value() <= kFlatChance) {
            if (Projectile_Straight* shot = CreateFlatProjectile()) shot->Fire();
            // Set even when no flat shot could be made: that pass then stays empty instead of
            // falling back to a normal shot.
            flat = true;
        }
        if (!flat && _firesTwo) {
            // The list holds no nulls but may be shorter than two, so each entry can be fired
            // untested.
            for (Projectile_Straight* shot : CreateTwoProjectiles()) shot->Fire();
        } else if (!flat) {
            if (Projectile_Straight* shot = CreateNormalProjectile()) shot->Fire();
        }
        // The wait follows the volley, so the first shot is not delayed. The period is read again
        // on each pass, so a changed value counts from the next wait.
        co_await engine::WaitSeconds{_timeBetweenShots};
    }
}

Projectile_Straight* MorvaneFight_StairsAttack::Make(const engine::Prefab* prefab,
                                                     const engine::GameObject* muzzle) {
    // Quiet on purpose of flow: an empty muzzle list has already been reported by Start, and a
    // muzzle reference that yields nothing ends here too.
    if (muzzle == nullptr) return nullptr;
    if (prefab == nullptr) {
        _badTemplate.Error(
            "MorvaneFight_StairsAttack \"{}\" has no projectile template for a shot; none is fired.",
            gameObject().name());
        return nullptr;
    }
    engine::GameObject* parent = _projectileParent.Get();
    engine::GameObject* made =
        engine::Instantiate(*prefab, muzzle->transform().position(), muzzle->transform().rotation(),
                            parent ? &parent->transform() : nullptr);
    auto* shot = made ? made->GetComponent<Projectile_Straight>() : nullptr;
    if (shot == nullptr) {
        _badTemplate.Error(
            "MorvaneFight_StairsAttack \"{}\": the template \"{}\" has no straight projectile; none "
            "is fired.",
            gameObject().name(), prefab->name());
        // The instance already stands in the scene at this point, so it is removed rather than
        // left behind as an object that never flies.
        if (made) engine::Destroy(made);
    }
    return shot;
}

Projectile_Straight* MorvaneFight_StairsAttack::CreateNormalProjectile() {
    return Make(_projectilePrefab.Get(), ReturnRandomPosition());
}

std::vector<Projectile_Straight*> MorvaneFight_StairsAttack::CreateTwoProjectiles() {
    std::vector<Projectile_Straight*> shots;
    int first = -1;
    int second = -1;
    engine::GameObject* a = ReturnRandomPosition(first);
    // Must follow the first draw, whose index it avoids. With three muzzles and first = 1, this
    // gives 0 or 2. Different means a different place in the list, so an object listed twice can
    // still be drawn twice.
    engine::GameObject* b = ReturnRandomPosition(first, second);
    for (engine::GameObject* muzzle : {a, b})
        if (Projectile_Straight* shot = Make(_projectilePrefab.Get(), muzzle)) shots.push_back(shot);
    return shots;
}

Projectile_Straight* MorvaneFight_StairsAttack::CreateFlatProjectile() {
    return Make(_flatProjectilePrefab.Get(), _slicerAttackStartPos.Get());
}

engine::GameObject* MorvaneFight_StairsAttack::ReturnRandomPosition() {
    int index = -1;
    return ReturnRandomPosition(index);
}

engine::GameObject* MorvaneFight_StairsAttack::ReturnRandomPosition(int& index) {
    // Stays -1 when there is nothing to draw, so a caller can tell that from a real index.
    index = -1;
    if (_attackStartPositions.empty()) return nullptr;
    index = engine::Random::Range(0, static_cast<int>(_attackStartPositions.size()));
    return _attackStartPositions[static_cast<size_t>(index)].Get();
}

engine::GameObject* MorvaneFight_StairsAttack::ReturnRandomPosition(int avoidIndex, int& index) {
    const int count = static_cast<int>(_attackStartPositions.size());
    // With one muzzle (or none) there is no other to draw: the only one, or none.
    if (count < 2) return ReturnRandomPosition(index);
    // Redraws until the index differs, which keeps the remaining muzzles equally likely. The check
    // above guarantees that another index exists; with two muzzles it takes two draws on average.
    do {
        index = engine::Random::Range(0, count);
    } while (index == avoidIndex);
    return _attackStartPositions[static_cast<size_t>(index)].Get();
}
