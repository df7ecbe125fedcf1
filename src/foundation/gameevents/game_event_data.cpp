/*
 * Maps the object kinds an event can declare to C++ types, and lets a listener subscribe through
 * the event asset itself. TypeFromID finds the declared pair by name and passes its kind to
 * TypeFromEnum, which indexes a fixed table. A null result can mean an undeclared name, a kind
 * outside the table or a kind whose entry is null.
 */
#include "foundation/gameevents/game_event_data.h"

#include "engine/scene/game_object.h"
#include "forms/transformation/alien_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/position_data.h"
#include "progression/economy/achievement_data.h"
#include "progression/economy/item_data.h"
#include "progression/economy/stat_orb_data.h"

namespace Corvo::Common::GameEvents {

void GameEventData::AddListener(Utility::Listener<GameEventInfo> handler) {
    GameEventManager::AddListener(this, std::move(handler));
}

// An entry's position must equal the numeric value of its SupportedObjectType, since TypeFromEnum
// indexes by it; removing or inserting one shifts the kinds after it.
const std::array<const std::type_info*, 12>& GameEventData::typeArray() {
    // Missions, mission steps, characters, flammables, localised texts and sprites join the
    // table as their classes arrive.
    static const std::array<const std::type_info*, 12> types = {
        &typeid(engine::GameObject),  // GameObject
        nullptr,                      // Mission
        nullptr,                      // MissionStep
        &typeid(ItemData),            // Item
        nullptr,                      // Character
        &typeid(AlienData),           // Alien
        &typeid(PositionData),        // Position
        &typeid(AchievementData),     // Achievement
        nullptr,                      // Flammable
        &typeid(StatOrbData),         // StatOrb
        nullptr,                      // Lingva
        nullptr,                      // Sprite
    };
    return types;
}

const std::type_info* GameEventData::TypeFromEnum(SupportedObjectType kind) {
    // A negative kind would become a huge size_t and so fail the same bound test.
    const auto index = static_cast<size_t>(kind);
    return index < typeArray().size() ? typeArray()[index] : nullptr;
}

const std::type_info* GameEventData::TypeFromID(std::string_view name) const {
    // If a name is declared twice, the first pair wins.
    for (const ObjectIDTypePair& pair : eventObjects)
        if (pair.objectID == name) return TypeFromEnum(pair.type);
    return nullptr;
}

}  // namespace Corvo::Common::GameEvents
