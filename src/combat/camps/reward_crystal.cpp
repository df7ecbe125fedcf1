/*
 * Takes a crystal from shielded through revealed to broken. The reveal event lowers the shield,
 * either at once or inside a short camera cut that holds the players; hits then drain its health
 * until it breaks, and a saving crystal records that. Saved state is applied at start and again
 * after each load. Whatever the cut takes hold of is released by EndCut, which also runs when the
 * reveal is interrupted by a load, a disable or destruction.
 */
#include "combat/camps/reward_crystal.h"

#include <algorithm>
#include <cmath>

#include "combat/attacks/attack_target.h"
#include "combat/camps/enemy_camp_saving.h"
#include "combat/camps/void_camp_data.h"
#include "combat/damage/hitbox_root.h"
#include "combat/enemies/enemy_spawn_group.h"
#include "engine/core/random.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/camera_zone.h"
#include "player/movement/actor_movement.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/economy/points_of_interest.h"
#include "story/activities/cutscenes.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

RewardCrystal::RewardCrystal() = default;
RewardCrystal::~RewardCrystal() = default;

// The camp's id goes before the crystal's own. Saving and lookup both use this result, so giving a
// crystal camp data later changes the id it is found under.
std::string RewardCrystal::crystalID() const {
    if (const VoidCampData* camp = voidCampData.Get()) return camp->id;
    return _uniqueID;
}

// ---- Start and frame ------------------------------------------------------------------------------

void RewardCrystal::Start() {
    EnemyCampSaving::crystalsLoaded().AddListener(this, &RewardCrystal::CrystalsLoaded);
    if (auto* reveal = _revealRewardCrystalEvent.Get())
        GameEventManager::AddListener(reveal, this, &RewardCrystal::RevealReceived);
    if (HitboxRoot* hitbox = _hitbox.Get()) hitbox->hitEvent().AddListener(this, &RewardCrystal::HitReceived);
    _currentHealth = _startingHealth;
    // A crystal that is not saved keeps its authored look and does not listen to its spawn group,
    // so it is not registered as seen.
    if (!_saveCrystal) return;
    // Covers a load that finished before this crystal started; a later one arrives through
    // CrystalsLoaded.
    ApplySavedState();
    if (EnemySpawnGroup* group = _spawnGroup.Get())
        group->spawnEvent.AddListener(this, &RewardCrystal::SpawnReceived);
}

void RewardCrystal::Update() {
    // The target's own start makes it valid; the crystal's word on it is the one that counts.
    SetTargetValid(_targetValid);
    if (engine::GameObject* spawn = _spawnPoint.Get())
        spawn->transform().SetLocalEulerAngles({0, static_cast<float>(engine::Random::Range(0, 360)), 0});
    if (engine::GameObject* mesh = _mesh.Get()) {
        // Eases the mesh back to its local origin after a hit. A fraction of 0.25 leaves three
        // quarters of the offset; a long frame giving 1.8 is cut to 1 and lands exactly at rest
        // instead of overshooting.
        const float fraction = std::clamp(kEaseRate * engine::Time::deltaTime(), 0.0f, 1.0f);
        const engine::Vector3 offset = mesh->transform().localPosition();
        mesh->transform().SetLocalPosition(offset - offset * fraction);
    }
}

void RewardCrystal::OnDisable() {
    // A stopped routine does not reach its own EndCut, so the call after this one has to free the
    // players and the camera.
    StopRoutine(_reveal);
    EndCut();
}

void RewardCrystal::OnDestroy() {
    EndCut();
}

// ---- Looks ----------------------------------------------------------------------------------------

void RewardCrystal::SetTargetValid(bool valid) {
    _targetValid = valid;
    if (AttackTarget* target = _attackTarget.Get()) target->SetValid(valid);
}

void RewardCrystal::ShowHitbox(bool shown) {
    if (HitboxRoot* hitbox = _hitbox.Get()) hitbox->gameObject().SetActive(shown);
}

// Restores the broken look only. Unlike Break it runs no break events and saves nothing, so
// loading does not repeat their effects.
void RewardCrystal::LoadBroken() {
    SetTargetValid(false);
    _shieldDown = true;
    SetShown(_shield, false);
    _broken = true;
    SetShown(_mesh, false);
    SetShown(_brokenMesh, true);
}

void RewardCrystal::MakeWhole() {
    _broken = false;
    SetShown(_mesh, true);
    SetShown(_brokenMesh, false);
}

// Closes the crystal to damage twice over: the hitbox is hidden, and HitReceived ignores hits
// while _shieldDown is false.
void RewardCrystal::ShieldUp() {
    SetTargetValid(false);
    _shieldDown = false;
    SetShown(_shield, true);
    ShowHitbox(false);
}

void RewardCrystal::ApplySavedState() {
    if (EnemyCampSaving::IsCrystalBroken(crystalID())) {
        LoadBroken();
    } else {
        MakeWhole();
        ShieldUp();
    }
}

// Does nothing for a crystal without camp data.
void RewardCrystal::UpdatePointOfInterest() const {
    if (VoidCampData* camp = voidCampData.Get()) {
        PointsOfInterest::AddOrUpdatePOI(camp);
        PointsOfInterest::SavePointsOfInterest();
    }
}

// ---- Answers --------------------------------------------------------------------------------------

