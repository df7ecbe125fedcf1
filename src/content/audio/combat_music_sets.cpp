#include <string>
#include <utility>

#include "engine/runtime/startup.h"
#include "engine/scene/asset_registry.h"
#include "presentation/audio/combat_music_database.h"

// The combat sounds of every zone in which enemies fight; the paths are in the shipped catalog.
namespace {

void LoadCombatMusicDatabase() {
    auto* database = engine::Assets::Create<CombatMusicDatabase>("CombatMusicDatabase");
    for (const auto& [zone, name] :
         {std::pair{EnemyZone::Forest, "Forest"}, std::pair{EnemyZone::City, "City"},
          std::pair{EnemyZone::Mountain, "Mountain"}, std::pair{EnemyZone::Void, "Void"}})
        database->combatMusicSets.push_back({.zone = zone,
                                             .fmodSnapshot = std::string("snapshot:/Combat/") + name,
                                             .fmodEvent = std::string("event:/Music/Combat/") + name});
}

const engine::PreloadedAsset kCombatMusicDatabase(&LoadCombatMusicDatabase);

}  // namespace
