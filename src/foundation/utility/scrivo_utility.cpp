/*
 * Keeps a saved copy of the logger's settings and passes it to the logger from a hook registered
 * for start-up.
 */
#include "foundation/utility/scrivo_utility.h"

#include "engine/core/system_info.h"
#include "engine/runtime/startup.h"

namespace Corvo::Common::Utility {

engine::ManagerState<ScrivoUtility::State> ScrivoUtility::state;

namespace {

const engine::StartupHook kRuntimeInitialize(engine::StartupPhase::BeforeSceneLoad,
                                             "ScrivoUtility.RuntimeInitialize",
                                             &ScrivoUtility::RuntimeInitialize);

}  // namespace

void ScrivoUtility::SaveSettings(const ScrivoSettings& settings) {
    if (!engine::SystemInfo::isDevelopmentEnvironment()) return;
    state->_saved = settings;
}

std::optional<ScrivoSettings> ScrivoUtility::LoadSettings() {
    if (!engine::SystemInfo::isDevelopmentEnvironment()) return std::nullopt;
    // In development the result always holds a value, so after the hook has run Scrivo::Write gets
    // past its settings check.
    return state->_saved ? state->_saved : ScrivoSettings{};
}

void ScrivoUtility::RuntimeInitialize() {
    if (!engine::SystemInfo::isDevelopmentEnvironment()) return;
    // The logger receives its own copy: a later SaveSettings changes nothing it prints until this
    // runs again.
    Scrivo::settings() = LoadSettings();
}

}  // namespace Corvo::Common::Utility
