#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/data_asset.h"
#include "foundation/events/listener.h"
#include "foundation/gameevents/game_event_info.h"

namespace Corvo::Common::GameEvents {

// The kinds of object a game event may declare among its values.
enum class SupportedObjectType : int32_t {
    GameObject = 0,
    Mission = 1,
    MissionStep = 2,
    Item = 3,
    Character = 4,
    Alien = 5,
    Position = 6,
    Achievement = 7,
    Flammable = 8,
    StatOrb = 9,
    Lingva = 10,
    Sprite = 11,
};

// One declared object value: its name and the kind of object it must be.
struct ObjectIDTypePair {
    std::string objectID;
    SupportedObjectType type = SupportedObjectType::GameObject;
};

// A game event. The asset itself is the event's identity: two sends reach the same listeners
// exactly when they name the same asset, never by name. The lists only declare, for authoring,
// which values a send may carry; nothing at run time consults them.
class GameEventData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    // Subscribes `handler` to this event; the same as GameEventManager::AddListener(this, handler).
    void AddListener(Utility::Listener<GameEventInfo> handler);

    // The type each object kind stands for, in kind order. An entry is null while the class of that
    // kind is not part of the build yet.
    static const std::array<const std::type_info*, 12>& typeArray();
    // The type of a kind (null for an unknown kind or one not built yet).
    static const std::type_info* TypeFromEnum(SupportedObjectType kind);
    // The type declared for the object value `name` (first matching pair), or null.
    const std::type_info* TypeFromID(std::string_view name) const;

    // Authoring declarations (names of the values of each kind).
    std::vector<std::string> eventBools;
    std::vector<std::string> eventInts;
    std::vector<std::string> eventFloats;
    std::vector<std::string> eventStrings;
    std::vector<std::string> eventFMODEvents;  // audio-event-path values
    std::vector<ObjectIDTypePair> eventObjects;
    bool fmod = false;  // authoring flag only
};

}  // namespace Corvo::Common::GameEvents
