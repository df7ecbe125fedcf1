/*
 * Turns an achievement id and an amount into the shared progress event. The id is resolved to its
 * asset first, since the event carries the asset as "AchievementData" and not the id.
 */
#include "progression/economy/achievement_sender.h"

#include <string>

#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/scrivo.h"
#include "progression/economy/achievement_database.h"

void AchievementSender::Send(std::string_view id, int32_t amount) const {
    AchievementData* achievement = AchievementDatabase::FindAchievementByID(id);
    if (!achievement) {
        Corvo::Common::Utility::Scrivo::Log("Achievements", std::string(id) + " Does not exist in the db");
        return;
    }
    const GlobalReferences* globals = GlobalReferences::instance();
    // Without the global references there is no event to raise, so the progress is dropped with no
    // log line.
    if (!globals) return;
    // Delivery is synchronous: the counter has changed and the platform been handed it on return.
    Corvo::Common::GameEvents::GameEventTrigger trigger(globals->progressAchievementEvent);
    trigger.objects.push_back({"AchievementData", achievement});
    trigger.ints.push_back({"Amount", amount});
    trigger.Trigger(false);
}
