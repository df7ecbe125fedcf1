/*
 * Holds the per-step work that camera rigs share. The CameraRigDuties functions keep nothing
 * between calls: shake power, phase and the region agent flag belong to the rig and are changed
 * through references. CameraObstacleCast does keep its layer lookups and a hit buffer, so Prepare
 * must run before Distance.
 */
#include "player/camera/camera_rig_duties.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "player/actor/actor_player.h"
#include "player/actor/water_zone.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/platform/actor_rumple.h"
#include "story/conversations/actor_conversation.h"
#include "ui/menus/game_menu.h"
#include "world/streaming/region_agent.h"

namespace {

constexpr float kTwoPi = 2 * engine::math::kPi;

}  // namespace

// ---- shake ---------------------------------------------------------------------------------------

void CameraRigDuties::RaiseShake(float amount, float& power, float& phase, Actor_Rumple* rumple) {
    if (amount > power) {
        // Tests the old power, so it has to come before the assignment below. A shake raised in
        // mid-wave keeps its phase and does not jump.
        if (power < 0.001f) phase = 0;  // from rest the wave starts at its zero
        power = amount;
    }
    if (rumple) rumple->PerformRumple(amount);
}

void CameraRigDuties::AdvanceShake(float dt, float& power, float& phase, engine::Vector3& offset) {
    // The target lies above 2 pi, so the wrapped phase never settles on it. With dt 0.02 the step
    // is 1 radian: 6 becomes 7, which wraps to about 0.717.
    phase = engine::math::MoveTowards(phase, kShakePhaseTarget, kShakePhaseRate * dt);
    phase = std::clamp(engine::math::Repeat(phase, kTwoPi), 0.0f, kTwoPi);
    power = engine::math::MoveTowards(power, 0, kShakeDecay * dt);
    // Uses the power after this step's decay, so the offset is exactly zero once the shake has
    // died out.
    offset = {0, std::sin(phase) * power * kShakeHeight, 0};
}

// ---- screens -------------------------------------------------------------------------------------

bool CameraRigDuties::SplitScreen() {
    return Multiplayer::multiplayer() && Multiplayer::cameraSplit();
}

bool CameraRigDuties::IsLeadPlayer(const Actor_Player* player) {
    return player && player->isLeadPlayer();
}

bool CameraRigDuties::LayOutViewports(const Actor_Player* player, engine::Camera* game, engine::Camera* lod) {
    if (!player) return false;
    if (GameMenu::open()) {
        if (game) game->SetEnabled(false);
        if (lod) lod->SetEnabled(false);
        return false;
    }
    if (lod) lod->SetEnabled(true);
    // A rig without a game camera still counts as laid out.
    if (game == nullptr) return true;
    const bool lead = IsLeadPlayer(player);
    if (SplitScreen()) {
        // The lead player gets the left half, the other player the right.
        game->SetRect(lead ? engine::ViewportRect{0, 0, 0.5f, 1} : engine::ViewportRect{0.5f, 0, 0.5f, 1});
        game->SetEnabled(true);
    } else {
        game->SetRect({0, 0, 1, 1});
        // Both rigs' cameras would fill the same rectangle here, so only the lead player's may
        // draw.
        game->SetEnabled(lead);
    }
    return true;
}

LODEffect::MultiplayerMode CameraRigDuties::FarWorldMode(const Actor_Player* player) {
    using Mode = LODEffect::MultiplayerMode;
    if (!SplitScreen()) return Mode::SinglePlayer;
    return IsLeadPlayer(player) ? Mode::Multiplayer1 : Mode::Multiplayer2;
}

// ---- region agent --------------------------------------------------------------------------------

void CameraRigDuties::SwitchRegionAgent(const Actor_Player* player, bool& regionAgentActive,
                                        Corvo::OpenWorld::RegionLoading::RegionAgent* agent,
                                        const Actor_Conversation* conversation) {
    // The flag is only ever cleared here; once it is, the agent stays off until the caller sets it
    // again.
    if (!IsLeadPlayer(player) || !regionAgentActive) {
        if (agent) agent->gameObject().SetActive(false);
        return;
    }
    if (agent) agent->gameObject().SetActive(true);
    // Kept on for the frame in which the conversation ends, then let go.
    if (conversation && !conversation->conversing()) regionAgentActive = false;
}

// ---- obstacles -----------------------------------------------------------------------------------

void CameraObstacleCast::Prepare() {
    hits_.reserve(kTypicalHits);
    mask_ = engine::LayerMask::GetMask("Ground", "Trigger");
    triggerLayer_ = engine::LayerMask::NameToLayer("Trigger");
}

float CameraObstacleCast::Distance(const engine::Vector3& origin, const engine::Vector3& direction,
                                   float length, float buffer, float current, bool smoothing,
                                   const CameraBlockerSet& ignore, float dt) {
    float nearest = length;
    // The cast starts `buffer` out and covers the rest: length 3 and buffer 0.25 leave 2.75. When
    // the buffer uses up the whole length there is no cast, and the full length counts as free.
    const float castLength = length - buffer;
    if (castLength > 0) {
        engine::Physics::SphereCastAll(origin + direction * buffer, kRadius, direction, hits_, castLength,
                                       mask_, engine::QueryTriggerInteraction::Ignore);
        for (const engine::RaycastHit& hit : hits_)  // nearest first
            if (Blocks(hit, ignore)) {
                // Counted from the cast's start without adding the buffer back, so a hit 1 m
                // beyond a 0.25 m buffer gives 1, not 1.25, and the camera stays that much short
                // of it.
                nearest = hit.distance;
                break;
            }
    }
    // Moving in skips the easing, so the camera does not linger behind an obstacle. Moving out
    // from 1 to 3 with dt 0.02 covers 0.08 of the gap and gives 1.16.
    if (nearest >= current && smoothing)
        return current + (nearest - current) * engine::math::Clamp01(dt * kEaseOutRate);
    return nearest;
}

bool CameraObstacleCast::Blocks(const engine::RaycastHit& hit, const CameraBlockerSet& ignore) const {
    engine::GameObject* object = hit.gameObject();
    if (object == nullptr) return false;
    if (ignore.contains(engine::Ref<engine::GameObject>(object))) return false;
    // The layer is compared first, so the component lookup is made only for objects on "Trigger".
    if (object->layer() == triggerLayer_ && object->GetComponent<WaterZone>() == nullptr) return false;
    return true;
}
