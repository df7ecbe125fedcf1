/*
 * Runs one engine instance: the constructor builds the clock, world, scenes, assets and services
 * and publishes itself through g_current, and Step advances them by one frame. Boot runs the
 * startup hooks around the load of the first scene; StepFrames and StepSeconds repeat Step. Within
 * a frame the order is fixed: pending starts, fixed steps, input, update, routines, loading
 * progress, animation, late update, end of frame, destruction. The free functions and Time
 * accessors forward to the current runtime, so one must be alive when they are called.
 */
#include "engine/runtime/runtime.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/animation/detail/animation_service.h"
#include "engine/audio/detail/audio_service.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/detail/input_service.h"
#include "engine/media/detail/video_service.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/detail/physics_world_2d.h"
#include "engine/render/render_service.h"
#include "engine/scene/prefab.h"
#include "engine/storage/detail/storage_service.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
}

// The counter is shared by the whole process and starts at 0, so numbers are not reused by a later
// runtime.
size_t runtime_detail::NextServiceIndex() {
    static size_t next = 0;
    return next++;
}

Runtime::Runtime(RuntimeOptions options)
    : routines_(time_), scenes_(time_), world_(scenes_, routines_, time_), assets_(scenes_) {
    VEYRAN_ASSERT(
        g_current == nullptr,
        "Runtime: a second engine::Runtime was created while one exists; only one may exist at a time");
    // Published before the services and static resets run, so their code can already call
    // Runtime::Current.
    g_current = this;
    time_.fixedDeltaTime = options.fixedDeltaTime > 0 ? options.fixedDeltaTime : 0.02f;
    maxFixedStepsPerFrame_ = options.maxFixedStepsPerFrame > 0 ? options.maxFixedStepsPerFrame : 1;
    scenes_.AttachWorld(world_);
    MakeServices();
    Random::Seed(options.seed);
    StaticResets::RunAll();
}

// Where two services answer the same frame point, this order decides which goes first; a service
// added later (a test's probe) comes after all of them. They are destroyed in the reverse order.
void Runtime::MakeServices() {
    services_.reserve(9);
    Hold(std::make_unique<PhysicsWorld>());
    Hold(std::make_unique<PhysicsWorld2D>());
    Hold(std::make_unique<InputService>());
    Hold(std::make_unique<AnimationService>());
    Hold(std::make_unique<AudioService>());
    Hold(std::make_unique<RenderService>());
    Hold(std::make_unique<StorageService>());
    Hold(std::make_unique<VideoService>());
}

Runtime::~Runtime() {
    // Objects go first, while every service they may call on is still there.
    world_.DestroyAll();
    // Routine frames are destroyed while the services are still held, since their local
    // destructors may call on them.
    routines_.StopAll();
    // Last made, first gone; a service is out of reach while it goes.
    while (!services_.empty()) {
        for (Service*& held : byType_)
            if (held == services_.back().get()) held = nullptr;
        services_.pop_back();
    }
    if (g_current == this) g_current = nullptr;
}

Runtime& Runtime::Current() {
    VEYRAN_ASSERT(g_current, "Runtime::Current was called with no engine::Runtime alive; create one first");
    return *g_current;
}

bool Runtime::Exists() {
    return g_current != nullptr;
}

void Runtime::RunStartupPhase(StartupPhase phase) {
    for (const StartupHookEntry& hook : StartupHooks::InPhase(phase)) hook.function();
}

void Runtime::Boot(const std::string& firstScene) {
    // Loaded ahead of the first startup phase, so hooks run with the preloaded assets in place.
    PreloadedAssets::LoadAll();
    RunStartupPhase(StartupPhase::SubsystemRegistration);
    RunStartupPhase(StartupPhase::AfterAssembliesLoaded);
    RunStartupPhase(StartupPhase::BeforeSceneLoad);
    scenes_.LoadSceneImmediate(firstScene, LoadSceneMode::Single);
    RunStartupPhase(StartupPhase::AfterSceneLoad);
}

void Runtime::FixedSteps() {
    const float scaled = time_.deltaTime;
    if (time_.timeScale <= 0) return;
    // Time left under one step is carried over: with a step of 0.02 s, a 0.05 s frame runs two
    // steps and leaves 0.01 s for the next frame.
    accumulator_ += scaled;
    const double step = time_.fixedDeltaTime;
    // Frame deltas are floats summed in double: a frame equal to the step may come to a hair under
    // it. The slack stays well under the step, or a tiny step would run on an empty accumulator.
    const double slack = std::min(1e-7, step * 1e-3);
    int steps = 0;
    bool cut = false;
    while (accumulator_ >= step - slack) {
        if (steps == maxFixedStepsPerFrame_) {
            cut = true;
            if (!reportedFixedStepCap_) {
                std::ostringstream text;
                text << "Runtime: a frame may run at most " << maxFixedStepsPerFrame_ << " fixed steps of "
                     << step << " s; the " << accumulator_
                     << " s of game time beyond them were dropped, so physics runs behind the clock. Use a "
                        "longer fixed step (or raise the runtime's fixed step cap). Reported once until a "
                        "frame fits again.";
                Log::Warning(text.str());
                reportedFixedStepCap_ = true;
            }
            // Dropping the backlog keeps one slow frame from loading the following frames with
            // catch-up steps.
            accumulator_ = 0;
            break;
        }
        accumulator_ -= step;
        ++steps;
        time_.inFixedStep = true;
        // Code in the step reads the fixed length as its delta; the frame's own value is put back
        // after the loop.
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += step;
        world_.RunFixedUpdate();
        for (size_t i = 0; i < services_.size(); ++i)
            services_[i]->OnFixedStep();  // a call may add a service
        // Raised before the routines resume, so a WaitFixedStep begun in this step's fixed update
        // is met at the end of the same step.
        ++time_.fixedStepCount;
        routines_.ResumeFixedStep();
        time_.inFixedStep = false;
    }
    if (!cut) reportedFixedStepCap_ = false;
    time_.deltaTime = scaled;
}

