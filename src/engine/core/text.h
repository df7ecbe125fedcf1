#pragma once

#include <string_view>

namespace engine {

// Characters of displayed text, as a reader counts them: whole UTF-8 characters, not bytes. An
// accented letter takes two bytes, a Cyrillic one two, a Japanese one three, so anything timed,
// typed out or cut by characters goes through these. A stray continuation byte counts for nothing,
// as it shows nothing.
int CharacterCount(std::string_view text);

// The first `count` characters of `text` (all of it when it holds fewer, none for a count of 0 or
// less), never cut inside a character.
std::string_view CharacterPrefix(std::string_view text, int count);

}  // namespace engine
