#pragma once

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "foundation/utility/group_request.h"

class MovementSource;

// Who asks for a movement, lowest first. A higher level wins; an override masks every lower level.
// The numbers are not those of RotationPriorityLevel: never compare the two scales.
enum class MovementPriorityLevel : int32_t {
    Gravity = 0,
    UserInput = 1,
    SuperSpeed = 2,
    SpeedBoost = 3,
    Scooter = 4,
    AttackMotion = 5,
    Overloading = 6,
    Smashing = 7,
    CrystalShoot = 8,
    FireShoot = 9,
    GetHit = 10,
    Dodge = 11,
    FlameBoost = 12,
    Sliding = 13,
    Wind = 14,
    RailGrind = 15,
    LedgeGrab = 16,
    FreeRunning = 17,
    PushPull = 18,
    Sniff = 19,
    Roar = 20,
    CrystalShield = 21,
    Interaction = 22,
    Grapple = 23,
    GroundSlam = 24,
    HeavyPickUp = 25,
    DanceTrance = 26,
    Boogieing = 27,
    Dead = 28,
    MovingPlatform = 29,
    Conversation = 30,
    Cutscene = 31,
    DebugFly = 32,
};

// Raised once, when the request is destroyed; carries the request.
class MovementSourceEvent : public Corvo::Common::Utility::SecureEvent<MovementSource*> {
public:
    MovementSourceEvent() = default;
};

// One party's wish to move a character: a velocity with a priority level and a mode. The owner
// creates it, adds it to a mover's movement group, rewrites `movement` whenever it likes and
// destroys it when the effect ends (or deletes it), which takes it out of every group; it ends as
// every group request does (foundation/utility/group_request.h).
class MovementSource : public GroupRequest<MovementSource, MovementSourceEvent> {
public:
    enum class MotionType : int32_t { Override = 0, Additive = 1 };

    // `newLocalSpaceObject` may be null: `movement` is then in world space.
    MovementSource(const engine::Vector3& newMovement, engine::Transform* newLocalSpaceObject,
                   MovementPriorityLevel newPriorityLevel, MotionType newMotionType, std::string newTag);
    ~MovementSource();  // destroys it first

    // ---- Commands ---------------------------------------------------------------------------------
    void SetMovement(const engine::Vector3& newMovement);  // m/s; a non-finite value counts as zero
    void SetMotionType(MotionType newMotionType) { motionType_ = newMotionType; }  // read every step
    // Destroy(): once, sets `destroyed` and raises destroyEvent (GroupRequest).

    // ---- Queries ----------------------------------------------------------------------------------
    const engine::Vector3& movement() const { return movement_; }
    engine::Transform* localSpaceObject() const;  // null when none was given or it no longer exists
    engine::Vector3 WorldMovement() const;        // `movement` turned into world space (rotation only)
    MovementPriorityLevel priorityLevel() const { return priorityLevel_; }
    MotionType motionType() const { return motionType_; }
    const std::string& tag() const { return tag_; }

private:
    engine::Vector3 movement_;                          // m/s, world space unless localSpaceObject_ lives
    engine::Ref<engine::GameObject> localSpaceObject_;  // whose transform's rotation turns movement_
    MovementPriorityLevel priorityLevel_;
    MotionType motionType_;
    std::string tag_;              // debug label of the owner, such as "User Input"
    engine::LogOnce badMovement_;  // one error per run of non-finite values, not one per frame
};
