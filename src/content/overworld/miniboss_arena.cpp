/*
 * Builds a miniboss arena as a tree of objects under one root and wires its parts together through
 * game events named after the arena. BuildRegionMiniboss picks the boss kind and the place from a
 * region, and BuildMinibossArena then creates platforms, hazards, boss and crystals, nearly all of
 * them inactive. MinibossArenaDirector waits on the root for the lead player, switches boss and
 * crystals on and sends the start event after a delay. From there the listeners at the end of
 * BuildMinibossArena raise the platforms, start and stop the hazards, show the little form and
 * count the defeat.
 */
#include "content/overworld/miniboss_arena.h"

#include <string>
#include <string_view>
#include <vector>

#include "combat/attacks/attack.h"
#include "combat/attacks/attack_target.h"
#include "combat/bosses/miniboss.h"
#include "combat/bosses/miniboss_level_controller.h"
#include "combat/bosses/miniboss_rain_early_warning_spawner.h"
#include "combat/bosses/miniboss_vo.h"
#include "combat/bosses/morvane_fight_early_warning_ring.h"
#include "combat/bosses/randomize_spawner_position.h"
#include "combat/bosses/spawn_on_interval.h"
#include "combat/camps/reward_crystal.h"
#include "combat/damage/damage_team.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/projectiles/projectile_hit_damage.h"
#include "combat/projectiles/projectile_straight.h"
#include "content/overworld/overworld.h"
#include "engine/animation/animator.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/destroy.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::Common::GameEvents::GameEventTriggerList;
using Corvo::Common::GameEvents::TimeType;
using State = Miniboss::MinibossState;

constexpr float kIntroSeconds = 1;  // game seconds between the player's arrival and the first idle
constexpr float kRockSpeed = 20;    // m/s, straight down
constexpr float kRockDamage = 1;
constexpr float kHazardInterval = 3;  // game seconds between two falling hazards
// Longer than the fall needs: 25 m at 20 m/s takes 1.25 s. It is also longer than the interval, so
// a hazard that lives its full time overlaps the next one by a second.
constexpr float kHazardLifetime = 4;
constexpr float kHazardRadius = 8;  // metres around a player
constexpr float kDropHeight = 25;   // metres: a hazard falls from this far above the ground

// Looks the event up by name before making it, so the same name gives the same asset to the
// senders, the listeners and a later build of the arena.
GameEventData* Event(const std::string& name) {
    if (auto* event = engine::Assets::Find<GameEventData>(name)) return event;
    return engine::Assets::Create<GameEventData>(name);
}

// The place is local to the parent: a child moves, turns and goes inactive with whatever it hangs
// under, so the choice of parent matters to the callers below.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const engine::Vector3& at) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetParent(&parent.transform(), false);
    object->transform().SetLocalPosition(at);
    return object;
}

// The builder counts only on the first call for a name; later calls get the template already made,
// whatever builder they pass. Arenas therefore share these templates, and a builder must not
// depend on one arena's own data.
engine::Prefab* Template(const std::string& name, engine::Prefab::Builder builder) {
    if (auto* found = engine::Assets::Find<engine::Prefab>(name)) return found;
    return engine::Assets::Create<engine::Prefab>(name, std::move(builder));
}

engine::Prefab* Ring() {
    return Template("Miniboss/WarningRing", [](engine::GameObject& root) {
        root.AddComponent<MorvaneFight_EarlyWarningRing>()->_groundMask.value =
            engine::LayerMask::GetMask("Ground");
    });
}

// A rock that falls along its forward (the boss turns it to point down) and hurts whoever it strikes.
void MakeRock(engine::GameObject& root) {
    // Used by both the boss's rain and the arena's hazard, so a change to speed, team or damage
    // here reaches both.
    auto* rock = root.AddComponent<Projectile_Straight>();
    rock->SetSpeed(kRockSpeed);
    rock->SetDamageTeam(DamageTeam::Enemy);
    // The rock sets off by itself once it exists; nothing in these builders fires it.
    rock->SetFireOnStart(true);
    auto* damage = root.AddComponent<ProjectileHit_Damage>();
    damage->SetProjectile(rock);
    damage->SetDamage(kRockDamage);
}

engine::Prefab* Rock() {
    return Template("Miniboss/Rock", &MakeRock);
}

