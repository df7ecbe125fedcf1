#include "engine/physics/character_controller.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/detail/bullet_parts.h"
#include "engine/physics/detail/physics_queries.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/detail/shape_util.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/time.h"

namespace engine {

using namespace physics_detail;

namespace {

constexpr int kMaxSlides = 4;  // sweeps per pass
constexpr int kMaxHits = 3 * kMaxSlides;
constexpr float kBackOff = 0.001f;   // metres a sweep stops short of what it hit
constexpr float kMinMotion = 1e-5f;  // metres; less is no motion

struct Hit {
    Ref<Collider> collider;
    Vector3 point{0}, normal{0}, direction{0};
    float length = 0;
};

// One try at a Move: where the capsule's centre ends and what it touched.
struct Attempt {
    Vector3 center{0};
    uint8_t flags = kCollidedNone;
    bool landed = false;  // the down pass stopped on something
    Vector3 landingNormal{0, 1, 0};
    float landingHeight = 0;  // of the point it stopped on
    int hitCount = 0;
    std::array<Hit, kMaxHits> hits;
};

class MoveSolver {
public:
    enum class Pass { Up, Side, Down };

    MoveSolver(CharacterController& controller, PhysicsWorld& world, float radius, float halfSegment)
        : world_(world),
          sweepShape_(radius + controller.skinWidth(), halfSegment * 2.0f),
          halfSegment_(halfSegment),
          cosSlopeLimit_(std::cos(controller.slopeLimit() * math::kDeg2Rad)) {
        filter_.layerMask = world.layers().CollisionMask(controller.gameObject().layer());
        filter_.hitTriggers = false;
        filter_.skipObject = &controller.gameObject();
        filter_.meets = &controller;
    }

    // Pushes the capsule out of whatever it was left overlapping (placed or moved into it).
    Vector3 Recover(Vector3 center) {
        thread_local std::vector<OverlapContact> contacts;
        for (int i = 0; i < 4; ++i) {
            OverlapQuery(world_, sweepShape_, ToBullet(center, math::Identity()), filter_, contacts);
            const OverlapContact* deepest = nullptr;
            for (const OverlapContact& contact : contacts) {
                // A dynamic body that moved into the capsule is the solver's to push out: the capsule
                // stands its ground, so the pair touches and both hear of the collision.
                const Rigidbody* body = contact.collider ? contact.collider->attachedRigidbody() : nullptr;
                if (body && !body->isKinematic()) continue;
                if (!deepest || contact.depth > deepest->depth) deepest = &contact;
            }
            if (!deepest || deepest->depth < 1e-4f || glm::length(deepest->normal) < 0.5f) break;
            center += deepest->normal * (deepest->depth + kBackOff);
        }
        return center;
    }

    void Run(const Vector3& start, const Vector3& displacement, float stepHeight, Attempt& a) {
        a = Attempt{};
        a.center = start;
        const float rise = std::fmax(displacement.y, 0.0f) + stepHeight;
        if (rise > 0) Slide(a, Vector3(0, rise, 0), Pass::Up);
        const float risen = a.center.y - start.y;
        const Vector3 lateral(displacement.x, 0, displacement.z);
        if (glm::length(lateral) > kMinMotion) Slide(a, lateral, Pass::Side);
        // The down pass gives back what the step rose, so an unused step changes nothing.
        const float drop = std::fmax(-displacement.y, 0.0f) + (stepHeight > 0 ? risen : 0.0f);
        if (drop > 0) Slide(a, Vector3(0, -drop, 0), Pass::Down);
    }

