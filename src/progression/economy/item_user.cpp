/*
 * Registers for the use-item event in Start and hands the payload's item to the virtual UseItem,
 * which derived classes override, once the item is found in the supported list.
 */
#include "progression/economy/item_user.h"

#include <algorithm>

#include "engine/core/log.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"

void ItemUser::Start() {
    if (GlobalReferences* globals = GlobalReferences::instance())
        Corvo::Common::GameEvents::GameEventManager::AddListener(globals->useItemEvent.Get(), this,
                                                                 &ItemUser::UseItemReceived);
}

void ItemUser::UseItemReceived(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    ItemData* item = payload.GetObject<ItemData>("Item");
    if (!item) return;
    // Entries match by address, so a different asset with the same contents does not count, and an
    // empty list supports nothing.
    const bool supported =
        std::any_of(_supportedItems.begin(), _supportedItems.end(),
                    [item](const engine::Ref<ItemData>& entry) { return entry.Get() == item; });
    if (supported) UseItem(item);
}

void ItemUser::UseItem(ItemData*) {
    engine::Log::Message("Base");
}
