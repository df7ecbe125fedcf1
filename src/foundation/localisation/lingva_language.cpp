/*
 * Turns a language value into its name through a plain switch over the enumerators.
 */
#include "foundation/localisation/lingva_language.h"

namespace Corvo::Lingva {

std::string_view LingvaLanguageName(LingvaLanguage language) {
    // There is no default case, so a compiler that checks switches over enums can point out an
    // enumerator added without a name here.
    switch (language) {
        case LingvaLanguage::English:
            return "English";
        case LingvaLanguage::French:
            return "French";
        case LingvaLanguage::Italian:
            return "Italian";
        case LingvaLanguage::German:
            return "German";
        case LingvaLanguage::Spanish:
            return "Spanish";
        case LingvaLanguage::LatinSpanish:
            return "LatinSpanish";
        case LingvaLanguage::BrazilianPortuguese:
            return "BrazilianPortuguese";
        case LingvaLanguage::SimplifiedChinese:
            return "SimplifiedChinese";
        case LingvaLanguage::Russian:
            return "Russian";
        case LingvaLanguage::Japanese:
            return "Japanese";
        case LingvaLanguage::Arabic:
            return "Arabic";
        case LingvaLanguage::Polish:
            return "Polish";
    }
    // Reached when a number outside the enumerators was cast to LingvaLanguage, which the fixed
    // int32_t underlying type permits.
    return "Unknown";
}

}  // namespace Corvo::Lingva
