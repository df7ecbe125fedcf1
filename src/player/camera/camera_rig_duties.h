#pragma once

#include <set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "player/camera/lod_effect.h"

class Actor_Conversation;
class Actor_Player;
class Actor_Rumple;
namespace Corvo::OpenWorld::RegionLoading {
class RegionAgent;
}

// Orders scene objects by handle identity, so an entry stays distinct (and removable through the
// handle it was added with) after its object has been destroyed.
using GameObjectHandleOrder = engine::RefIdentityOrder<engine::GameObject>;
// Scene objects that never block a rig's camera.
using CameraBlockerSet = std::set<engine::Ref<engine::GameObject>, GameObjectHandleOrder>;

// The duties both camera rigs (the request rig and the older behaviour-stack rig) share, so that
// the two shake, lay out their screens and switch their region agents alike. Each rig keeps its own
// state and hands it in.
class CameraRigDuties {
public:
    static constexpr float kShakePhaseRate = 50;    // radians per second
    static constexpr float kShakePhaseTarget = 10;  // radians; above 2 pi, so the phase keeps wrapping
    static constexpr float kShakeDecay = 1;         // power per second
    static constexpr float kShakeHeight = 0.333f;   // metres of offset per unit of power

    // ---- Shake ------------------------------------------------------------------------------------
    // Raises the power to `amount` when that is stronger (from rest the phase restarts at 0), and
    // asks the rumble behaviour, if any, to rumble with `amount` in every case.
    static void RaiseShake(float amount, float& power, float& phase, Actor_Rumple* rumple);
    // One frame of `dt` game seconds: the phase climbs and wraps into [0, 2 pi], the power decays,
    // and the offset is the vertical wave.
    static void AdvanceShake(float dt, float& power, float& phase, engine::Vector3& offset);

    // ---- Screens ----------------------------------------------------------------------------------
    static bool SplitScreen();                             // two players on a split screen
    static bool IsLeadPlayer(const Actor_Player* player);  // false without a player behaviour
    // With the pause menu open both cameras go off and false is returned; otherwise the far-world
    // camera goes on, and the game camera takes its half of a split screen, or the whole screen
    // (on for the lead player only). Nothing without a player behaviour (false).
    static bool LayOutViewports(const Actor_Player* player, engine::Camera* game, engine::Camera* lod);
    static LODEffect::MultiplayerMode FarWorldMode(const Actor_Player* player);

    // ---- Region agent -----------------------------------------------------------------------------
    // Off unless this is the lead player and the agent is wanted; while on, a conversation behaviour
    // that is not conversing lets it go (it stays on for that frame).
    static void SwitchRegionAgent(const Actor_Player* player, bool& regionAgentActive,
                                  Corvo::OpenWorld::RegionLoading::RegionAgent* agent,
                                  const Actor_Conversation* conversation);
};

// The obstacle sphere cast that pulls a camera in front of what stands between its cast origin and
// it, with the easing back out. Hits are valid unless their object is in the rig's ignore set or
// sits on "Trigger" without a water zone (water surfaces are the only trigger-layer blockers).
class CameraObstacleCast {
public:
    static constexpr float kRadius = 0.2f;    // metres
    static constexpr float kEaseOutRate = 4;  // per second, the distance growing back out
    static constexpr std::size_t kTypicalHits = 16;

    void Prepare();  // looks up the layers and reserves the hit storage; once, at initialisation

    // The new distance from `origin` along the unit `direction`, at most `length`: the first valid
    // hit of a cast that starts `buffer` out (its distance counts from there), or `length` without
    // one. Nearer than `current` it snaps; farther, with `smoothing`, it eases out by
    // clamp(dt x 4, 0, 1) of the gap.
    float Distance(const engine::Vector3& origin, const engine::Vector3& direction, float length,
                   float buffer, float current, bool smoothing, const CameraBlockerSet& ignore, float dt);

private:
    bool Blocks(const engine::RaycastHit& hit, const CameraBlockerSet& ignore) const;

    int mask_ = 0;                          // "Ground" and "Trigger"
    int triggerLayer_ = -1;                 // "Trigger"
    std::vector<engine::RaycastHit> hits_;  // storage reused every step
};