    bool Steep(const Vector3& normal) const { return normal.y < cosSlopeLimit_ - 1e-5f; }
    float Bottom(const Vector3& center) const {
        return center.y - halfSegment_ - static_cast<float>(sweepShape_.getRadius());
    }

private:
    void Slide(Attempt& a, Vector3 motion, Pass pass) {
        const Vector3 intended = motion;
        Vector3 previousPlane(0);
        bool hasPrevious = false;
        for (int i = 0; i < kMaxSlides; ++i) {
            const float length = glm::length(motion);
            if (length < kMinMotion) return;
            const Vector3 direction = motion / length;
            RaycastHit hit;
            if (!SweepQuery(world_, sweepShape_, ToBullet(a.center, math::Identity()), direction, length,
                            filter_, false, &hit, nullptr)) {
                a.center += motion;
                return;
            }
            const float travel = std::fmax(0.0f, hit.distance - kBackOff);
            a.center += direction * travel;
            Record(a, hit, direction, travel);
            Vector3 plane = hit.normal;
            if (glm::length(plane) < 0.5f) return;
            if (pass == Pass::Up) return;  // a ceiling ends the rise
            if (pass == Pass::Down) {
                const Vector3 ground = GroundNormal(hit);
                if (!Steep(ground)) {
                    a.landed = true;
                    a.landingNormal = ground;
                    a.landingHeight = hit.point.y;
                    return;
                }
            }
            if (pass == Pass::Side && plane.y > 0 && Steep(SurfaceNormal(hit, direction))) {
                // Too steep to walk up: a wall, so the slide does not climb it.
                const Vector3 flat(plane.x, 0, plane.z);
                if (glm::length(flat) > 1e-4f) plane = glm::normalize(flat);
            }
            Vector3 rest = motion - direction * travel;
            rest -= plane * std::fmin(glm::dot(rest, plane), 0.0f);
            if (hasPrevious && glm::dot(rest, previousPlane) < 0) {
                // In a crease between two surfaces: along it only.
                Vector3 crease = glm::cross(previousPlane, plane);
                const float creaseLength = glm::length(crease);
                if (creaseLength < 1e-4f) return;
                crease /= creaseLength;
                rest = crease * glm::dot(crease, rest);
            }
            if (glm::dot(rest, intended) <= 0) return;
            previousPlane = plane;
            hasPrevious = true;
            motion = rest;
        }
    }

    // The contact normal of a capsule on an edge leans like a gentle slope; a short ray just below
    // the contact, along the motion, finds the face that is really there.
    Vector3 SurfaceNormal(const RaycastHit& hit, const Vector3& direction) {
        if (Steep(hit.normal) || hit.normal.y > 0.999f) return hit.normal;
        Vector3 lateral(direction.x, 0, direction.z);
        if (glm::length(lateral) < 1e-4f) return hit.normal;
        lateral = glm::normalize(lateral);
        RaycastHit face;
        const Vector3 origin = hit.point - lateral * 0.05f - Vector3(0, 0.01f, 0);
        if (Probe(hit, origin, lateral, 0.1f, face)) return face.normal;
        return hit.normal;
    }

    // Likewise a capsule coming down on a ledge's edge touches it with a leaning normal; a short ray
    // down just past the edge finds the top it can stand on.
    Vector3 GroundNormal(const RaycastHit& hit) {
        if (hit.normal.y > 0.999f) return hit.normal;
        Vector3 away(hit.normal.x, 0, hit.normal.z);
        if (glm::length(away) < 1e-4f) return hit.normal;
        away = glm::normalize(away);
        RaycastHit face;
        const Vector3 origin = hit.point - away * 0.01f + Vector3(0, 0.02f, 0);
        if (Probe(hit, origin, Vector3(0, -1, 0), 0.04f, face)) return face.normal;
        return hit.normal;
    }

    bool Probe(const RaycastHit& hit, const Vector3& origin, const Vector3& direction, float length,
               RaycastHit& face) {
        QueryFilter probe;
        probe.only = hit.collider;
        probe.hitTriggers = false;
        probe.insideHits = false;
        return RayQuery(world_, origin, direction, length, probe, &face, nullptr) && face.distance > 0;
    }

    void Record(Attempt& a, const RaycastHit& hit, const Vector3& direction, float travel) const {
        const float lowerCap = a.center.y - halfSegment_, upperCap = a.center.y + halfSegment_;
        if (hit.point.y < lowerCap - 1e-3f)
            a.flags |= kCollidedBelow;
        else if (hit.point.y > upperCap + 1e-3f)
            a.flags |= kCollidedAbove;
        else
            a.flags |= kCollidedSides;
        if (a.hitCount < kMaxHits)
            a.hits[a.hitCount++] = {hit.collider, hit.point, hit.normal, direction, travel};
    }

