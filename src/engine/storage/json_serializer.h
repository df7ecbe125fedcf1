#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine {

// The JSON serialiser between plain records and JSON text, on nlohmann::json.
//
// A record names its members for the serialiser, in the order they are written, through one
// static member template (Self is the record type, const when writing):
//
//   struct Pin {
//       std::string id;
//       float x = 0;
//       std::vector<int32_t> counts;
//       template <class Self, class Fields>
//       static void JsonFields(Self& self, Fields& fields) {
//           fields("id", self.id);
//           fields("x", self.x);
//           fields("counts", self.counts);
//       }
//   };
//
// Members may be flags, integers, float, double, std::string, std::vector of any of these,
// std::shared_ptr to any of these (written as its target; null is written as a default value),
// and nested records.
//
// Written text is compact (no whitespace between tokens), members in the listed order, every
// member always written. The number format is part of stored files: integers in plain decimal; a
// float as the shortest decimal that reads back as the same float, with ".0" added to whole
// values (3.0f -> "3.0", 0.1f -> "0.1", -40.25f -> "-40.25"); a double likewise at double width.
// JSON has no form for NaN or infinity: such a value is written as 0, with a logged warning.
//
// Reading builds a fresh record and hands it over only when the whole text was read: members that
// are present fill their fields, members that are absent keep the fresh record's defaults, unknown
// members are ignored (and named to a caller who asks). A member repeated within one object is
// read from its first occurrence; a caller who asks is told its name. Text that is not exactly one JSON value
// (anything but white space after it, a NUL byte included), a top level that is not an object, a
// member of the wrong kind (a text for a number, a fraction or an out-of-range number for an
// integer, a number beyond a float's range for a float, null anywhere) fails the read with a
// message, and the caller's record is left as it was.
//
// No exception leaves the serialiser: a failure inside the JSON library or out of memory while
// writing is logged as an error and gives empty text; while reading, it fails the read with a
// message.
class JsonSerializer {
public:
    using Json = nlohmann::ordered_json;

    // Records
    template <class T>
    static std::string ToJson(const T& record);  // empty (logged) only when writing failed
    // What a read passed over, for a caller who reports it (names in text order).
    struct ReadNotes {
        std::vector<std::string> unknown;   // top-level members the record does not know: ignored
        std::vector<std::string> absent;    // top-level members of the record the text lacks: defaults
        std::vector<std::string> repeated;  // members, at any depth, repeated in one object: first kept
    };
    template <class T>
    static bool FromJson(std::string_view text, T& record, std::string* error = nullptr,
                         ReadNotes* notes = nullptr);

    // Values: one member's value to and from JSON (the forms ToJson and FromJson use).
    template <class T>
    static Json ToValue(const T& value);
    template <class T>
    static bool FromValue(const Json& json, T& value, std::string& error);

    // Text: compact text of a JSON value (invalid UTF-8 in texts is replaced; empty, logged, when
    // writing failed); parsing of a text that is exactly one JSON value, without throwing. A member
    // repeated within one object keeps its first value, and its name goes to `repeated` when given.
    static std::string Dump(const Json& json);
    static bool Parse(std::string_view text, Json& json, std::string* error = nullptr,
                      std::vector<std::string>* repeated = nullptr);

    // The float forms: `value` as the double whose shortest decimal is the float's shortest decimal,
    // and back. Narrowing that double to float would round a second time: where it falls exactly
    // halfway between two floats, it can land on the wrong one (7.038531e-26f read back one step
    // up). JsonNumberToFloat gives the float whose written form is `number`, so every finite float
    // written reads back bit for bit; a number no float writes becomes the float nearest to it.
    static double FloatToJsonNumber(float value);
    static float JsonNumberToFloat(double number);
    static double FiniteOrZero(double value);  // logs the warning for NaN and infinity

private:
    class Writer;
    class Reader;
    static void ReportWriteFailure(const char* what);  // the log line of a failed ToJson or Dump
};

// ---------------------------------------------------------------------------------------------------

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

struct ProbeFields {
    template <class V>
    void operator()(const char*, V&) {}
};

template <class T>
concept Record = requires(T& record, ProbeFields& fields) {
    T::JsonFields(record, fields);
};

struct NameFields {
    std::vector<std::string_view> names;
    template <class V>
    void operator()(const char* name, V&) {
        names.emplace_back(name);
    }
};

}  // namespace json_detail

class JsonSerializer::Writer {
public:
    explicit Writer(Json& object) : object_(object) {}
    template <class V>
    void operator()(const char* name, const V& value) {
        object_[name] = ToValue(value);
    }

private:
    Json& object_;
};

