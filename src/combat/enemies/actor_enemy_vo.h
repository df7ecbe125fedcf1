#pragma once

#include <string>
#include <string_view>

#include "player/actor/actor_behaviour.h"

// An enemy's voice: four one-shot audio events, each played with its own chance. The AI kinds
// decide when; the voice keeps no state, and every call draws anew, so playing a sound twice gives
// it two chances.
class Actor_Enemy_VO : public ActorBehaviour {
public:
    // Above this a chance always passes, below kNeverBelow it never does.
    static constexpr float kAlwaysAbove = 0.99f;
    static constexpr float kNeverBelow = 0.01f;

    void PlaySpawnSound() { PlayEventOneShot(_spawnEvent, _spawnProbability); }  // also on each chill
    void PlayAttackSound() { PlayEventOneShot(_attackEvent, _attackProbability); }
    void PlayGetHitSound() { PlayEventOneShot(_getHitEvent, _getHitProbability); }  // also when grappled
    void PlayDieSound() { PlayEventOneShot(_dieEvent, _dieProbability); }

    // An empty path plays nothing, whatever the chance; otherwise a one-shot at the actor.
    void PlayEventOneShot(std::string_view path, float probability);
    static bool ProbabilityCheck(float probability);

    // ---- Authoring (audio event paths, chances in 0..1) -------------------------------------------
    std::string _spawnEvent;
    float _spawnProbability = 1;
    std::string _attackEvent;
    float _attackProbability = 1;
    std::string _getHitEvent;
    float _getHitProbability = 1;
    std::string _dieEvent;
    float _dieProbability = 1;
};

// The voice of a shielded enemy, with the sound of a hit taken on the shield.
class Actor_Enemy_VO_Shield : public Actor_Enemy_VO {
public:
    void PlayGetHitShieldSound() { PlayEventOneShot(_getHitShieldEvent, _getHitShieldProbability); }

    std::string _getHitShieldEvent;  // authored
    float _getHitShieldProbability = 1;
};
