#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "progression/economy/item_data.h"

class SaveChunk;
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

// One stock line of a merchant.
struct MerchantListItem {
    engine::Ref<ItemData> itemData;
    bool infinite = false;  // never runs out; count is then kept as it is
    int count = 0;          // units left

    MerchantListItem Copy() const { return *this; }
};

// A character whose stock the player buys with coins in the merchant menu, a scene loaded over the
// game. The live stock of every merchant met so far sits in one table keyed by the merchant's id and
// is saved as the chunk "merchant", so a sold-out line stays sold out.
//
// Every purchase saves the purse, the inventory and the stock at once, so a run that returns to the
// menu (or ends) with the menu open keeps the stock in step with the coins spent.
class Merchant : public engine::Component {
public:
    static constexpr const char* fileID = "merchant";

    // Start-up hook (after the first scene has loaded): the chunk and the return to the menu.
    static void Initialize();

    // ---- Shared state -----------------------------------------------------------------------------
    static std::map<std::string, std::vector<MerchantListItem>>& allMerchants() {
        return state->allMerchants;
    }
    static Merchant* currentMerchant() { return state->currentMerchant.Get(); }  // none: no menu open
    static SaveChunk* saveChunk() { return state->saveChunk.get(); }             // none before start-up

    static void ChunkSaved();
    static void ChunkLoaded();
    static void QuitReceived();  // unloads the menu, forgets the open merchant, empties the table

    // ---- Per merchant -----------------------------------------------------------------------------
    void OpenMerchantReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);   // "MerchantID"
    void CloseMerchantReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);  // "MerchantID"
    void OpenMerchant();
    void CloseMerchant();
    // Buys `amount` units of the line at `entryIndex` of this merchant's live stock. A purchase the
    // stock or the purse cannot cover changes nothing. False when nothing was bought.
    bool Buy(int entryIndex, int amount);

    const std::string& merchantID() const { return _merchantID; }
    std::vector<MerchantListItem>* stock();  // this merchant's live lines; none before it starts

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMerchantID(std::string id) { _merchantID = std::move(id); }
    void SetListItems(std::vector<MerchantListItem> items) { _listItems = std::move(items); }
    void SetMapPurchasedTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _mapPurchasedTriggers = std::move(triggers);
    }
    void SetStatOrbPurchasedTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _statOrbPurchasedTriggers = std::move(triggers);
    }

private:
    void Start() override;  // seeds the table from the designers' stock once per run; the menu events
    static void SaveStock();

    std::string _merchantID;
    std::vector<MerchantListItem> _listItems;
    Corvo::Common::GameEvents::GameEventTriggerList _mapPurchasedTriggers;
    Corvo::Common::GameEvents::GameEventTriggerList _statOrbPurchasedTriggers;
    Corvo::Common::GameEvents::GameEventTriggerList _queuedStatOrbGainTriggers;
    bool _boughtSomething = false;
    bool _boughtMap = false;
    bool _boughtStatOrb = false;

    struct State {
        std::map<std::string, std::vector<MerchantListItem>> allMerchants;
        engine::Ref<Merchant> currentMerchant;
        std::unique_ptr<SaveChunk> saveChunk;
    };
    static engine::ManagerState<State> state;
};

// Starts the merchant grid when the merchant menu scene opens.
class MerchantUI : public engine::Component {
private:
    void Start() override;
};
