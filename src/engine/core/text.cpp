/*
 * Counts and cuts UTF-8 text by telling lead bytes from continuation bytes; nothing is decoded or
 * validated.
 */
#include "engine/core/text.h"

namespace engine {

namespace {
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

int CharacterCount(std::string_view text) {
    int count = 0;
    for (const char c : text)
        if (!IsContinuation(c)) ++count;
    return count;
}

std::string_view CharacterPrefix(std::string_view text, int count) {
    if (count <= 0) return text.substr(0, 0);
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        // Tested only at the next lead byte, so the last counted character keeps all its bytes:
        // one character of a two-byte letter followed by "a" cuts at 2.
        if (seen == count) return text.substr(0, i);
        ++seen;
    }
    return text;
}

}  // namespace engine
