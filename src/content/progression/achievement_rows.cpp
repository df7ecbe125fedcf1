// The achievement table. Game code reports eight of these by id; the others are reported from
// designers' trigger lists.

#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "progression/economy/achievement_database.h"

namespace veyran::content {
namespace {

struct Row {
    const char* id;
    const char* name;
    int required;
};

// Requirements follow the shipped world's counts: 20 points per stat, 60 in all.
constexpr Row kRows[] = {
    {"15", "Crate Digger", 10},      // records found
    {"16", "Frequent Flyer", 10},    // journeys by fast travel
    {"20", "Good Neighbour", 10},    // side missions completed
    {"22", "Magpie", 10},            // trinkets found
    {"25", "Getting Stronger", 60},  // stat points of any kind
    {"27", "Lucky Streak", 20},      // luck points
    {"28", "Thick Skinned", 20},     // health points
    {"31", "Heavy Hitter", 20},      // power points
};

void LoadAchievementRows() {
    auto* database = engine::Assets::Create<AchievementDatabase>("AchievementDatabase");
    for (const Row& row : kRows) {
        auto* data = engine::Assets::Create<AchievementData>(std::string("Achievements/") + row.name, row.id,
                                                             row.required);
        data->achievementName = row.name;
        database->databaseEntries.push_back(data);
    }
}

const engine::PreloadedAsset kAchievementRows(&LoadAchievementRows);

}  // namespace
}  // namespace veyran::content
