/*
 * Stores and looks up the values of the six payload maps. The Put methods share one template that
 * looks for the name before appending, so a map holds each name at most once and a scan can stop
 * at its first match. The getters turn a missing entry into a neutral value, so a caller that must
 * tell an absent value from a stored 0 or false has to ask the matching Has method.
 */
#include "foundation/gameevents/game_event_info.h"

#include "engine/core/log.h"

namespace Corvo::Common::GameEvents {

namespace {
// GetString and GetFMODEvent return references, so a miss needs a string that outlives the call.
const std::string kEmptyText;
}

bool GameEventInfo::GetBool(std::string_view name) const {
    const bool* value = _bools.Find(name);
    return value ? *value : false;
}

int32_t GameEventInfo::GetInt(std::string_view name) const {
    const int32_t* value = _ints.Find(name);
    return value ? *value : 0;
}

float GameEventInfo::GetFloat(std::string_view name) const {
    const float* value = _floats.Find(name);
    return value ? *value : 0.0f;
}

// On a hit the reference points into the map's vector; a later PutString may reallocate it and
// leave the reference dangling.
const std::string& GameEventInfo::GetString(std::string_view name) const {
    const std::string* value = _strings.Find(name);
    return value ? *value : kEmptyText;
}

engine::Object* GameEventInfo::GetObject(std::string_view name) const {
    const engine::ObjectHandle* value = _objects.Find(name);
    return value ? value->Get() : nullptr;
}

const std::string& GameEventInfo::GetFMODEvent(std::string_view name) const {
    const std::string* value = _fmodEvents.Find(name);
    return value ? *value : kEmptyText;
}

bool GameEventInfo::PutBool(std::string name, bool value) {
    return Put(_bools, "a bool", std::move(name), value);
}
bool GameEventInfo::PutInt(std::string name, int32_t value) {
    return Put(_ints, "an int", std::move(name), value);
}
bool GameEventInfo::PutFloat(std::string name, float value) {
    return Put(_floats, "a float", std::move(name), value);
}
bool GameEventInfo::PutString(std::string name, std::string value) {
    return Put(_strings, "a string", std::move(name), std::move(value));
}
bool GameEventInfo::PutObject(std::string name, const engine::Object* value) {
    return Put(_objects, "an object", std::move(name), engine::ObjectHandle(value));
}
bool GameEventInfo::PutFMODEvent(std::string name, std::string value) {
    return Put(_fmodEvents, "an FMOD event", std::move(name), std::move(value));
}

template <class T>
bool GameEventInfo::Put(NamedValues<T>& map, const char* kind, std::string name, T value) {
    // Checked before `name` is moved from, so the message can still print it. After
    // PutInt("count", 3), PutInt("count", 5) returns false and GetInt still gives 3, while
    // PutFloat("count", 5) succeeds because it uses another map.
    if (map.Contains(name)) {
        engine::Log::Error(
            "GameEventInfo: the payload already holds {} value named \"{}\"; the second one is refused. Give "
            "each value of one kind its own name.",
            kind, name);
        return false;
    }
    map.entries_.emplace_back(std::move(name), std::move(value));
    return true;
}

void GameEventInfo::ReportWrongObjectType(std::string_view name, const engine::Object& object,
                                          const std::type_info& wanted) {
    engine::Log::Error(
        "GameEventInfo: the object value \"{}\" ({}, a {}) is not of type {}; it reads as none.", name,
        object.name(), engine::ShortTypeName(typeid(object).name()), engine::ShortTypeName(wanted.name()));
}

}  // namespace Corvo::Common::GameEvents
