#include "player/camera/camera_source.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "foundation/utility/coroutine_runner.h"

using Corvo::Common::Utility::CoroutineRunner;

namespace {

// The handle of a routine that is still running after its first stretch, else empty: a fade that
// completes inside the call must not leave a handle behind.
engine::RoutineHandle StillRunning(engine::RoutineHandle routine) {
    return engine::Routines::IsRunning(routine) ? routine : engine::RoutineHandle{};
}

}  // namespace

std::shared_ptr<CameraSource> CameraSource::Create(CameraPriorityLevel newPriorityLevel,
                                                   const engine::Vector3& newPosition,
                                                   const engine::Quaternion& newRotation, float newFov,
                                                   float newWeight, bool newRaycastBlocking,
                                                   std::string newTag) {
    return std::make_shared<CameraSource>(Token{}, newPriorityLevel, newPosition, newRotation, newFov,
                                          newWeight, newRaycastBlocking, std::move(newTag));
}

CameraSource::CameraSource(Token, CameraPriorityLevel newPriorityLevel, const engine::Vector3& newPosition,
                           const engine::Quaternion& newRotation, float newFov, float newWeight,
                           bool newRaycastBlocking, std::string newTag)
    : position(newPosition),
      rotation(newRotation),
      fov(newFov),
      weight(newWeight),
      raycastBlocking(newRaycastBlocking),
      tag(std::move(newTag)),
      priorityLevel_(newPriorityLevel) {}

CameraSource::~CameraSource() {
    // Rigs hold plain pointers: the last holder letting go must still take the request out of them.
    // No fade can be running here, since a running fade holds the request.
    Destroy();
}

bool CameraSource::ValidLength(float length, const char* fade) const {
    if (length > 0 && std::isfinite(length)) return true;
    engine::Log::Error(
        "Camera request \"{}\": {} was given a length of {} s; a fade needs a positive length, so the weight "
        "was set at once.",
        tag, fade, length);
    return false;
}

void CameraSource::TransitionIn(float length, const engine::AnimationCurve& animationCurve) {
    // The running fade may be the last holder of the request: stopping it must not end it mid-call.
    const std::shared_ptr<CameraSource> keep = shared_from_this();
    if (_transitionOutRoutine) CoroutineRunner::StopCoroutine(std::exchange(_transitionOutRoutine, {}));
    if (_transitionInRoutine) return;
    if (!ValidLength(length, "TransitionIn")) {
        weight = 1;
        return;
    }
    _transitionInRoutine =
        StillRunning(CoroutineRunner::RunCoroutine(TransitionInRoutine(keep, length, animationCurve)));
}

void CameraSource::TransitionOut(float length, const engine::AnimationCurve& animationCurve) {
    const std::shared_ptr<CameraSource> keep = shared_from_this();
    if (_transitionInRoutine) CoroutineRunner::StopCoroutine(std::exchange(_transitionInRoutine, {}));
    if (_transitionOutRoutine) return;
    if (!ValidLength(length, "TransitionOut")) {
        weight = 0;
        Destroy();
        return;
    }
    _transitionOutRoutine =
        StillRunning(CoroutineRunner::RunCoroutine(TransitionOutRoutine(keep, length, animationCurve)));
}

// Both fades step once per frame in game time, so they hold while game time is frozen. The timer
// starts where the weight stands, so a reversed fade goes on from there instead of restarting.
engine::Routine CameraSource::TransitionInRoutine(std::shared_ptr<CameraSource> self, float length,
                                                  engine::AnimationCurve curve) {
    float timer = self->weight;  // fraction of `length`
    while (!engine::TimeReached(timer * length, length)) {
        timer += engine::Time::deltaTime() / length;
        self->weight = curve.Evaluate(timer);
        co_await engine::NextFrame{};
    }
    self->weight = 1;
    self->_transitionInRoutine = {};
}

engine::Routine CameraSource::TransitionOutRoutine(std::shared_ptr<CameraSource> self, float length,
                                                   engine::AnimationCurve curve) {
    float timer = 1 - self->weight;
    while (!engine::TimeReached(timer * length, length)) {
        timer += engine::Time::deltaTime() / length;
        self->weight = curve.Evaluate(1 - timer);
        co_await engine::NextFrame{};
    }
    self->weight = 0;
    self->_transitionOutRoutine = {};
    self->Destroy();
}
