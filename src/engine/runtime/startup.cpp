/*
 * Keeps three process-wide lists of functions that register themselves, and hands them out or runs
 * them on request. Each list is a static inside a function, built on its first use, so an object
 * at namespace scope in another source file can register before main without depending on
 * initialisation order.
 */
#include "engine/runtime/startup.h"

namespace engine {
namespace {
std::vector<StartupHookEntry>& Hooks() {
    static std::vector<StartupHookEntry> hooks;
    return hooks;
}
// Exactly one of `plain` and `withContext` is set, by the overload of Register that made the
// entry.
struct ResetEntry {
    StartupFunction plain = nullptr;
    void (*withContext)(void*) = nullptr;
    void* context = nullptr;
};
std::vector<ResetEntry>& Resets() {
    static std::vector<ResetEntry> resets;
    return resets;
}
std::vector<StartupFunction>& Loaders() {
    static std::vector<StartupFunction> loaders;
    return loaders;
}
}  // namespace

void PreloadedAssets::Register(StartupFunction loader) {
    Loaders().push_back(loader);
}

void PreloadedAssets::LoadAll() {
    for (StartupFunction loader : Loaders()) loader();
}

void StartupHooks::Register(StartupPhase phase, const char* name, StartupFunction function) {
    Hooks().push_back({phase, name, function});
}

// Returns a copy, so a hook that registers another while the caller runs these cannot upset the
// caller's loop.
std::vector<StartupHookEntry> StartupHooks::InPhase(StartupPhase phase) {
    std::vector<StartupHookEntry> found;
    for (const auto& hook : Hooks())
        if (hook.phase == phase) found.push_back(hook);
    return found;
}

void StaticResets::Register(StartupFunction reset) {
    Resets().push_back({.plain = reset});
}

void StaticResets::Register(void (*reset)(void*), void* context) {
    Resets().push_back({.withContext = reset, .context = context});
}

void StaticResets::RunAll() {
    // Walks the live list: a reset that registers another here could reallocate it under the loop.
    for (const ResetEntry& reset : Resets()) {
        if (reset.plain)
            reset.plain();
        else
            reset.withContext(reset.context);
    }
}

}  // namespace engine