// The arena's own hazard: a rock that puts its ring down where it will land.
engine::Prefab* Hazard() {
    return Template("Miniboss/Hazard", [](engine::GameObject& root) {
        MakeRock(root);
        auto* ring = root.AddComponent<Miniboss_Rain_EarlyWarningSpawner>();
        ring->_earlyWarningPrefab = Ring();
        // Undoes the height at which the hazard starts: 25 m up and 25 m back down puts the ring
        // at the arena's ground level, 0. The spawner's centre point uses the same constant, so
        // the two stay in step.
        ring->spawnOffset = {0, -kDropHeight, 0};
    });
}

// The shock wave of the area strike: a second-long attack with no actor.
engine::Prefab* Wave() {
    return Template("Miniboss/Wave", [](engine::GameObject& root) {
        auto* attack = root.AddComponent<Attack>();
        attack->SetTimeMode(Attack::TimeMode::Fixed);
        attack->SetLength(1);
    });
}

// The phrases finish a log line that opens with the boss's name, as in "Forest Miniboss flinches".
// With no default case, a compiler can warn when a new state lacks its phrase; a value outside the
// enum gives "?".
const char* Doing(State state) {
    switch (state) {
        case State::Chilling:
            return "stands watching";
        case State::Punching:
            return "winds up a punch";
        case State::Intro:
            return "rises";
        case State::Dead:
            return "is beaten: its body shrinks";
        case State::Raining:
            return "calls down a rain of rocks";
        case State::AOE:
            return "strikes the ground around it";
        case State::GetHit:
            return "flinches";
    }
    return "?";
}

// Wakes the boss and its crystals once the lead player comes within reach, and tells the log what the fight
// does.
class MinibossArenaDirector : public engine::Component {
public:
    // Must be called before the director can do anything: until then the boss reference is empty
    // and Update returns at once.
    void Set(engine::GameObject* boss, std::vector<engine::Ref<RewardCrystal>> crystals, std::string name,
             GameEventTriggerList onArrival) {
        _boss = boss;
        _crystals = std::move(crystals);
        _name = std::move(name);
        _onArrival = std::move(onArrival);
    }

private:
    // Works in two phases. Until the arrival it only measures the distance to the lead player;
    // afterwards it only watches the boss's state and logs the changes. It sits on the arena's
    // root because the boss's own object is inactive while it waits.
    void Update() override {
        engine::GameObject* bossObject = _boss.Get();
        if (!bossObject) return;
        if (!_arrived) {
            const Actor* lead = Actor_Player::leadPlayer();
            // The distance is taken in three dimensions, so a height difference counts too. A
            // player exactly at the reach already wakes the boss, and with no lead player the
            // arena goes on waiting.
            if (!lead || glm::length(lead->transform().position() - bossObject->transform().position()) >
                             kMinibossArenaReach)
                return;
            // Nothing sets this back, so the waking happens once: a player who leaves the arena
            // again does not put the boss to sleep or send a second start.
            _arrived = true;
            engine::Log::Message("{} wakes as {} comes into its arena", _name, lead->gameObject().name());
            bossObject->SetActive(true);
            // The crystals wake with it and drop their shields at once.
            for (const engine::Ref<RewardCrystal>& entry : _crystals) {
                if (RewardCrystal* crystal = entry.Get()) {
                    crystal->gameObject().SetActive(true);
                    crystal->ShieldDown();
                }
            }
            // Sent after boss and crystals are switched on, so they are already active when the
            // delayed start event comes due.
            GameEventManager::ExecuteTriggerList(_onArrival);
            return;
        }
        const Miniboss* boss = bossObject->GetComponent<Miniboss>();
        if (!boss || boss->currentState() == _last) return;
        // Stored before the idle check below, so a silent idle still counts as a change. Punch,
        // idle, punch logs both punches; if the idle were not stored, the second punch would equal
        // the last state and go unlogged.
        _last = boss->currentState();
        // Each idle between two attacks would be noise; the first one says the fight is on.
        if (_last == State::Chilling && _fought) return;
        // Set by whichever state is logged first, not just by an idle. If the first line is a
        // punch, even the first idle after it stays silent.
        _fought = true;
        engine::Log::Message("{} {}", _name, Doing(_last));
    }

    engine::Ref<engine::GameObject> _boss;
    std::vector<engine::Ref<RewardCrystal>> _crystals;
    std::string _name;
    GameEventTriggerList _onArrival;
    bool _arrived = false;
    bool _fought = false;
    // A boss still in its intro when the director first looks equals this value, so the first line
    // comes with its first change to another state.
    State _last = State::Intro;
};

