#pragma once

#include <cstdint>
#include <string_view>

namespace Corvo::Lingva {

// The twelve text languages. Saved as the number, so the order is fixed for good.
enum class LingvaLanguage : int32_t {
    English = 0,
    French = 1,
    Italian = 2,
    German = 3,
    Spanish = 4,
    LatinSpanish = 5,
    BrazilianPortuguese = 6,
    SimplifiedChinese = 7,
    Russian = 8,
    Japanese = 9,
    Arabic = 10,
    Polish = 11,
};

inline constexpr int32_t kLingvaLanguageCount = 12;

// Whether a stored number names one of the twelve (saves and option rows hold plain integers).
constexpr bool IsLingvaLanguage(int32_t number) {
    return number >= 0 && number < kLingvaLanguageCount;
}

// The enumerator's own name ("BrazilianPortuguese"), for logs; "Unknown" outside the twelve.
std::string_view LingvaLanguageName(LingvaLanguage language);

}  // namespace Corvo::Lingva
