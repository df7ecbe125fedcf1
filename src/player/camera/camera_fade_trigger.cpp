/*
 * Start launches one routine, which suspends for `_delay` real seconds and then fires.
 */
#include "player/camera/camera_fade_trigger.h"

void CameraFadeTrigger::Start() {
    StartRoutine(FireRoutine());
}

engine::Routine CameraFadeTrigger::FireRoutine() {
    co_await engine::WaitRealSeconds{_delay};
    _fadeTrigger.Trigger(true);
}