void Runtime::Step(float deltaSeconds) {
    if (!(deltaSeconds >= 0)) deltaSeconds = 0;  // NaN and negative frames count as empty
    ++time_.frameCount;
    time_.unscaledDeltaTime = deltaSeconds;
    time_.unscaledTime += deltaSeconds;
    // The cap limits game time alone: with a maximum of 0.1 and a time scale of 2, a 0.5 s frame
    // adds 0.2 s of game time and 0.5 s of unscaled time.
    const float gameDelta = std::fmin(deltaSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = gameDelta;
    time_.time += gameDelta;

    world_.RunPendingStarts();
    FixedSteps();
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnInput();  // a call may add a service
    // Run again so that starts queued by fixed steps or input come before this frame's update.
    world_.RunPendingStarts();
    world_.RunUpdate();
    // Routines go on after the update and before late update, so late update sees what they
    // changed.
    routines_.ResumeFrame();
    scenes_.Progress();
    assets_.Progress();
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnAnimate();  // a call may add a service
    world_.RunLateUpdate();
    routines_.ResumeEndOfFrame();
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnEndOfFrame();  // a call may add a service
    world_.RunDestruction();
}

void Runtime::StepFrames(int frames, float deltaSeconds) {
    // A quit request is tested before each frame, so one already made means no frame runs.
    for (int i = 0; i < frames && !Application::quitRequested(); ++i) Step(deltaSeconds);
}

void Runtime::StepSeconds(float seconds, float deltaSeconds) {
    if (deltaSeconds <= 0) return;
    // Rounds up to whole frames, with a small allowance for float error: a quotient of 10.00001
    // gives 10 frames, 10.5 gives 11.
    int frames = static_cast<int>(std::ceil(seconds / deltaSeconds - 1e-4));
    StepFrames(frames, deltaSeconds);
}

// ---- free functions ------------------------------------------------------------------------------

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Runtime::Current().world().Instantiate(prefab, position, rotation, parent);
}

void Destroy(Object* object, float seconds) {
    Runtime::Current().world().Destroy(object, seconds);
}

void DestroyImmediate(Object* object) {
    Runtime::Current().world().DestroyImmediate(object);
}

CreationBatch::CreationBatch() : CreationBatch(Runtime::Current().world()) {}

void DontDestroyOnLoad(GameObject& object) {
    Runtime::Current().scenes().DontDestroyOnLoad(object);
}

void Assets::Unload(DataAsset* asset) {
    Runtime::Current().assets().Unload(asset);
}

AsyncOperationPtr Assets::UnloadUnusedAssets() {
    return Runtime::Current().assets().UnloadUnusedAssets();
}

// ---- time ----------------------------------------------------------------------------------------

float Time::deltaTime() {
    return Runtime::Current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Runtime::Current().time().unscaledDeltaTime;
}
float Time::time() {
    const TimeState& t = Runtime::Current().time();
    // Inside a fixed step the clock is the fixed one, which advances by whole steps and may trail
    // the frame's time.
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() {
    return static_cast<float>(Runtime::Current().time().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(Runtime::Current().time().fixedTime);
}
float Time::timeScale() {
    return Runtime::Current().time().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative values and NaN become 0, at which FixedSteps returns early and game-time waits
    // stand still.
    Runtime::Current().time().timeScale = scale > 0 ? scale : 0;
}
float Time::fixedDeltaTime() {
    return Runtime::Current().time().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0)
        Runtime::Current().time().fixedDeltaTime = seconds;
    else
        Log::Error(
            "Time.SetFixedDeltaTime: a fixed step of {} s is refused; the fixed step length must be "
            "positive, so it stays {} s.",
            seconds, Runtime::Current().time().fixedDeltaTime);
}
int64_t Time::frameCount() {
    return Runtime::Current().time().frameCount;
}
bool Time::inFixedStep() {
    return Runtime::Current().time().inFixedStep;
}
const TimeState& Time::state() {
    return Runtime::Current().time();
}

}  // namespace engine
