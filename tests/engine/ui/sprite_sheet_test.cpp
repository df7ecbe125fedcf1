/*
 * Checks glyph lookup by name in a sprite sheet that holds two glyphs under one name.
 */
#include "engine/ui/sprite_sheet.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "support/runtime_fixture.h"

namespace {

class SpriteSheetTest : public veyran::testing::RuntimeTest {};

TEST_F(SpriteSheetTest, FindsTheFirstGlyphOfANameExactly) {
    auto* first = engine::Assets::Create<engine::Sprite>("A1", engine::Vector2(32, 32));
    auto* second = engine::Assets::Create<engine::Sprite>("A2");
    auto* sheet = engine::Assets::Create<engine::SpriteSheet>("Gamepad");
    sheet->AddGlyph("ButtonSouth", first);
    // The second glyph neither replaces the first nor hides it.
    sheet->AddGlyph("ButtonSouth", second);

    // Stops the test here on null, as the next lines dereference the result.
    ASSERT_NE(sheet->FindGlyph("ButtonSouth"), nullptr);
    EXPECT_EQ(sheet->FindGlyph("ButtonSouth")->sprite.Get(), first);
    EXPECT_EQ(sheet->FindGlyph("ButtonSouth")->sprite->size(), engine::Vector2(32, 32));
    // Lookup is case-sensitive, and an empty name matches nothing here.
    EXPECT_FALSE(sheet->HasGlyph("buttonsouth"));
    EXPECT_FALSE(sheet->HasGlyph(""));
}

}  // namespace
