#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/routine_scheduler.h"
#include "engine/runtime/startup.h"
#include "engine/runtime/time.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/world.h"
#include "engine/scenes/scene_manager.h"

namespace engine {

// A platform service stepped at the frame's points (physics, input, audio and the like). The
// runtime makes the engine's services at its construction and reaches each through Get<T>().
class Service {
public:
    virtual ~Service() = default;
    virtual void OnFixedStep() {}   // after the fixed-step calls: simulate and send contact messages
    virtual void OnInput() {}       // before the per-frame calls: poll devices
    virtual void OnAnimate() {}     // after the per-frame calls and routines, before the late calls
    virtual void OnEndOfFrame() {}  // after the late calls
};

namespace runtime_detail {
size_t NextServiceIndex();
// A small number per service type, given on first use: the slot of that type in every runtime.
template <class T>
size_t ServiceIndex() {
    static const size_t index = NextServiceIndex();
    return index;
}
}  // namespace runtime_detail

struct RuntimeOptions {
    float fixedDeltaTime = 0.02f;  // seconds per fixed step
    uint32_t seed = 0;             // of the global random generator
    // Fixed steps one frame may run. The game time they would not cover is dropped, not carried to
    // the next frame, so the physics falls behind the clock instead of a tiny fixed step or a huge
    // time scale making one frame run for ever; a warning says so once per run of cut frames. The
    // default is far above the 17 steps a frame of the longest game delta (1/3 s) needs at the
    // default step. Values below 1 count as 1.
    int maxFixedStepsPerFrame = 100;
};

// Owns one headless world: objects, scenes, assets, routines, time and services. One runtime
// exists at a time; creating it resets every registered static manager.
//
// One Step(dt) is one frame: fixed steps from the accumulator (fixed calls, services, routines
// waiting for the fixed step), input, starts, per-frame calls, routines, scene loading, animation,
// late calls, end-of-frame routines and services, then destruction.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();  // the live runtime; there must be one
    static bool Exists();

    // Start-up: loads the preloaded assets, then runs the hooks of the four phases around the first
    // scene, which loads at once.
    void Boot(const std::string& firstScene);
    void RunStartupPhase(StartupPhase phase);

    void Step(float deltaSeconds);
    void StepFrames(int frames, float deltaSeconds);
    void StepSeconds(float seconds, float deltaSeconds);  // whole frames until `seconds` have passed

    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    AssetRegistry& assets() { return assets_; }
    RoutineScheduler& routines() { return routines_; }
    TimeState& time() { return time_; }

    // Services. The engine's own (physics, input, animation, audio, render, storage) are made when the
    // runtime is, in the order the frame steps them, and live as long as it does: Get<PhysicsWorld>()
    // and the like never fail and cost one indexed load. Asking for a type the runtime does not hold
    // is a bug (asserted).
    template <class T>
    T& Get() {
        const size_t index = runtime_detail::ServiceIndex<T>();
        VEYRAN_ASSERT(
            index < byType_.size() && byType_[index],
            "Runtime: no service of the type asked for; every engine service is made with the runtime");
        return static_cast<T&>(*byType_[index]);
    }
    // A service beyond the engine's own (a test's probe), stepped after them; one of each type.
    template <class T, class... Args>
    T& AddService(Args&&... args) {
        return Hold<T>(std::make_unique<T>(std::forward<Args>(args)...));
    }

private:
    template <class T>
    T& Hold(std::unique_ptr<T> service) {
        const size_t index = runtime_detail::ServiceIndex<T>();
        if (byType_.size() <= index) byType_.resize(index + 1, nullptr);
        VEYRAN_ASSERT(!byType_[index],
                      "Runtime: a second service of one type was added; a runtime holds one of each");
        byType_[index] = service.get();
        services_.push_back(std::move(service));
        return static_cast<T&>(*services_.back());
    }
    void MakeServices();
    void FixedSteps();

    TimeState time_;
    RoutineScheduler routines_;
    SceneManager scenes_;
    World world_;
    AssetRegistry assets_;
    std::vector<std::unique_ptr<Service>> services_;  // in stepping order
    std::vector<Service*> byType_;                    // by ServiceIndex; null: not held
    double accumulator_ = 0;                          // game seconds not yet covered by fixed steps
    int maxFixedStepsPerFrame_ = 100;                 // see RuntimeOptions; at least 1
    bool reportedFixedStepCap_ = false;               // the cap has cut since the last frame that fit
};

// Free functions over the current runtime.
GameObject* Instantiate(const Prefab& prefab, const Vector3& position = {0, 0, 0},
                        const Quaternion& rotation = math::Identity(), Transform* parent = nullptr);
void Destroy(Object* object, float seconds = 0);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject& object);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::Current().world().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Current().world().FindObjectsOfType<T>(includeInactive);
}

// The loaded data assets of the current runtime.
class Assets {
public:
    template <class T>
    static std::vector<T*> FindAll() {
        return Runtime::Current().assets().FindAll<T>();
    }
    template <class T>
    static T* Find(std::string_view name) {
        return Runtime::Current().assets().Find<T>(name);
    }
    template <class T, class... Args>
    static T* Create(Args&&... args) {
        return Runtime::Current().assets().Create<T>(std::forward<Args>(args)...);
    }
    // Releases the assets of scenes no longer loaded (see AssetRegistry::UnloadUnusedAssets).
    static AsyncOperationPtr UnloadUnusedAssets();
    // Releases one asset now; handles to it read as empty from then on.
    static void Unload(DataAsset* asset);
};

}  // namespace engine
