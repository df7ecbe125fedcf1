/*
 * Logs what happens to the coins, the inventory and the power boost, and reads the first two back
 * from the save slot at the start. The amounts live in the static Coins, Inventory and
 * Consumables; the component itself keeps only the time since its last boost line. Start
 * subscribes and then asks for the loads, events bring the single lines, and Update adds a regular
 * one while a boost runs. BuildSandboxPurse puts the reporter and the consumables' user on one
 * object.
 */
#include "content/sandbox/sandbox_purse.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/economy/coins.h"
#include "progression/economy/consumables.h"
#include "progression/economy/inventory.h"
#include "progression/economy/item_data.h"
#include "progression/economy/item_user_consumables.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

namespace veyran::content {
namespace {

// Lists the lines that still have an item and a positive count, for example "Potion x2, Charm x1".
// Used-up lines are skipped, so an inventory holding only those reads "nothing".
std::string Contents() {
    std::string text;
    for (const InventoryItem& line : Inventory::inventoryItems()) {
        const ItemData* item = line.itemData.Get();
        if (!item || line.count <= 0) continue;
        text += (text.empty() ? "" : ", ") + item->itemName + " x" + std::to_string(line.count);
    }
    return text.empty() ? std::string("nothing") : text;
}

}  // namespace

void SandboxPurseReport::Start() {
    Coins::coinsAddedEvent().AddListener(this, &SandboxPurseReport::CoinsAdded);
    Consumables::useConsumableEvent().AddListener(this, &SandboxPurseReport::BoostUsed);
    // Without the globals only the lines for gained items are lost; coins, boosts and loads are
    // still reported.
    if (GlobalReferences* globals = GlobalReferences::instance())
        Corvo::Common::GameEvents::GameEventManager::AddListener(
            globals->gainItemEvent.Get(), this, [](const Corvo::Common::GameEvents::GameEventInfo&) {
                engine::Log::Message("Inventory: {}", Contents());
            });
    // What an earlier run on this save folder left: each chunk's read ends in its load or its
    // load-failed event.
    if (SaveChunk* purse = Coins::saveChunk()) {
        // Both listeners go on before LoadChunk, so the outcome is heard even if the load ends
        // within the call.
        purse->chunkLoadEvent().AddListener(this, &SandboxPurseReport::CoinsLoaded);
        purse->chunkLoadFailedEvent().AddListener(this, &SandboxPurseReport::PurseNotLoaded);
        Saving::LoadChunk(*purse);
    }
    // Independent of the purse: either chunk may be missing or fail without stopping the other's
    // load.
    if (SaveChunk* inventory = Inventory::saveChunk()) {
        inventory->chunkLoadEvent().AddListener(this, &SandboxPurseReport::InventoryLoaded);
        inventory->chunkLoadFailedEvent().AddListener(this, &SandboxPurseReport::InventoryNotLoaded);
        Saving::LoadChunk(*inventory);
    }
}

void SandboxPurseReport::Update() {
    // While no boost runs the timer does not advance.
    if (Consumables::powerStrength() <= 0) return;
    _sinceBoostLine += engine::Time::deltaTime();
    if (_sinceBoostLine < kEverySeconds) return;
    // Reset to zero, not reduced by the interval: the overshoot of the last frame is dropped, so
    // lines are at least kEverySeconds apart and may drift slightly later.
    _sinceBoostLine = 0;
    engine::Log::Message("Power boost: {:.1f} of {:.0f} s left, +{} power", Consumables::powerTimer(),
                         Consumables::powerMaxTime(), Consumables::powerStrength());
}

void SandboxPurseReport::CoinsAdded(int amount) {
    engine::Log::Message("Purse: {} coins gained, {} in all", amount, Coins::coins());
}

void SandboxPurseReport::CoinsLoaded() {
    engine::Log::Message("Purse: read back from the save slot: {} coins", Coins::coins());
}

void SandboxPurseReport::InventoryLoaded() {
    engine::Log::Message("Inventory: read back from the save slot: {}", Contents());
}

namespace {
// What starts in place of a stored chunk that did not load.
const char* NotLoaded(SaveChunk::LoadFailure failure) {
    // Any failure other than NothingStored gets the second text.
    return failure == SaveChunk::LoadFailure::NothingStored ? "nothing saved yet; it starts empty"
                                                            : "the saved one did not load; it starts empty";
}
}  // namespace

void SandboxPurseReport::PurseNotLoaded(SaveChunk::LoadFailure failure) {
    engine::Log::Message("Purse: {}", NotLoaded(failure));
}

void SandboxPurseReport::InventoryNotLoaded(SaveChunk::LoadFailure failure) {
    engine::Log::Message("Inventory: {}", NotLoaded(failure));
}

void SandboxPurseReport::BoostUsed(ItemData* item) {
    // Restarts the interval, so the next regular line comes a full interval after this use, also
    // when a boost is used while another is running.
    _sinceBoostLine = 0;
    engine::Log::Message("{} used: +{} power for {:.0f} s", item ? item->itemName : std::string("(no item)"),
                         Consumables::powerStrength(), Consumables::powerTimer());
}

void BuildSandboxPurse() {
    engine::GameObject* object = engine::GameObject::Create("Purse");
    object->AddComponent<SandboxPurseReport>();
    auto* user = object->AddComponent<ItemUser_Consumables>();
    // Without the globals the user component is still added but is given no supported items. The
    // list holds power, health and luck, each in its plain and its xl form.
    if (const GlobalReferences* globals = GlobalReferences::instance())
        user->SetSupportedItems({globals->powerConsumableItem, globals->healthConsumableItem,
                                 globals->luckConsumableItem, globals->xlPowerConsumableItem,
                                 globals->xlHealthConsumableItem, globals->xlLuckConsumableItem});
}

}  // namespace veyran::content
