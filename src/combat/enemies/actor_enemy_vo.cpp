/*
 * Plays one-shot sounds at the actor's position, or at this component's own when it has no actor,
 * after a chance check.
 */
#include "combat/enemies/actor_enemy_vo.h"

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"

bool Actor_Enemy_VO::ProbabilityCheck(float probability) {
    // Passes without a draw, so a chance of 1 can't fail on the random value.
    if (probability > kAlwaysAbove) return true;
    if (probability < kNeverBelow) return false;
    // A NaN chance fails every comparison, so it never plays.
    return probability > engine::Random::Value();
}

void Actor_Enemy_VO::PlayEventOneShot(std::string_view path, float probability) {
    if (path.empty() || !ProbabilityCheck(probability)) return;
    const Actor* owner = actor();
    engine::Audio::PlayOneShot(path, owner ? owner->transform().position() : transform().position());
}
