/*
 * Keeps the system language and the development flag in one shared state, and turns a language
 * into its name. The setters write straight into the state the getters read, without checking or
 * converting, and nothing here asks the platform for either value. SystemLanguageName uses none of
 * that state and depends on its argument alone.
 */
#include "engine/core/system_info.h"

namespace engine {

// The one definition of the static member that the four accessors below go through.
ManagerState<SystemInfo::State> SystemInfo::state;

SystemLanguage SystemInfo::systemLanguage() {
    return state->currentSystemLanguage;
}
void SystemInfo::SetSystemLanguage(SystemLanguage language) {
    state->currentSystemLanguage = language;
}
bool SystemInfo::isDevelopmentEnvironment() {
    return state->developmentEnvironment;
}
void SystemInfo::SetDevelopmentEnvironment(bool development) {
    state->developmentEnvironment = development;
}

// The views point at string literals, so they stay valid for the whole run and the caller frees
// nothing. Each name matches its enumerator's spelling, without spaces: ChineseSimplified, not two
// words.
std::string_view SystemLanguageName(SystemLanguage language) {
    // There is no default label, so a compiler with switch warnings on can report an enumerator
    // that has no case.
    switch (language) {
        case SystemLanguage::Other:
            return "Other";
        case SystemLanguage::Arabic:
            return "Arabic";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::Czech:
            return "Czech";
        case SystemLanguage::Danish:
            return "Danish";
        case SystemLanguage::Dutch:
            return "Dutch";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Finnish:
            return "Finnish";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Greek:
            return "Greek";
        case SystemLanguage::Hebrew:
            return "Hebrew";
        case SystemLanguage::Hindi:
            return "Hindi";
        case SystemLanguage::Hungarian:
            return "Hungarian";
        case SystemLanguage::Indonesian:
            return "Indonesian";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::Norwegian:
            return "Norwegian";
        case SystemLanguage::Polish:
            return "Polish";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Romanian:
            return "Romanian";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Swedish:
            return "Swedish";
        case SystemLanguage::Thai:
            return "Thai";
        case SystemLanguage::Turkish:
            return "Turkish";
        case SystemLanguage::Ukrainian:
            return "Ukrainian";
        case SystemLanguage::Vietnamese:
            return "Vietnamese";
    }
    // Reached by a value outside the cases, such as an integer cast to the enum; the caller cannot
    // tell it from a real Other.
    return "Other";
}

}  // namespace engine
