#include "engine/storage/json_serializer.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"

namespace engine {

std::string JsonSerializer::Dump(const Json& json) {
    try {
        return json.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& failure) {
        ReportWriteFailure(failure.what());
        return {};
    }
}

void JsonSerializer::ReportWriteFailure(const char* what) {
    Log::Error("JsonSerializer: a value could not be written as JSON ({}); the text is left empty.", what);
}

bool JsonSerializer::Parse(std::string_view text, Json& json, std::string* error,
                           std::vector<std::string>* repeated) {
    if (text.empty()) {
        if (error) *error = "the text is empty";
        return false;
    }
    // The JSON library takes a NUL byte for the end of the text and would hand back the value before
    // it, with whatever follows unread. No JSON text holds one (inside strings it is escaped).
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        if (error)
            *error =
                "the text holds a NUL byte at offset " + std::to_string(nul) + "; it is not one JSON value";
        return false;
    }
    // The library lets a repeated member overwrite the first silently. The names seen so far in each
    // object being read, by depth, catch the repeat; refusing its key drops its value. By depth, not
    // by start and end: the library reports no end for an object inside a dropped value.
    std::vector<std::unordered_set<std::string>> seen;  // [depth of an object's keys]
    std::vector<std::string> twice;
    const auto firstOfEachName = [&seen, &twice](int depth, Json::parse_event_t event, Json& parsed) {
        const auto keys = static_cast<size_t>(depth) + (event == Json::parse_event_t::object_start ? 1 : 0);
        if (event != Json::parse_event_t::object_start && event != Json::parse_event_t::key) return true;
        if (seen.size() <= keys) seen.resize(keys + 1);
        if (event == Json::parse_event_t::object_start) {
            seen[keys].clear();
            return true;
        }
        const std::string& name = parsed.get_ref<const std::string&>();
        if (!seen[keys].insert(name).second) {
            twice.push_back(name);
            return false;
        }
        return true;
    };
    try {
        json = Json::parse(text.begin(), text.end(), firstOfEachName);
    } catch (const std::exception& failure) {
        if (error) *error = failure.what();
        return false;
    }
    if (repeated) *repeated = std::move(twice);
    return true;
}

double JsonSerializer::FiniteOrZero(double value) {
    if (std::isfinite(value)) return value;
    Log::Warning("JsonSerializer: a number that is not finite was written as 0 (JSON has no form for it).");
    return 0;
}

// The float's shortest decimal read back at double width: the double whose own shortest decimal is
// that text, so 0.1f is written "0.1" rather than "0.10000000149011612".
double JsonSerializer::FloatToJsonNumber(float value) {
    if (!std::isfinite(value)) return FiniteOrZero(value);
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double wide = value;
    if (written.ec == std::errc()) std::from_chars(text, written.ptr, wide);
    return wide;
}

float JsonSerializer::JsonNumberToFloat(double number) {
    const float nearest = static_cast<float>(number);
    if (!std::isfinite(nearest) || FloatToJsonNumber(nearest) == number) return nearest;
    // The written double lies within half a float step of its float, so that float is the nearest
    // one or a neighbour of it.
    for (const float neighbour : {std::nextafter(nearest, -std::numeric_limits<float>::infinity()),
                                  std::nextafter(nearest, std::numeric_limits<float>::infinity())}) {
        if (std::isfinite(neighbour) && FloatToJsonNumber(neighbour) == number) return neighbour;
    }
    return nearest;
}

}  // namespace engine
