#pragma once

#include <string>
#include <vector>

namespace engine {

// The four phases of start-up, in the order the runtime's Boot runs them. No order is kept
// within a phase.
enum class StartupPhase {
    SubsystemRegistration,  // at registration, before anything is loaded
    AfterAssembliesLoaded,  // after the code is loaded
    BeforeSceneLoad,        // just before the first scene
    AfterSceneLoad,         // once the first scene has loaded
};

using StartupFunction = void (*)();

struct StartupHookEntry {
    StartupPhase phase;
    const char* name;
    StartupFunction function;
};

// Registry of start-up hooks. Game code registers with a StartupHook object at namespace scope;
// the runtime runs them in Boot, never at static-initialisation time.
class StartupHooks {
public:
    static void Register(StartupPhase phase, const char* name, StartupFunction function);
    static std::vector<StartupHookEntry> InPhase(StartupPhase phase);
};

struct StartupHook {
    StartupHook(StartupPhase phase, const char* name, StartupFunction function) {
        StartupHooks::Register(phase, name, function);
    }
};

// The assets preloaded with the application: loaders that the shipped content registers and that
// Boot runs before the first start-up phase, so every hook finds the configuration loaded.
class PreloadedAssets {
public:
    static void Register(StartupFunction loader);
    static void LoadAll();
};

struct PreloadedAsset {
    explicit PreloadedAsset(StartupFunction loader) { PreloadedAssets::Register(loader); }
};

// Clean-state functions of static managers, run when a runtime is created so that every runtime
// (one per test) starts from a clean game state. They run in registration order. Managers keep
// their state in an engine::ManagerState (manager_state.h), which registers its own reset.
class StaticResets {
public:
    static void Register(StartupFunction reset);
    static void Register(void (*reset)(void* context), void* context);  // the context outlives the program
    static void RunAll();
};

struct StaticReset {
    explicit StaticReset(StartupFunction reset) { StaticResets::Register(reset); }
};

}  // namespace engine