// A crystal in a row before the boss, behind its shield until the fight reveals it.
RewardCrystal* Crystal(engine::GameObject& arena, const std::string& name, const engine::Vector3& at,
                       GameEventData* broken, GameEventData* getHit) {
    // The root carries the crystal's logic and the child body carries what can be hit. The mesh,
    // shards, shield and reward point are separate children, so each can be shown or hidden
    // without the others.
    engine::GameObject* root = Child(arena, name, at);
    engine::GameObject* body = Child(*root, name + " Body", {0, 1, 0});
    body->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
    auto* box = body->AddComponent<engine::BoxCollider>();
    // Two metres high around a centre 1 m up, so the box stands on the ground and reaches from 0
    // to 2 m.
    box->SetSize({0.8f, 2, 0.8f});
    box->SetIsTrigger(true);
    auto* hitbox = body->AddComponent<HitboxRoot>();
    hitbox->AssignDamageTeam(DamageTeam::Enemy);
    body->AddComponent<HitboxCollider>()->SetRoot(hitbox);
    auto* crystal = root->AddComponent<RewardCrystal>();
    crystal->_saveCrystal = false;
    crystal->_useCameraCut = false;
    // Built from the arena's name and the crystal's number, so the ids stay distinct as long as
    // the arenas' names do.
    crystal->_uniqueID = name;
    crystal->_startingHealth = kMinibossCrystalHealth;
    crystal->_hitbox = hitbox;
    crystal->_mesh = Child(*root, name + " Mesh", {0, 0, 0});
    crystal->_brokenMesh = Child(*root, name + " Shards", {0, 0, 0});
    crystal->_spawnPoint = Child(*root, name + " Reward Point", {0, 0, 0});
    crystal->_shield = Child(*root, name + " Shield", {0, 0, 0});
    crystal->_attackTarget = body->AddComponent<AttackTarget>();
    GameEventTrigger breaks(broken);
    // The crystals of one arena share one event, so the name goes along to tell which of them
    // broke.
    breaks.strings.push_back({"Crystal", name});
    crystal->_eventsOnBreak.push_back(std::move(breaks));
    crystal->_eventsOnBreak.emplace_back(getHit);  // each broken crystal makes the boss flinch
    return crystal;
}

// Does not return null: the forest case leaves the switch for the last line, which also catches a
// value outside the enum.
Miniboss* AddBoss(engine::GameObject& object, MinibossZone zone) {
    switch (zone) {
        case MinibossZone::City:
            return object.AddComponent<Miniboss_City>();
        case MinibossZone::Mountain:
            return object.AddComponent<Miniboss_Mountain>();
        case MinibossZone::Forest:
            break;
    }
    return object.AddComponent<Miniboss_Forest>();
}

}  // namespace

