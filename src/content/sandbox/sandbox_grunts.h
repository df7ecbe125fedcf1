#pragma once

#include "combat/enemies/actor_enemy.h"

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

#include <string>

class Attack;
class Actor_Attack;
class Actor_Enemy;
class Actor_Enemy_VO;
class Actor_HealthAndDeath;
class Actor_Movement;
class EnemySpawnGroup;
struct DamageInfo;
namespace engine {
class CharacterController;
class GameObject;
class Prefab;
}  // namespace engine

namespace veyran::content {

// Says in the log what a grunt does: whom it aggroes on and leaves, each swing, each hit it takes
// and its death.
class SandboxGruntReport : public ActorBehaviour {
public:
    void AssignActorReferences(Actor* newActor) override;

    // Authored: the name the enemy goes by; empty, a grunt named by where it stood in its group.
    std::string _kindName;

private:
    void GainedAggro(Actor* target);
    void LostAggro(Actor* target);
    void Swung(Attack* attack);
    void Hit(const DamageInfo& hit);
    void Died(const DamageInfo& hit);

    engine::Ref<Actor_HealthAndDeath> _health;
};

// Says in the log where a dropped gem lies.
class SandboxGem : public engine::Component {
protected:
    void Start() override;
};

inline constexpr int kSandboxGrunts = 3;
inline constexpr float kSandboxGruntHealth = 2;       // health points: two of the hero's blows
inline constexpr float kSandboxEliteGruntHealth = 3;  // health points: three blows
inline constexpr float kSandboxGruntBlow = 2;         // health points a grunt's swing takes
inline constexpr int kSandboxGemsPerGrunt = 2;        // copies of the loot a grunt drops
inline constexpr float kSandboxHeroBlow = 1;          // health points a swing of the hero's takes
inline constexpr int kSandboxCampCoins = 25;          // the camp's reward, with a gem and a power boost

// A grunt's voice on `root`, for the actor's behaviour list: a cry before each blow, when hit and
// when it falls. With `shield`, the shield bearer's voice, which also cries when its shield is struck.
Actor_Enemy_VO* AddGruntVoice(engine::GameObject& root, bool shield = false);

// What the shipped enemy templates are made of, but their brain: a capsule on the platform's
// controller with its centre at the root, the simple or the hover mover, the enemy of `type`,
// a hitbox sphere on "Hitbox" (a child named `hitboxName`, under `hitboxParent` when one is given)
// with its root, the health that lies kSandboxGruntLiesFor seconds once dead, a lock-on target,
// the attack runner and the voice. `loot`, when set, drops kSandboxGemsPerGrunt copies.
struct SandboxEnemyBody {
    EnemyType type = EnemyType::Simple1;
    float radius = 0.4f;  // metres
    float height = 2;     // metres
    float health = 2;     // health points
    float hitboxRadius = 0.6f;
    bool elite = false;
    bool hover = false;
    bool shieldVoice = false;
    std::string hitboxName = "Grunt Hitbox";
    engine::GameObject* hitboxParent = nullptr;
    engine::Prefab* loot = nullptr;
};
struct SandboxEnemyParts {
    engine::CharacterController* controller = nullptr;
    Actor* actor = nullptr;
    Actor_Movement* mover = nullptr;
    Actor_Enemy* enemy = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Attack* runner = nullptr;
    Actor_Enemy_VO* voice = nullptr;
};
SandboxEnemyParts AddSandboxEnemyParts(engine::GameObject& root, const SandboxEnemyBody& body);

// A 0.8 s blow, kept loaded for the enemy database, that strikes a box a metre ahead between 0.4 s
// and 0.55 s for `damage`; made once per name.
const engine::Prefab* SandboxEnemySwing(const std::string& name, float damage);

// The grunt and its elite in the enemy database: the simple kind of `zone`.
void AddSandboxGruntsToDatabase(EnemyZone zone);

// A camp of melee grunts on the mountain road: the grunt template in the enemy database (the simple
// kind of the mountain zone, dropping gems), a spawn group of kSandboxGrunts points in a row across
// the road centred on `camp` that a trigger volume across the road at `triggerZ` starts, and a
// report of the group's defeat, whose reward is kSandboxCampCoins coins, a gem and a power boost,
// with a popup a second later asking whether to use the boost now. The grunts aggro on the nearest player in
// range.
EnemySpawnGroup* BuildSandboxGrunts(const engine::Vector3& camp, float triggerZ);

// A melee grunt as the main sandbox's camp has them (a capsule on the simple mover, its enemy,
// health and hitbox, the attack runner, its voice and the simple melee brain), but posted as a
// sentry: it keeps its post, turning to face whom it aggroes on (the simple brain would otherwise walk
// on ahead of itself while it has no one to aggro on). `feet` and `yaw` place it; with `grappleable`
// it carries a grapple point a metre above its centre that pulls it in and stuns it.
Actor_HealthAndDeath* BuildSentryGrunt(const engine::Vector3& feet, float yaw, float health,
                                       float aggroDistance, bool grappleable = false);

}  // namespace veyran::content
