#include "foundation/localisation/lingva_data.h"

#include <cstddef>

#include "engine/core/log.h"
#include "engine/ui/color_hex.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva.h"
#include "foundation/utility/global_references.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"

namespace Corvo::Lingva {
namespace {

constexpr std::string_view kSpriteMarker = "<sprite name=\"";
constexpr std::string_view kImportantOpen = "<important>";
constexpr std::string_view kImportantClose = "</important>";
constexpr size_t npos = std::string_view::npos;

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Highlights become the shared highlight colour. Without the global references (whose lookup has
// logged why) the words show plain rather than with raw tags.
std::string HighlightImportant(std::string text) {
    if (text.find(kImportantOpen) == npos && text.find(kImportantClose) == npos) return text;
    std::string open;
    std::string close;
    if (const GlobalReferences* globals = GlobalReferences::instance()) {
        open = "<color=#" + engine::ColorToHexRGBA(globals->importantTextColor) + ">";
        close = "</color>";
    }
    ReplaceAll(text, kImportantOpen, open);
    ReplaceAll(text, kImportantClose, close);
    return text;
}

// Index of the first byte of the UTF-8 character whose last byte is at `last`, not before
// `floor`. A byte that is not part of a well-formed character stands alone.
size_t CharacterStart(std::string_view text, size_t last, size_t floor) {
    size_t start = last;
    while (start > floor && last - start < 3 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    const auto lead = static_cast<unsigned char>(text[start]);
    const size_t expected = lead < 0x80             ? 1
                            : (lead & 0xE0) == 0xC0 ? 2
                            : (lead & 0xF0) == 0xE0 ? 3
                            : (lead & 0xF8) == 0xF0 ? 4
                                                    : 0;
    return expected == last - start + 1 ? start : last;
}

// Appends text[begin, end) in reverse character order.
void AppendReversed(std::string& out, std::string_view text, size_t begin, size_t end) {
    size_t at = end;
    while (at > begin) {
        const size_t start = CharacterStart(text, at - 1, begin);
        out.append(text, start, at - start);
        at = start;
    }
}

// The last `c` at or before a position, for a walk whose positions never go up. Each byte is looked
// at once over the whole walk: a fresh backward search per stray ">" or "}" (one with nothing to
// open it) made long texts of them quadratic.
class LastAtOrBefore {
public:
    LastAtOrBefore(std::string_view text, char c) : text_(text), c_(c), found_(text.size()) {}

    size_t operator()(size_t at) {
        // found_ stays right while it is at or before `at`: nothing lies between it and any earlier
        // position asked; npos stays npos, since no position asked later is higher.
        if (found_ != npos && found_ > at) found_ = text_.rfind(c_, at);
        return found_;
    }

private:
    std::string_view text_;
    char c_;
    size_t found_;  // the answer to the last position asked; text size before the first
};

}  // namespace

const LingvaLine* LingvaData::FindLine(LingvaLanguage language) const {
    for (const LingvaLine& line : lines)
        if (line.language == language) return &line;
    return nullptr;
}

std::string LingvaData::GetLine() const {
    return GetLine(Lingva::currentLanguage());
}

std::string LingvaData::GetLine(LingvaLanguage language) const {
    const LingvaLine* line = FindLine(language);
    if (!line) return std::string(kNoTextFound);
    return HighlightImportant(CheckForSprites(line->text));
}

engine::RichTextLabel& LingvaData::EnableRtl(engine::RichTextLabel& label) {
    if (Lingva::currentLanguage() == LingvaLanguage::Arabic) {
        label.SetText(ReverseText(label.text()));
        label.SetIsRightToLeftText(true);
    } else {
        label.SetIsRightToLeftText(false);
    }
    return label;
}

std::string LingvaData::ReverseText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    if (text.find('<') == npos && text.find('}') == npos) {
        AppendReversed(out, text, 0, text.size());
        return out;
    }
    const bool keepsSingleTags = text.find("sprite") != npos;
    LastAtOrBefore lastTagOpen(text, '<');
    LastAtOrBefore lastPlaceholderOpen(text, '{');
    // `end` is one past the character to look at next; pieces are appended as they are met.
    size_t end = text.size();
    while (end > 0) {
        const size_t at = end - 1;
        const char c = text[at];
        if (c == '>') {
            const size_t tagStart = lastTagOpen(at);
            if (tagStart != npos) {
                if (text[tagStart + 1] == '/') {
                    // A closing tag: its opening tag is the "<" before it; tags do not nest.
                    const size_t open = tagStart == 0 ? npos : lastTagOpen(tagStart - 1);
                    if (open == npos) {  // a closing tag alone is dropped
                        end = tagStart;
                        continue;
                    }
                    const size_t openEnd = text.find('>', open);
                    if (openEnd < tagStart) {
                        out.append(text, open, openEnd + 1 - open);
                        AppendReversed(out, text, openEnd + 1, tagStart);
                        out.append(text, tagStart, end - tagStart);
                    } else {
                        // "<" with no ">" before the closing tag: no content to turn round, so the
                        // span is kept as written rather than cut.
                        out.append(text, open, end - open);
                    }
                    end = open;
                    continue;
                }
                if (keepsSingleTags) out.append(text, tagStart, end - tagStart);
                end = tagStart;
                continue;
            }
        } else if (c == '}') {
            const size_t placeholderStart = lastPlaceholderOpen(at);
            if (placeholderStart != npos) {
                out.append(text, placeholderStart, end - placeholderStart);
                end = placeholderStart;
                continue;
            }
        }
        const size_t start = CharacterStart(text, at, 0);
        out.append(text, start, end - start);
        end = start;
    }
    return out;
}

std::string LingvaData::CheckForSprites(std::string_view line) {
    if (line.find(kSpriteMarker) == npos) return std::string(line);
    const ApplicationConfigData* config = ApplicationConfigData::instance();
    const Common::Input::InputDeviceData* device = config ? config->GetCurrentInputDevice(true) : nullptr;
    if (!device)
        engine::Log::Error(
            "LingvaData: no input device for the lead player, so sprite tags keep their action ids. Give the "
            "global references a device asset for every kind the configuration can choose.");
    return CheckForSprites(line, device);
}

std::string LingvaData::CheckForSprites(std::string_view line, const Common::Input::InputDeviceData* device) {
    size_t marker = line.find(kSpriteMarker);
    if (marker == npos || !device) return std::string(line);
    std::string out;
    out.reserve(line.size());
    size_t copied = 0;
    while (marker != npos) {
        const size_t idStart = marker + kSpriteMarker.size();
        // An id has at least one character, so the search starts one past the marker.
        const size_t quote = idStart < line.size() ? line.find('"', idStart + 1) : npos;
        if (quote == npos) {
            marker = line.find(kSpriteMarker, idStart);
            continue;
        }
        out.append(line, copied, idStart - copied);
        if (const std::string* glyph = device->GetTMPSpriteName(line.substr(idStart, quote - idStart)))
            out += *glyph;
        copied = quote;
        marker = line.find(kSpriteMarker, quote);
    }
    out.append(line, copied);
    return out;
}

std::vector<std::string> LingvaData::GetSpriteData() const {
    std::vector<std::string> quoted;
    const LingvaLine* line = FindLine(Lingva::currentLanguage());
    if (!line) return quoted;
    const std::string_view text = line->text;
    // Cut at every quote; the pieces at odd positions lie between a pair.
    size_t pieceStart = 0;
    for (size_t piece = 0;; ++piece) {
        const size_t quote = text.find('"', pieceStart);
        const size_t pieceEnd = quote == npos ? text.size() : quote;
        if (piece % 2 == 1) quoted.emplace_back(text.substr(pieceStart, pieceEnd - pieceStart));
        if (quote == npos) break;
        pieceStart = quote + 1;
    }
    return quoted;
}

}  // namespace Corvo::Lingva
