// The shipped localised texts: one asset per text with a line for each language it is written in.
// A language without a line shows "[No text found]".

#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "foundation/localisation/lingva_data.h"

namespace veyran::content {
namespace {

using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;

// One row of the table below: the id that becomes the asset's name, and the lines the asset is
// filled with.
struct Text {
    const char* id;
    // A list of pairs rather than a map, so the asset gets its lines in the order written here,
    // and a language entered twice would give two lines.
    std::vector<std::pair<LingvaLanguage, const char*>> lines;
};

// The tags inside a line are copied through as they stand. The sprite name "Character.Jump" is the
// action name under which the shipped input devices register their glyphs, so the two spellings
// have to match.
const Text kTexts[] = {
    {"Text/GatePassed",
     {{LingvaLanguage::English,
       "through the <important>gate</important>, press <sprite name=\"Character.Jump\"> to jump"},
      {LingvaLanguage::French,
       "par la <important>porte</important>, appuyez sur <sprite name=\"Character.Jump\"> pour sauter"},
      {LingvaLanguage::Italian, "attraverso il <important>cancello</important>"},
      {LingvaLanguage::German, "durch das <important>Tor</important>"},
      {LingvaLanguage::Spanish, "por la <important>puerta</important>"},
      {LingvaLanguage::LatinSpanish, "por la <important>puerta</important>"},
      {LingvaLanguage::BrazilianPortuguese, "pelo <important>portão</important>"},
      {LingvaLanguage::SimplifiedChinese, "穿过<important>大门</important>"},
      {LingvaLanguage::Russian, "через <important>ворота</important>"},
      {LingvaLanguage::Japanese, "<important>門</important>を通過"},
      {LingvaLanguage::Arabic, "عبر <important>البوابة</important>"},
      {LingvaLanguage::Polish, "przez <important>bramę</important>"}}},
    {"Text/Welcome",
     {{LingvaLanguage::English, "Welcome to the sandbox"}, {LingvaLanguage::French, "Bienvenue"}}},
    // The mission banner's first lines and the mission reminder of the player's slide-in alerts.
    {"Text/MissionGiven", {{LingvaLanguage::English, "Mission given"}}},
    {"Text/Missions/ClearTheForestCamp", {{LingvaLanguage::English, "Clear the forest camp"}}},
    {"Text/MissionStarted", {{LingvaLanguage::English, "Mission started"}}},
    {"Text/MissionComplete", {{LingvaLanguage::English, "Mission complete"}}},
    {"Text/MissionQuit", {{LingvaLanguage::English, "Mission quit"}}},
    {"Text/MissionFailed", {{LingvaLanguage::English, "Mission failed"}}},
    {"Text/HordeWave", {{LingvaLanguage::English, "Wave"}}},
    {"Text/MissionReminder", {{LingvaLanguage::English, "Talk to the people you meet to find missions"}}},
    {"Text/Phone/Answer", {{LingvaLanguage::English, "Answer"}, {LingvaLanguage::French, "Répondre"}}},
    // The named places' banners.
    {"Text/Locations/WindyPass",
     {{LingvaLanguage::English, "The Windy Pass"}, {LingvaLanguage::French, "Le Col venteux"}}},
};

// Makes one asset per row. "Text/Welcome" becomes an asset with two lines, English then French,
// while "Text/HordeWave" gets a single English line.
void LoadLocalisedTexts() {
    for (const Text& text : kTexts) {
        auto* asset = engine::Assets::Create<LingvaData>(text.id);
        // The row's id is both the asset's name and its stored id, so the two stay equal.
        asset->uniqueID = text.id;
        for (const auto& [language, line] : text.lines) asset->lines.push_back({language, line});
    }
}

// Defined after kTexts on purpose: objects in one source file are initialised in order of
// definition, so the table is filled before this object receives the function that reads it.
const engine::PreloadedAsset kLocalisedTexts(&LoadLocalisedTexts);

}  // namespace
}  // namespace veyran::content