Miniboss* BuildMinibossArena(const MinibossArena& arena) {
    // Lives until the function returns, holding back the new components' waking, so that they find
    // the fields and references set below already filled in.
    engine::CreationBatch batch;
    const std::string& name = arena.name;
    // The arena's name in front keeps two arenas from hearing each other's events. Two arenas
    // given the same name would share them, and one start would set off both.
    GameEventData* start = Event(name + "/Start");
    GameEventData* getHit = Event(name + "/GetHit");
    GameEventData* crystalBroken = Event(name + "/CrystalBroken");
    GameEventData* littleStands = Event(name + "/LittleFormStands");
    GameEventData* defeated = Event(name + "/Defeated");

    engine::GameObject* root = engine::GameObject::Create(name + " Arena");
    root->transform().SetPosition(arena.centre);
    auto* director = root->AddComponent<MinibossArenaDirector>();

    // The arena's platforms, raised as the fight starts and taken away once it is won.
    auto* platforms = root->AddComponent<Miniboss_LevelController>();
    platforms->_waitTimePerPlatform = 0.3f;
    for (int i = 0; i < 3; ++i) {
        // The centres lie at -6, 0 and 6 m across, which leaves 3 m gaps between platforms 3 m
        // wide. A height of 0.25 sets the half-metre slab on the ground with its top at 0.5 m.
        engine::GameObject* platform =
            Child(*root, name + " Platform " + std::to_string(i + 1), {(i - 1) * 6.0f, 0.25f, 4});
        platform->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        platform->AddComponent<engine::BoxCollider>()->SetSize({3, 0.5f, 3});
        platform->SetActive(false);
        platforms->_levelObjects.emplace_back(platform);
    }

    // Falling hazards near a random player, from the start of the fight until the big body falls.
    engine::GameObject* hazards = Child(*root, name + " Hazards", {0, 0, 0});
    // Pitched by 90 degrees so that its forward points straight down, the direction in which a
    // rock flies.
    hazards->transform().SetRotation(engine::math::Euler(90, 0, 0));
    auto* placer = hazards->AddComponent<RandomizeSpawnerPosition>();
    // The placer moves the very object that carries the interval spawner, so a new position is
    // also the next hazard's starting point.
    placer->_spawner = hazards;
    placer->_centerPoint = {0, kDropHeight, 0};
    placer->_radius = kHazardRadius;
    auto* spawner = hazards->AddComponent<SpawnOnInterval>();
    spawner->_prefab = Hazard();
    spawner->_interval = kHazardInterval;
    spawner->_lifetime = kHazardLifetime;
    hazards->SetActive(false);

    // The boss, asleep until the player comes.
    engine::GameObject* bossObject = Child(*root, name, {0, 0, 0});
    Miniboss* boss = AddBoss(*bossObject, arena.zone);
    boss->_animator = bossObject->AddComponent<engine::Animator>();
    engine::GameObject* rotator = Child(*bossObject, name + " Upper Body", {0, 0, 0});
    boss->_yawRotator = rotator;
    // Hangs from the upper body, so the fist turns with it. The punch zone below hangs from the
    // boss itself and stays where it is when only the upper body turns.
    boss->_punchCheckSource = Child(*rotator, name + " Fist", {0, 2, 1});
    boss->_punchSize = {1.5f, 1};
    // The fist's reach over the swing's window: 0 m at 4.18 s, 10 m at 4.4 s.
    boss->_punchDistanceCurve =
        engine::AnimationCurve::Linear(0, Miniboss::kPunchWindowStart, 10, Miniboss::kPunchWindowEnd);
    // With its 8 m box the zone covers 2 to 10 m in front of the boss, on the negative z side
    // where the crystals also stand.
    engine::GameObject* zone = Child(*bossObject, name + " Punch Zone", {0, 1, -6});
    auto* zoneBox = zone->AddComponent<engine::BoxCollider>();
    zoneBox->SetSize({8, 4, 8});
    zoneBox->SetIsTrigger(true);
    boss->_punchZones.emplace_back(zoneBox);
    // No camera listens to shakes yet; the send is there for the one that will.
    boss->_punchCameraShakeTrigger = GameEventTrigger(Event(name + "/CameraShake"));
    boss->_minibossStartEvent = start;
    boss->_minibossGetHitEvent = getHit;
    boss->_shrinkCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    boss->_shrinkRange = {1, 0};
    boss->_shrinkObject = Child(*bossObject, name + " Body", {0, 0, 0});
    engine::GameObject* little = Child(*bossObject, name + " Little Form", {0, 0, -2});
    // Matches the start of the little form's range below, 0 to 1, so it does not show at full size
    // when it is switched on. The big body's range runs the other way, 1 to 0.
    little->transform().SetLocalScale({0, 0, 0});
    little->AddComponent<Destroy>()->SetTime(kMinibossLittleFormStays);  // it runs off
    little->SetActive(false);
    boss->_littleGuy = little;
    boss->_shrinkRangeLittleGuy = {0, 1};
    // The plain rock, not the hazard: the boss gets the ring template separately in the next line,
    // while a hazard brings its own.
    boss->_rainPrefab = Rock();
    boss->_earlyWarningPrefab = Ring();
    boss->_aoePrefab = Wave();
    boss->_aoeSpawnPosition = Child(*bossObject, name + " Strike Point", {0, 0, -3});
    // Under the arena rather than the boss, so what is placed here does not move, turn or go
    // inactive with the boss's object.
    boss->_instanceParent = Child(*root, name + " Strikes", {0, 0, 0});
    boss->_triggersOnStartLittleGuy.emplace_back(littleStands);
    boss->_triggersOnKillLittleGuy.emplace_back(defeated);
    bossObject->SetActive(false);

    auto* voice = bossObject->AddComponent<Miniboss_VO>();
    voice->_miniboss = boss;
    voice->_punchWindupEvent = "event:/Miniboss/PunchWindup";
    voice->_punchEvent = "event:/Miniboss/Punch";
    voice->_rainEvent = "event:/Miniboss/Rain";
    voice->_roarWindupEvent = "event:/Miniboss/RoarWindup";
    voice->_roarEvent = "event:/Miniboss/Roar";
    voice->_roarProbability = 0.5f;

    // The crystals in a row before it, facing the way the player comes.
    GameEventTriggerList onArrival;
    std::vector<engine::Ref<RewardCrystal>> crystals;
    for (int i = 0; i < arena.crystals; ++i) {
        // Centres the row on the boss: three crystals stand at -1, 0 and 1 times the spacing, four
        // at -1.5, -0.5, 0.5 and 1.5. Halving as a float is what keeps an even number centred.
        const float across =
            arena.crystalSpacing * (static_cast<float>(i) - static_cast<float>(arena.crystals - 1) / 2);
        RewardCrystal* crystal = Crystal(*root, name + " Crystal " + std::to_string(i + 1),
                                         {across, 0, -kMinibossCrystalsAhead}, crystalBroken, getHit);
        boss->_crystals.emplace_back(crystal);
        // Asleep with the boss: a crystal draws on the shared random sequence every frame it runs.
        crystal->gameObject().SetActive(false);
        crystals.emplace_back(crystal);
    }
    // The delay runs in scaled time, so slowing the game stretches the pause before the fight as
    // well.
    onArrival.emplace_back(start, kIntroSeconds, TimeType::Scaled);
    director->Set(bossObject, std::move(crystals), name, std::move(onArrival));

    // The scene's wiring: platforms and hazards come with the fight and go with it, the little form
    // stands up out of the shrunk body, and the defeat counts toward the minibosses beaten.
    const engine::Ref<engine::GameObject> hazardRef(hazards), littleRef(little);
    // The listeners hold references and test them on each event, since an object may be gone by
    // then; the little form, for one, carries a timed Destroy.
    GameEventManager::AddListener(start, root,
                                  [platforms = engine::Ref<Miniboss_LevelController>(platforms), hazardRef,
                                   name](const GameEventInfo&) {
                                      if (Miniboss_LevelController* level = platforms.Get())
                                          level->ShowPlatforms();
                                      if (engine::GameObject* h = hazardRef.Get()) h->SetActive(true);
                                  });
    // Copied into the listener, which is mutable and counts in its own copy: the first break logs
    // "1 of 3" in an arena of three. This local stays 0, and each arena counts for itself.
    int broken = 0;
    GameEventManager::AddListener(
        crystalBroken, root, [name, broken, total = arena.crystals](const GameEventInfo&) mutable {
            engine::Log::Message("{}'s crystal breaks ({} of {})", name, ++broken, total);
        });
    GameEventManager::AddListener(littleStands, root, [name, hazardRef, littleRef](const GameEventInfo&) {
        // The hazards end here, before the defeat, while the platforms stay until the defeated
        // event.
        if (engine::GameObject* h = hazardRef.Get()) h->SetActive(false);
        if (engine::GameObject* l = littleRef.Get()) l->SetActive(true);
        engine::Log::Message("{}'s little form stands where it was and runs off", name);
    });
    GameEventManager::AddListener(
        defeated, root,
        [name, platforms = engine::Ref<Miniboss_LevelController>(platforms)](const GameEventInfo&) {
            if (Miniboss_LevelController* level = platforms.Get()) level->HidePlatforms();
            // Added before the log line reads it, so the number shown includes this defeat. The
            // key carries no arena name, so all arenas add to one total.
            CustomValues::AddToCustomValue("MinibossesDefeated", 1);
            engine::Log::Message("{} is defeated (minibosses defeated: {})", name,
                                 CustomValues::GetCustomValue("MinibossesDefeated"));
        });
    return boss;
}

