#include "progression/platform/platform_feature.h"

#include <utility>

#include "engine/runtime/routines.h"
#include "foundation/utility/coroutine_runner.h"

namespace Corvo::Common::Platform {

namespace {
// The one condition every feature starts with: not ready until a variant installs its own.
bool NeverReady() {
    return false;
}
}  // namespace

PlatformFeature::PlatformFeature() : _initPredicate(&NeverReady) {}

// The wait captures the feature; it must not outlive it.
PlatformFeature::~PlatformFeature() {
    if (engine::Routines::IsRunning(_intializeRoutine))
        Utility::CoroutineRunner::StopCoroutine(_intializeRoutine);
}

void PlatformFeature::Dispose() {
    Unsubscribe();
}

void PlatformFeature::Initialize(bool immediate) {
    _initialized = immediate;
    Initialize();
}

void PlatformFeature::Initialize() {
    Subscribe();
    if (_initialized) {
        // A wait still running could never end now (its condition includes "already ready").
        if (waiting()) Utility::CoroutineRunner::StopCoroutine(_intializeRoutine);
        _intializeRoutine = {};
        _initializedEvent.Invoke();
        return;
    }
    // One wait at a time: a second one would only ever spin, once per frame, for the whole run.
    if (waiting()) return;
    _intializeRoutine = Utility::CoroutineRunner::RunCoroutine(WaitForInitialization());
}

bool PlatformFeature::waiting() const {
    return engine::Routines::IsRunning(_intializeRoutine);
}

engine::Routine PlatformFeature::WaitForInitialization() {
    // Tested once at the start (inside Initialize, with the predicate installed at that moment),
    // then once per frame.
    engine::WaitWhile notReady{[this] { return !_initPredicate || !_initPredicate() || _initialized; }};
    co_await std::move(notReady);
    // Initialized runs among these listeners, so it still sees initialized() false.
    _initializedEvent.Invoke();
    _initialized = true;
}

void PlatformFeature::Subscribe() {
    _initializedEvent.AddListener(this, &PlatformFeature::Initialized);
}

void PlatformFeature::Unsubscribe() {
    _initializedEvent.RemoveListener(this, &PlatformFeature::Initialized);
}

}  // namespace Corvo::Common::Platform
