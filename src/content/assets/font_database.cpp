// The shipped font database. The shipped labels carry no font of their own yet, so every language
// keeps the authored set: no language has a group of its own.

#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "foundation/localisation/lingva_font_database.h"

namespace veyran::content {
namespace {

void LoadFontDatabase() {
    engine::Assets::Create<Corvo::Lingva::LingvaFontDatabase>("Fonts/LanguageFonts");
}

const engine::PreloadedAsset kFontDatabase(&LoadFontDatabase);

}  // namespace
}  // namespace veyran::content
