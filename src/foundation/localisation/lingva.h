#pragma once

#include <string_view>

#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "foundation/localisation/lingva_language.h"
#include "progression/saving/save_chunk.h"

namespace Corvo::Lingva {

// The current text language of the whole game. It is chosen at start from the device's system
// language, then from the saved options once they are read; the options page changes it at run
// time. Only a change through SetLanguage is announced: labels filled before the start-up choice
// keep their text until they refresh.
class Lingva {
public:
    static constexpr std::string_view _savableValuesId = "language";  // its name in the options chunk

    // Start-up hook, registration phase: listens to the options' loaded and not-loaded events, then
    // chooses from the system language.
    static void Initialize();

    // Sets the language from the device's system language (logged), without announcing it.
    static void ChooseApplicationLanguage();
    // Sets the language stored under "language" in the options values (English when absent),
    // without announcing it. No values, or a stored number outside the twelve languages, is logged
    // as an error and the system language decides instead.
    static void AssignStartingLanguage(const SaveChunk::SavableValues* values);
    // The options page's choice: sets the language and raises languageUpdatedEvent. A value outside
    // the twelve is logged and changes nothing.
    static void SetLanguage(LingvaLanguage language);

    static LingvaLanguage currentLanguage() { return state->_currentLanguage; }  // English until chosen
    static Common::Utility::SecureEvent<>& languageUpdatedEvent() { return state->_languageUpdatedEvent; }

private:
    struct State {
        LingvaLanguage _currentLanguage = LingvaLanguage::English;
        Common::Utility::SecureEvent<> _languageUpdatedEvent;  // raised by SetLanguage only
    };
    static engine::ManagerState<State> state;
};

}  // namespace Corvo::Lingva
