#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}
class Actor;
class Actor_HealthAndDeath;
class HitboxCollider;
class HitboxRoot;

namespace veyran::content {

// A training dummy on the enemies' side: an actor with a health and one body-sized hitbox on the
// layer "Hitbox", which says in the log what each hit took and when it is defeated. It stays
// where it fell.
struct SandboxTarget {
    engine::GameObject* object = nullptr;
    Actor* actor = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    HitboxRoot* root = nullptr;
    HitboxCollider* collider = nullptr;
};

inline constexpr float kSandboxTargetHealth = 30;

// The dummy standing with its feet at `position`; `name` names it and its log lines.
SandboxTarget BuildSandboxTarget(const engine::Vector3& position, const std::string& name = "Target Dummy",
                                 float health = kSandboxTargetHealth);

}  // namespace veyran::content
