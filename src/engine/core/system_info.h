#pragma once

#include <string_view>

#include "engine/runtime/manager_state.h"

namespace engine {

// The language the device's user interface is set to. The platform reports one of these; every
// language without an entry of its own reads as Other.
enum class SystemLanguage {
    Other,
    Arabic,
    Chinese,  // the platform could not tell which script
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

// The enumerator's own name ("ChineseSimplified"), for logs.
std::string_view SystemLanguageName(SystemLanguage language);

// What the device tells about itself. Headless, nothing is asked of a real device: tests and the
// runner set the values, and every new runtime starts from the defaults.
//
// Out of line on purpose: whoever reads a value links the source file, and with it the reset that
// a new runtime runs (the engine library is not linked whole).
class SystemInfo {
public:
    static SystemLanguage systemLanguage();  // English by default
    static void SetSystemLanguage(SystemLanguage language);
    // Whether the game runs in the development environment rather than as a shipped build: the
    // development logger prints only there. True by default, as the runner runs.
    static bool isDevelopmentEnvironment();
    static void SetDevelopmentEnvironment(bool development);

private:
    struct State {
        SystemLanguage currentSystemLanguage = SystemLanguage::English;
        bool developmentEnvironment = true;
    };
    static ManagerState<State> state;
};

}  // namespace engine