void RewardCrystal::SpawnReceived() {
    // Runs when the spawn group spawns, which marks the crystal as seen before it can be broken.
    EnemyCampSaving::RegisterSeenCrystal(crystalID());
    UpdatePointOfInterest();
}

void RewardCrystal::CrystalsLoaded() {
    if (!_saveCrystal) return;
    // A reveal still playing would take the shield down again behind the loaded state.
    StopRoutine(_reveal);
    EndCut();
    ApplySavedState();
}

void RewardCrystal::RevealReceived(const GameEventInfo& payload) {
    const engine::Object* named = payload.GetObject(kCrystalPayload);
    // The event can name any crystal, so only a payload naming this object or this component
    // counts; one without an object is ignored.
    if (named && (named == &gameObject() || named == this)) ShieldDown();
}

void RewardCrystal::ShieldDown() {
    // One cut at a time: a second one would hold the players twice and end the first one's flag early.
    if (engine::Routines::IsRunning(_reveal)) return;
    _reveal = StartRoutine(RevealRoutine());
}

void RewardCrystal::HitReceived(const DamageInfo& damageInfo) {
    if (!_shieldDown || _broken) return;
    if (engine::GameObject* mesh = _mesh.Get()) {
        const float strength = glm::length(damageInfo.force);
        // A force of almost no length would mean dividing by zero, so it gives no push. Otherwise
        // only the direction matters and the push is kHitPush long.
        const engine::Vector3 direction =
            strength > 1e-5f ? damageInfo.force / strength : engine::Vector3(0, 0, 0);
        // Sets the offset rather than adding to it, so quick hits do not push the mesh further and
        // further away.
        mesh->transform().SetLocalPosition(direction * kHitPush);
    }
    _currentHealth -= damageInfo.amount;
    // Overshoot counts as broken: 10 health less a hit of 15 gives -5.
    if (_currentHealth <= 0) Break(true);
}

void RewardCrystal::Break(bool saving) {
    // Set before the triggers run, so a further hit that they cause is ignored by HitReceived.
    _broken = true;
    SetShown(_mesh, false);
    SetShown(_brokenMesh, true);
    GameEventManager::ExecuteTriggerList(_eventsOnBreak);
    if (saving && _saveCrystal) {
        EnemyCampSaving::RegisterBrokenCrystal(crystalID());
        UpdatePointOfInterest();
    }
}

// ---- The reveal -----------------------------------------------------------------------------------

engine::Routine RewardCrystal::RevealRoutine() {
    SetTargetValid(true);
    _shieldDown = true;
    if (!_useCameraCut) {
        SetShown(_shield, false);
        ShowHitbox(true);
        co_return;
    }
    co_await engine::WaitSeconds{kCutStep};
    Multiplayer::UnsplitCamera();
    // Marks that the camera has been joined, so EndCut knows to split it again. If the reveal is
    // stopped during the first wait, this is still false and EndCut leaves camera and cutscene
    // flag alone.
    _cutHeld = true;
    HoldPlayers();
    Cutscenes::SetInCutscene(true);
    co_await engine::WaitSeconds{kCutStep};
    SetShown(_shield, false);
    ShowHitbox(true);
    co_await engine::WaitSeconds{kCutStep};
    EndCut();
}

void RewardCrystal::HoldPlayers() {
    CameraZone* zone = _cameraZone.Get();
    for (const engine::Ref<Actor>& held : Actor_Player::players()) {
        Actor* player = held.Get();
        if (!player) continue;
        if (zone) {
            // Comes before the movement check, so a player without Actor_Movement still enters the
            // zone and is noted for leaving it.
            zone->Enter(player);
            _playersInZone.emplace_back(player);
        }
        Actor_Movement* movement = player->GetBehaviour<Actor_Movement>();
        if (!movement) continue;
        // A zero motion that overrides at cutscene priority keeps the player in place. The vector
        // owns the source while the movement group gets its plain address; growth of the vector
        // moves the pointers, not the sources, so that address holds until EndCut clears them.
        auto& still = _movementSources.emplace_back(std::make_unique<MovementSource>(
            engine::Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Cutscene,
            MovementSource::MotionType::Override, kCutTag));
        movement->movementGroup().AddMovementSource(still.get());
        // Fixes the yaw the player has at this moment, so he does not turn during the cut.
        auto& facing = _rotationSources.emplace_back(std::make_unique<RotationSource>(
            player->transform().eulerAngles().y, RotationPriorityLevel::Cutscene, kCutTag, -1.0f));
        movement->yawRotationGroup().AddRotationSource(facing.get());
    }
    _zoneEntered = zone != nullptr;
}

// May be called at any time and repeatedly: the lists are emptied and each flag is cleared on the
// first pass, so a second call, as from OnDisable and then OnDestroy, changes nothing more.
void RewardCrystal::EndCut() {
    _movementSources.clear();
    _rotationSources.clear();
    if (_zoneEntered) {
        // Every player the cut put into the zone leaves it, also one who left the party since.
        if (CameraZone* zone = _cameraZone.Get())
            for (const engine::Ref<Actor>& player : _playersInZone) zone->Exit(player.Get());
        _zoneEntered = false;
    }
    _playersInZone.clear();
    // Without this check, disabling a crystal that holds no cut would end a cutscene started
    // elsewhere and split the camera.
    if (!_cutHeld) return;
    _cutHeld = false;
    Cutscenes::SetInCutscene(false);
    Multiplayer::SplitCamera();
}
