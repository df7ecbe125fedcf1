#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/runtime/routine.h"
#include "foundation/events/secure_event.h"
#include "foundation/utility/group_request.h"

// Who asks for a player's camera, lowest first; a higher level blends on top. The numbers are not
// those of CameraBehaviour::CameraPriority: never compare the two scales.
enum class CameraPriorityLevel : int32_t {
    FreeRoam = 0,
    FireShoot = 1,
    GlassBridge = 2,
    Grinding = 3,
    FreeRunning = 4,
    CameraZone = 5,
    Smashing = 6,
    Overloading = 7,
    Conversation = 8,
    CustomConvoShot = 9,
    Cutscene = 10,
};

class CameraSource;

// Raised once, when the request is destroyed; carries the request. Also CameraSource::CameraSourceEvent.
class CameraSourceEvent : public Corvo::Common::Utility::SecureEvent<CameraSource*> {
public:
    CameraSourceEvent() = default;
};

// One party's wish to look through a player's camera: a pose, a field of view, a priority level and
// a blend weight. The owner makes it (Create), adds it to the rig of each player who should see it,
// rewrites the pose every step while it wants the camera, and ends it with TransitionOut or Destroy,
// which takes it out of every rig. A destroyed request is finished for good.
//
// Ownership: as every group request (foundation/utility/group_request.h), with two holders: the
// owner keeps the pointer Create gives, and a running fade keeps the request too, so a fade-out
// finishes (and destroys it) after its owner has let go. When the last holder lets go of a request
// that was never destroyed, it is destroyed then, so a dropped request never lingers in a rig.
//
// The pose and blend values are plain fields: owners write them every step, the rig reads them in
// its fixed step (and writes currentRaycastDistance).
class CameraSource : public std::enable_shared_from_this<CameraSource>,
                     public GroupRequest<CameraSource, ::CameraSourceEvent> {
    struct Token {};  // only Create constructs

public:
    using CameraSourceEvent = ::CameraSourceEvent;

    // Arguments in the order of the constructor the request has always had.
    static std::shared_ptr<CameraSource> Create(CameraPriorityLevel newPriorityLevel,
                                                const engine::Vector3& newPosition,
                                                const engine::Quaternion& newRotation, float newFov,
                                                float newWeight, bool newRaycastBlocking, std::string newTag);
    CameraSource(Token, CameraPriorityLevel newPriorityLevel, const engine::Vector3& newPosition,
                 const engine::Quaternion& newRotation, float newFov, float newWeight,
                 bool newRaycastBlocking, std::string newTag);
    ~CameraSource();  // destroys it first

    // ---- Commands ---------------------------------------------------------------------------------
    // Destroy() (GroupRequest): once, sets `destroyed` and raises destroyEvent (each rig drops the
    // request). A running fade is not stopped; it runs to its end.

    // Fades the weight up to 1 over `length` seconds of game time along `animationCurve`, from the
    // current weight; stops a running fade-out. While a fade-in runs, a second call does nothing.
    // The first step runs inside the call. A length that is not positive is logged and the weight
    // is set to 1 at once.
    void TransitionIn(float length, const engine::AnimationCurve& animationCurve);
    // Fades the weight down to 0 the same way (the curve is read from 1 down to 0), then destroys
    // the request; stops a running fade-in.
    void TransitionOut(float length, const engine::AnimationCurve& animationCurve);

    // ---- Queries ----------------------------------------------------------------------------------
    CameraPriorityLevel priorityLevel() const { return priorityLevel_; }
    bool fadingIn() const { return static_cast<bool>(_transitionInRoutine); }
    bool fadingOut() const { return static_cast<bool>(_transitionOutRoutine); }

    // ---- Pose and blend, written by the owner -----------------------------------------------------
    engine::Vector3 position;             // world space: where the camera should be
    engine::Quaternion rotation;          // world space: how it should be turned
    float fov;                            // vertical field of view, degrees
    float weight;                         // blend weight; the rig clamps it to [0, 1]
    bool raycastBlocking;                 // pull the camera in front of obstacles
    bool raycastSmoothing = true;         // ease the obstacle distance back out instead of snapping
    float raycastBufferDistance = 0.25f;  // metres from the cast origin where the obstacle cast starts
    float currentRaycastDistance = 0;     // written by the rig: metres from the cast origin, smoothed
    std::string tag;                      // debug label, as the rig's listing shows it

private:
    static engine::Routine TransitionInRoutine(std::shared_ptr<CameraSource> self, float length,
                                               engine::AnimationCurve curve);
    static engine::Routine TransitionOutRoutine(std::shared_ptr<CameraSource> self, float length,
                                                engine::AnimationCurve curve);
    bool ValidLength(float length, const char* fade) const;

    CameraPriorityLevel priorityLevel_;
    engine::RoutineHandle _transitionInRoutine;   // on the routine host; empty when not fading in
    engine::RoutineHandle _transitionOutRoutine;  // on the routine host; empty when not fading out
};
