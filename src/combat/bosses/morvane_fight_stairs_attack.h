#pragma once

#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"

class Projectile_Straight;
class TriggerObject;

// A turret on the stairs up to the castle: it fires straight shots down the stairs from its muzzles,
// one at a time or in pairs from two different muzzles, mixing in a flat shot 30 % of the time when
// it has one, from its start until a player passes its end volume. The first shot leaves at once.
//
// A turret whose muzzles cannot serve its pattern is reported when it starts: pairs need two
// muzzles (with one it fires single shots), and without any muzzle it makes no normal shot.
class MorvaneFight_StairsAttack : public engine::Component {
public:
    static constexpr float kFlatChance = 0.3f;  // a drawn value at most this makes a flat shot

    // ---- Authoring --------------------------------------------------------------------------------
    void SetProjectileParent(engine::GameObject* parent) { _projectileParent = parent; }
    void SetProjectilePrefab(const engine::Prefab* prefab) { _projectilePrefab = prefab; }
    void SetFlatProjectilePrefab(const engine::Prefab* prefab) { _flatProjectilePrefab = prefab; }
    void SetAttackStartPositions(std::vector<engine::Ref<engine::GameObject>> muzzles) {
        _attackStartPositions = std::move(muzzles);
    }
    void SetSlicerAttackStartPos(engine::GameObject* muzzle) { _slicerAttackStartPos = muzzle; }
    void SetTimeBetweenShots(float seconds) { _timeBetweenShots = seconds; }
    void SetPattern(bool firesFlat, bool firesTwo) {
        _firesFlat = firesFlat;
        _firesTwo = firesTwo;
    }
    void SetEndTrigger(TriggerObject* endTrigger);

    // ---- Operations -------------------------------------------------------------------------------
    void StartAttackRoutine();  // stops a running one, starts anew
    void StopAttackRoutine();
    void EndAttackPattern(TriggerObject* volume);  // the end volume fired: silent for good
    Projectile_Straight* CreateNormalProjectile();
    std::vector<Projectile_Straight*> CreateTwoProjectiles();  // at two different muzzles
    Projectile_Straight* CreateFlatProjectile();
    // A muzzle picked uniformly; with an out index, also its index; with an index to avoid, one
    // other than it. None without muzzles.
    engine::GameObject* ReturnRandomPosition();
    engine::GameObject* ReturnRandomPosition(int& index);
    engine::GameObject* ReturnRandomPosition(int avoidIndex, int& index);

    // ---- Queries ----------------------------------------------------------------------------------
    bool firing() const { return static_cast<bool>(_attackRoutine); }
    bool firesTwo() const { return _firesTwo; }  // as it fires after its start-up check

private:
    void Start() override;
    engine::Routine AttackRoutine();
    Projectile_Straight* Make(const engine::Prefab* prefab, const engine::GameObject* muzzle);

    engine::Ref<engine::GameObject> _projectileParent;
    engine::Ref<const engine::Prefab> _projectilePrefab;      // a Projectile_Straight template
    engine::Ref<const engine::Prefab> _flatProjectilePrefab;  // a Projectile_Straight template
    std::vector<engine::Ref<engine::GameObject>> _attackStartPositions;
    engine::Ref<engine::GameObject> _slicerAttackStartPos;
    float _timeBetweenShots = 1;  // game seconds
    bool _firesFlat = false;
    bool _firesTwo = false;
    engine::Ref<TriggerObject> _endTrigger;
    engine::RoutineHandle _attackRoutine;
    bool _ended = false;  // its end volume has fired
    engine::LogOnce _badTemplate;
};
