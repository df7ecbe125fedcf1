// The text functions of localised lines, whose texts come from the translators' sheets.
//
// Properties of the right-to-left reversal: it only ever drops bytes (lone tags), never invents
// or changes one; without a complete tag to drop it keeps every byte, and for well-formed UTF-8
// every character; well-formed UTF-8 stays well formed; plain text (no tag or placeholder marks)
// reversed twice is the text again. Sprite filling keeps a line with no sprite marker as it is.
// The highlight and sprite-data paths must not crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/runtime.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/global_references.h"
#include "fuzz_check.h"
#include "player/input/input_device_data.h"

namespace {

using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;

// The code points of well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF); false
// for anything else.
bool DecodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length;
        uint32_t point;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < kShortest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        out.push_back(point);
        i += length;
    }
    return true;
}

std::string SortedBytes(std::string_view text) {
    std::string bytes(text);
    std::sort(bytes.begin(), bytes.end());
    return bytes;
}

void CheckReverse(std::string_view text) {
    const std::string reversed = LingvaData::ReverseText(text);
    const std::string before = SortedBytes(text);
    const std::string after = SortedBytes(reversed);
    FUZZ_CHECK(std::includes(before.begin(), before.end(), after.begin(), after.end()));

    // Only a "<" before a ">" can make a tag, and only tags are dropped.
    const size_t firstOpen = text.find('<');
    const bool noTag = firstOpen == std::string_view::npos || firstOpen > text.rfind('>') ||
                       text.rfind('>') == std::string_view::npos;
    if (noTag) FUZZ_CHECK(after == before);

    std::vector<uint32_t> points;
    if (!DecodeUtf8(text, points)) return;
    std::vector<uint32_t> reversedPoints;
    FUZZ_CHECK(DecodeUtf8(reversed, reversedPoints));
    if (noTag) {
        std::sort(points.begin(), points.end());
        std::sort(reversedPoints.begin(), reversedPoints.end());
        FUZZ_CHECK(points == reversedPoints);
    }
    if (text.find_first_of("<}") == std::string_view::npos)
        FUZZ_CHECK(LingvaData::ReverseText(reversed) == text);
}

struct World {
    engine::Runtime runtime;
    Corvo::Common::Input::InputDeviceData* device = nullptr;
    LingvaData* line = nullptr;

    World() {
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->importantTextColor = {1, 0.5f, 0, 1};
        device = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Gamepad");
        device->AddDeviceButtonIcon({"Character.Jump", {}, "ButtonSouth"});
        device->AddDeviceButtonIcon({"", {}, "Empty"});
        device->AddDeviceButtonIcon({"Quote\"d", {}, "Q\"uote"});
        line = engine::Assets::Create<LingvaData>("Text");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static veyran::fuzz::QuietLog log;
    // Never destroyed: the fuzzer ends the process with exit(), in no set order with the engine's
    // own statics.
    static World& world = *new World;
    const std::string_view text = veyran::fuzz::AsText(data, size);

    CheckReverse(text);

    const std::string filled = LingvaData::CheckForSprites(text, world.device);
    if (text.find("<sprite name=\"") == std::string_view::npos) FUZZ_CHECK(filled == text);
    FUZZ_CHECK(LingvaData::CheckForSprites(text, nullptr) == text);

    world.line->lines = {{LingvaLanguage::English, std::string(text)}};
    (void)world.line->GetLine();
    (void)world.line->GetSpriteData();
    return 0;
}