    PhysicsWorld& world_;
    btCapsuleShape sweepShape_;  // the capsule grown by the skin width
    QueryFilter filter_;
    float halfSegment_;
    float cosSlopeLimit_;
};

}  // namespace

uint8_t CharacterController::Move(const Vector3& displacement) {
    if (!isInWorld()) {
        Log::Error(
            "CharacterController.Move on \"{}\": the controller is disabled or its object inactive, so it "
            "does not move.",
            gameObject().name());
        return kCollidedNone;
    }
    if (!IsFinite(displacement)) {
        Log::Error(
            "CharacterController.Move on \"{}\": the displacement is not a finite vector; the controller "
            "does not move.",
            gameObject().name());
        return kCollidedNone;
    }
    velocity_ = Vector3(0);
    if (glm::length(displacement) < minMoveDistance_ || glm::length(displacement) < kMinMotion) return flags_;

    PhysicsWorld& physics = *world();
    physics.SyncTransforms();
    float radius, halfSegment;
    Scaled(transform().lossyScale(), radius, halfSegment);
    MoveSolver solver(*this, physics, radius, halfSegment);
    const Vector3 offset = worldCenter() - transform().position();
    const Vector3 start = solver.Recover(worldCenter());

    const Vector3 lateral(displacement.x, 0, displacement.z);
    const bool step =
        isGrounded() && stepOffset_ > 0 && displacement.y <= 0 && glm::length(lateral) > kMinMotion;
    Attempt attempt;
    solver.Run(start, displacement, step ? stepOffset_ : 0.0f, attempt);
    // A step must end standing on walkable ground no higher than the step offset above the feet; a
    // round bottom would otherwise perch on the edge of any ledge it can reach over.
    if (step && attempt.center.y > start.y + 1e-4f &&
        (!attempt.landed || solver.Steep(attempt.landingNormal) ||
         attempt.landingHeight > solver.Bottom(start) + stepOffset_ + 1e-3f))
        solver.Run(start, displacement, 0.0f, attempt);

    flags_ = attempt.flags;
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (attempt.center - worldCenter()) / dt : Vector3(0);
    transform().SetPosition(attempt.center - offset);
    PhysicsWorld::MoveStandalone(*this);

    // Receivers may move, disable or destroy anything, this controller included.
    const Ref<CharacterController> self(this);
    for (int i = 0; i < attempt.hitCount && self; ++i) {
        const Hit& hit = attempt.hits[i];
        ControllerColliderHit message;
        message.controller = this;
        message.point = hit.point;
        message.normal = hit.normal;
        message.moveDirection = hit.direction;
        message.moveLength = hit.length;
        const auto& components = gameObject().components();
        for (size_t c = 0; self && c < components.size(); ++c) {
            message.collider = hit.collider.Get();
            if (!message.collider) break;
            if (components[c]->IsDestroyed()) continue;
            if (auto* receiver = FastCast<ControllerColliderHitReceiver>(components[c].get()))
                receiver->OnControllerColliderHit(message);
        }
    }
    return flags_;
}

// ---- shape ----------------------------------------------------------------------------------------

bool CharacterController::Valid(float value, float min, const char* what) {
    if (std::isfinite(value) && value >= min) return true;
    Log::Error(
        "CharacterController on \"{}\": the {} must be at least {:f} (got {:f}); it is left unchanged.",
        gameObject().name(), what, min, value);
    return false;
}

void CharacterController::SetRadius(float radius) {
    if (!Valid(radius, 1e-4f, "radius")) return;
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    if (!Valid(height, 0, "height")) return;
    height_ = height;
    ShapeChanged();
}

void CharacterController::SetSlopeLimit(float degrees) {
    if (!Valid(degrees, 0, "slope limit")) return;
    slopeLimit_ = std::fmin(degrees, 180.0f);
}

void CharacterController::SetStepOffset(float metres) {
    if (Valid(metres, 0, "step offset")) stepOffset_ = metres;
}

void CharacterController::SetSkinWidth(float metres) {
    if (Valid(metres, 1e-4f, "skin width")) skinWidth_ = metres;
}

void CharacterController::SetMinMoveDistance(float metres) {
    if (Valid(metres, 0, "minimum move distance")) minMoveDistance_ = metres;
}

void CharacterController::Scaled(const Vector3& scale, float& radius, float& halfSegment) const {
    radius = std::fmax(radius_ * MaxAbs(scale.x, scale.z), kMinShapeExtent);
    halfSegment = std::fmax(height_ * std::fabs(scale.y) * 0.5f - radius, 0.0f);
}

void CharacterController::BuildShape(const Vector3& scale, ColliderBullet& into) {
    CapsuleExtent capsule{};
    Scaled(scale, capsule.radius, capsule.halfSegment);
    into.shape = MakeCapsule(capsule);
}

bool CharacterController::ShapeContains(const Vector3& local, const Vector3& scale) const {
    CapsuleExtent capsule{};
    Scaled(scale, capsule.radius, capsule.halfSegment);
    return CapsuleContains(capsule, local);
}

Vector3 CharacterController::ShapeClosestPoint(const Vector3& local, const Vector3& scale) const {
    CapsuleExtent capsule{};
    Scaled(scale, capsule.radius, capsule.halfSegment);
    return CapsuleClosestPoint(capsule, local);
}

}  // namespace engine
