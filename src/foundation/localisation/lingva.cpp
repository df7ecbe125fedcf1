/*
 * Holds the text language of the whole game and settles it in two steps: the system language at
 * start-up, then the stored choice when the options report that they have loaded. Both steps write
 * the shared state silently, while SetLanguage writes it and then notifies the listeners. Numbers
 * from the options and arguments from callers are range-checked before they reach the state, so
 * readers of currentLanguage() get a language that exists.
 */
#include "foundation/localisation/lingva.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/system_info.h"
#include "engine/runtime/startup.h"
#include "ui/options/game_options.h"

namespace Corvo::Lingva {

engine::ManagerState<Lingva::State> Lingva::state;

namespace {

const engine::StartupHook kInitialize(engine::StartupPhase::SubsystemRegistration, "Lingva.Initialize",
                                      &Lingva::Initialize);

// Traditional Chinese readers get the simplified texts: there is no traditional set. Spanish
// devices get the European texts; the Latin American set is only ever picked by hand.
LingvaLanguage FromSystemLanguage(engine::SystemLanguage system) {
    using engine::SystemLanguage;
    // The three Chinese values share one result, and a system language without a case of its own
    // ends in English, so the choice cannot fail.
    switch (system) {
        case SystemLanguage::Arabic:
            return LingvaLanguage::Arabic;
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return LingvaLanguage::SimplifiedChinese;
        case SystemLanguage::French:
            return LingvaLanguage::French;
        case SystemLanguage::German:
            return LingvaLanguage::German;
        case SystemLanguage::Italian:
            return LingvaLanguage::Italian;
        case SystemLanguage::Japanese:
            return LingvaLanguage::Japanese;
        case SystemLanguage::Polish:
            return LingvaLanguage::Polish;
        case SystemLanguage::Portuguese:
            return LingvaLanguage::BrazilianPortuguese;
        case SystemLanguage::Russian:
            return LingvaLanguage::Russian;
        case SystemLanguage::Spanish:
            return LingvaLanguage::Spanish;
        default:
            return LingvaLanguage::English;
    }
}

}  // namespace

// Subscribes before choosing, so that a later options event can replace the system choice made
// here; that choice covers the time until the options report.
void Lingva::Initialize() {
    GameOptions::optionsLoadedEvent().AddListener(&Lingva::AssignStartingLanguage);
    GameOptions::optionsNotLoadedEvent().AddListener(&Lingva::ChooseApplicationLanguage);
    ChooseApplicationLanguage();
}

void Lingva::ChooseApplicationLanguage() {
    const engine::SystemLanguage system = engine::SystemInfo::systemLanguage();
    engine::Log::Message("Choosing Lang {}", engine::SystemLanguageName(system));
    state->_currentLanguage = FromSystemLanguage(system);
}

void Lingva::AssignStartingLanguage(const SaveChunk::SavableValues* values) {
    if (!values) {
        engine::Log::Error("Choosing Lang savables is null");
        ChooseApplicationLanguage();
        return;
    }
    // The options file is outside input: a number that names no language would leave every text
    // without a line.
    const int32_t stored = values->GetInt(_savableValuesId);
    // The raw integer is tested before the cast below: 11 passes, while 12 or -1 leads to the
    // system language.
    if (!IsLingvaLanguage(stored)) {
        engine::Log::Error(
            "Choosing Lang Assign: the options hold language {} under \"language\", which is not one of the "
            "{} languages (0 to 11); the system language is used instead.",
            stored, kLingvaLanguageCount);
        ChooseApplicationLanguage();
        return;
    }
    state->_currentLanguage = static_cast<LingvaLanguage>(stored);
    engine::Log::Message("Choosing Lang Assign: {}", LingvaLanguageName(state->_currentLanguage));
}

void Lingva::SetLanguage(LingvaLanguage language) {
    // An enum variable can hold a number without an enumerator, for example after a cast, so even
    // a typed argument is checked.
    if (!IsLingvaLanguage(static_cast<int32_t>(language))) {
        engine::Log::Error(
            "Lingva.SetLanguage: language {} is not one of the {} languages (0 to 11); the language stays "
            "{}.",
            static_cast<int32_t>(language), kLingvaLanguageCount,
            LingvaLanguageName(state->_currentLanguage));
        return;
    }
    state->_currentLanguage = language;
    // Raised after the state is written, because listeners such as LingvaAutoAssigner::UpdateText
    // take no language and read the current one back. Choosing the language already in use raises
    // it too.
    state->_languageUpdatedEvent.Invoke();
}

}  // namespace Corvo::Lingva