// Returns null and builds nothing for a region without a miniboss, so callers must check the
// result. Otherwise the boss comes back still inactive, waiting for the player.
Miniboss* BuildRegionMiniboss(const OverworldRegion& region) {
    MinibossArena arena;
    if (region.object == "Forest")
        arena.zone = MinibossZone::Forest;
    else if (region.object == "City")
        arena.zone = MinibossZone::City;
    else if (region.object == "SnowyMountain")
        arena.zone = MinibossZone::Mountain;
    else
        return nullptr;
    // Gives "Forest Miniboss" for the forest, and from it the object "Forest Miniboss Arena" and
    // events such as "Forest Miniboss/Start".
    arena.name = std::string(region.object) + " Miniboss";
    // East of the forest's and the city's paths; on the mountain the fountain has the east side.
    const float x = arena.zone == MinibossZone::Mountain ? region.minX + 15 : region.maxX - 15;
    const float along = arena.zone == MinibossZone::Mountain ? 0.5f : 0.6f;
    // The fraction is measured from the region's low z edge: in a region from z 0 to 100 the arena
    // would lie at 60, or at 50 on the mountain. Across, it keeps 15 m inside the chosen edge.
    arena.centre = {x, 0, region.minZ + along * (region.maxZ - region.minZ)};
    arena.crystals = 3;
    return BuildMinibossArena(arena);
}

}  // namespace veyran::content
