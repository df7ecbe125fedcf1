/*
 * Copies payloads into one another map by map and prints them as text. Both ways of copying go
 * through NetworkMap::Set, so existing keys keep their place and new ones are added last. Nested
 * objects and arrays are copied as shared pointers: a clash of keys replaces the whole nested
 * value and never merges its contents. Printing picks a Text overload by value type and recurses
 * through nested objects.
 */
#include "foundation/networking/network_object.h"

#include <fmt/format.h>

namespace Corvo::Common::GenericNetworking {

namespace {
// With {a: 1} receiving {a: 2, b: 3}, the result is {a: 1, b: 3} without `overrideValues` and {a:
// 2, b: 3} with it.
template <class T>
void Combine(NetworkMap<T>& into, const NetworkMap<T>& from, bool overrideValues) {
    for (const auto& [key, value] : from)
        if (overrideValues || !into.ContainsKey(key)) into.Set(key, value);
}

template <class T>
void Merge(NetworkMap<T>& into, const NetworkMap<T>& from) {
    for (const auto& [key, value] : from) into.Set(key, value);
}

// The Text overloads have to stand above the templates that call them: for bool, int32_t and
// float, argument-dependent lookup finds nothing, so only earlier declarations are seen.
std::string Text(bool value) {
    return value ? "True" : "False";
}
std::string Text(int32_t value) {
    return fmt::format("{}", value);
}
std::string Text(float value) {
    return fmt::format("{}", value);
}  // shortest text that reads back
std::string Text(const std::string& value) {
    return value;
}
// A null object prints as empty text. Nested objects print themselves in turn, so the nesting must
// not lead back to an object already being printed.
std::string Text(const NetworkObjectRef& value) {
    return value ? value->ToString() : std::string();
}

// Flags, integers and reals print bare; texts and objects quoted.
template <class T>
void Pieces(std::string& out, const char* heading, const NetworkMap<T>& map, bool quoted) {
    // Skipping an empty map also drops its heading. An integer map holding hp = 5 gives `Ints:
    // ["hp", 5] `, with the trailing space separating it from what follows.
    if (map.empty()) return;
    out += heading;
    for (const auto& [key, value] : map)
        out += quoted ? fmt::format("[\"{}\", \"{}\"] ", key, Text(value))
                      : fmt::format("[\"{}\", {}] ", key, Text(value));
}

// Arrays: one quoted piece per element, each ending in "], ".
template <class T>
void ArrayPieces(std::string& out, const char* heading, const NetworkMap<NetworkArray<T>>& map) {
    if (map.empty()) return;
    out += heading;
    for (const auto& [key, values] : map) {
        // The heading is already written by now, so a map holding only null or empty arrays prints
        // its heading alone.
        if (!values) continue;
        // Each element repeats the key: {1, 2} under "a" prints `["a", "1"], ["a", "2"], `.
        // Iterating a vector<bool> yields proxy objects, which the cast turns into real bools
        // before Text is chosen.
        for (const auto& value : *values)
            out += fmt::format("[\"{}\", \"{}\"], ", key, Text(static_cast<T>(value)));
    }
}
}  // namespace

void NetworkObject::CombineWithNetworkObject(const NetworkObject* objectToAdd, bool overrideValues) {
    if (!objectToAdd) return;
    Combine(bools, objectToAdd->bools, overrideValues);
    Combine(ints, objectToAdd->ints, overrideValues);
    Combine(floats, objectToAdd->floats, overrideValues);
    Combine(strings, objectToAdd->strings, overrideValues);
    Combine(networkObjects, objectToAdd->networkObjects, overrideValues);
    Combine(boolArrays, objectToAdd->boolArrays, overrideValues);
    Combine(intArrays, objectToAdd->intArrays, overrideValues);
    Combine(floatArrays, objectToAdd->floatArrays, overrideValues);
    Combine(stringArrays, objectToAdd->stringArrays, overrideValues);
    Combine(networkObjectArrays, objectToAdd->networkObjectArrays, overrideValues);
}

void NetworkObject::MergeFrom(const NetworkObject* newData, bool allMaps) {
    if (!newData) return;
    Merge(bools, newData->bools);
    Merge(ints, newData->ints);
    Merge(floats, newData->floats);
    Merge(strings, newData->strings);
    // The maps above hold plain values, which are copied. Those below hold shared pointers, so
    // storing them would let later changes to the update's nested values show in the receiver.
    if (!allMaps) return;
    Merge(networkObjects, newData->networkObjects);
    Merge(boolArrays, newData->boolArrays);
    Merge(intArrays, newData->intArrays);
    Merge(floatArrays, newData->floatArrays);
    Merge(stringArrays, newData->stringArrays);
    Merge(networkObjectArrays, newData->networkObjectArrays);
}

std::string NetworkObject::ToString() const {
    std::string out;
    Pieces(out, "Bools: ", bools, false);
    Pieces(out, "Ints: ", ints, false);
    Pieces(out, "Floats: ", floats, false);
    Pieces(out, "Strings: ", strings, true);
    Pieces(out, "Network Objects: ", networkObjects, true);
    ArrayPieces(out, "Bool Arrays: ", boolArrays);
    ArrayPieces(out, "Int Arrays: ", intArrays);
    ArrayPieces(out, "Float Arrays: ", floatArrays);
    ArrayPieces(out, "String Arrays: ", stringArrays);
    ArrayPieces(out, "Network Object Arrays: ", networkObjectArrays);
    return out;
}

}  // namespace Corvo::Common::GenericNetworking
