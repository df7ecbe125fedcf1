#pragma once

#include <optional>

#include "engine/runtime/manager_state.h"
#include "foundation/utility/scrivo.h"

namespace Corvo::Common::Utility {

// Where the development environment keeps the logger's settings between sessions. In a shipped
// build it keeps nothing: saving and the start-up hook do nothing, and loading gives none.
class ScrivoUtility {
public:
    static void SaveSettings(const ScrivoSettings& settings);  // keeps a copy
    // The settings last saved; the settings as built when none were saved yet.
    static std::optional<ScrivoSettings> LoadSettings();
    // Start-up hook, before the first scene: hands the logger its settings.
    static void RuntimeInitialize();

private:
    struct State {
        std::optional<ScrivoSettings> _saved;
    };
    static engine::ManagerState<State> state;
};

}  // namespace Corvo::Common::Utility