class JsonSerializer::Reader {
public:
    Reader(const Json& object, std::string& error) : object_(object), error_(error) {}
    template <class V>
    void operator()(const char* name, V& value) {
        if (!error_.empty()) return;
        const auto member = object_.find(name);
        if (member == object_.end()) return;
        if (!FromValue(*member, value, error_)) error_ = fmt::format("member \"{}\": {}", name, error_);
    }

private:
    const Json& object_;
    std::string& error_;
};

template <class T>
JsonSerializer::Json JsonSerializer::ToValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(FloatToJsonNumber(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return Json(FiniteOrZero(static_cast<double>(value)));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (json_detail::IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) {
            using E = typename T::value_type;
            array.push_back(ToValue(static_cast<const E&>(element)));
        }
        return array;
    } else if constexpr (json_detail::IsSharedPtr<T>::value) {
        using E = typename T::element_type;
        return value ? ToValue(static_cast<const E&>(*value)) : ToValue(E{});
    } else {
        static_assert(json_detail::Record<T>, "not a JSON member type: give the record a JsonFields");
        Json object = Json::object();
        Writer writer(object);
        T::JsonFields(value, writer);
        return object;
    }
}

template <class T>
bool JsonSerializer::FromValue(const Json& json, T& value, std::string& error) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            error = "a flag (true or false) was expected";
            return false;
        }
        value = json.get<bool>();
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) {
            error = "a number was expected";
            return false;
        }
        // Past the type's range the number would read as infinity, which the next save writes as 0.
        // The conversion rounds first, so the largest float's shortest text ("3.4028235e+38") reads.
        T number;
        if constexpr (std::is_same_v<T, float>)
            number = JsonNumberToFloat(json.get<double>());
        else
            number = static_cast<T>(json.get<double>());
        if (!std::isfinite(number)) {
            error = "the number " + json.dump() + " is out of range";
            return false;
        }
        value = number;
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (!json.is_number_integer()) {
            error = "a whole number was expected";
            return false;
        }
        bool inRange;
        if (json.is_number_unsigned()) {
            inRange = json.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
        } else {
            const int64_t number = json.get<int64_t>();
            inRange = std::in_range<T>(number);
        }
        if (!inRange) {
            error = fmt::format("the number {} is out of range", json.dump());
            return false;
        }
        value = json.is_number_unsigned() ? static_cast<T>(json.get<uint64_t>())
                                          : static_cast<T>(json.get<int64_t>());
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            error = "a text was expected";
            return false;
        }
        value = json.get<std::string>();
        return true;
    } else if constexpr (json_detail::IsVector<T>::value) {
        if (!json.is_array()) {
            error = "an array was expected";
            return false;
        }
        T elements;
        elements.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            if (!FromValue(json[i], element, error)) {
                error = fmt::format("element {}: {}", i, error);
                return false;
            }
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
        return true;
    } else if constexpr (json_detail::IsSharedPtr<T>::value) {
        auto target = std::make_shared<typename T::element_type>();
        if (!FromValue(json, *target, error)) return false;
        value = std::move(target);
        return true;
    } else {
        static_assert(json_detail::Record<T>, "not a JSON member type: give the record a JsonFields");
        if (!json.is_object()) {
            error = "an object was expected";
            return false;
        }
        T fresh{};
        Reader reader(json, error);
        T::JsonFields(fresh, reader);
        if (!error.empty()) return false;
        value = std::move(fresh);
        return true;
    }
}

template <class T>
std::string JsonSerializer::ToJson(const T& record) {
    static_assert(json_detail::Record<T>, "ToJson takes a record with JsonFields");
    try {
        return Dump(ToValue(record));
    } catch (const std::exception& failure) {
        ReportWriteFailure(failure.what());
        return {};
    }
}

template <class T>
bool JsonSerializer::FromJson(std::string_view text, T& record, std::string* error, ReadNotes* notes) {
    static_assert(json_detail::Record<T>, "FromJson takes a record with JsonFields");
    std::string message;
    try {
        Json json;
        std::vector<std::string> twice;
        if (!Parse(text, json, &message, &twice)) {
            if (error) *error = std::move(message);
            return false;
        }
        if (!json.is_object()) {
            if (error) *error = "the text is not a JSON object";
            return false;
        }
        ReadNotes found;
        if (notes) {
            json_detail::NameFields known;
            T::JsonFields(std::as_const(record), known);
            for (const auto& member : json.items()) {
                if (std::find(known.names.begin(), known.names.end(), member.key()) == known.names.end())
                    found.unknown.push_back(member.key());
            }
            for (const std::string_view name : known.names)
                if (!json.contains(name)) found.absent.emplace_back(name);
            found.repeated = std::move(twice);
        }
        if (!FromValue(json, record, message)) {
            if (error) *error = std::move(message);
            return false;
        }
        if (notes) *notes = std::move(found);
        return true;
    } catch (const std::exception& failure) {
        if (error) *error = std::string("the text could not be read: ") + failure.what();
        return false;
    }
}

}  // namespace engine
