// The assets preloaded with the application: the configuration, the global references with the
// shared game events and trigger presets, and the easing curves.

#include <initializer_list>
#include <string>
#include <utility>

#include "content/forms/form_assets.h"
#include "content/main_menu/new_game_question.h"
#include "content/overworld/forest_keepsakes.h"
#include "content/platform_popups/platform_popups.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/animation_curves.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"
#include "progression/economy/item_database.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventTrigger;
using Event = GlobalReferences::Event;

// Every shared event of the global references, by the name its asset carries.
const std::pair<Event GlobalReferences::*, const char*> kSharedEvents[] = {
    {&GlobalReferences::changeSceneEvent, "ChangeScene"},
    {&GlobalReferences::teleportPlayerToObjectEvent, "TeleportPlayerToObject"},
    {&GlobalReferences::teleportPlayerToPositionEvent, "TeleportPlayerToPosition"},
    {&GlobalReferences::teleportObjectToObjectEvent, "TeleportObjectToObject"},
    {&GlobalReferences::teleportObjectToPositionEvent, "TeleportObjectToPosition"},
    {&GlobalReferences::timerEvent, "Timer"},
    {&GlobalReferences::missionGiveEvent, "MissionGive"},
    {&GlobalReferences::missionSetSelectedEvent, "MissionSetSelected"},
    {&GlobalReferences::missionStartEvent, "MissionStart"},
    {&GlobalReferences::missionSetStepEvent, "MissionSetStep"},
    {&GlobalReferences::missionCompleteEvent, "MissionComplete"},
    {&GlobalReferences::missionQuitEvent, "MissionQuit"},
    {&GlobalReferences::missionQuitCurrentEvent, "MissionQuitCurrent"},
    {&GlobalReferences::missionFailEvent, "MissionFail"},
    {&GlobalReferences::quitToMainMenuEvent, "QuitToMainMenu"},
    {&GlobalReferences::letterboxEvent, "Letterbox"},
    {&GlobalReferences::conversationEvent, "Conversation"},
    {&GlobalReferences::cellPhoneCallEvent, "CellPhoneCall"},
    {&GlobalReferences::startTutorialEvent, "StartTutorial"},
    {&GlobalReferences::endTutorialEvent, "EndTutorial"},
    {&GlobalReferences::progressAchievementEvent, "ProgressAchievement"},
    {&GlobalReferences::useItemEvent, "UseItem"},
    {&GlobalReferences::gainItemEvent, "GainItem"},
    {&GlobalReferences::removeItemEvent, "RemoveItem"},
    {&GlobalReferences::openMerchantEvent, "OpenMerchant"},
    {&GlobalReferences::closeMerchantEvent, "CloseMerchant"},
    {&GlobalReferences::openTrinketsEvent, "OpenTrinkets"},
    {&GlobalReferences::closeTrinketsEvent, "CloseTrinkets"},
    {&GlobalReferences::openJukeBoxEvent, "OpenJukeBox"},
    {&GlobalReferences::closeJukeBoxEvent, "CloseJukeBox"},
    {&GlobalReferences::openFastTravelEvent, "OpenFastTravel"},
    {&GlobalReferences::acceptFastTravelEvent, "AcceptFastTravel"},
    {&GlobalReferences::closeFastTravelEvent, "CloseFastTravel"},
    {&GlobalReferences::setPowerupRegionEvent, "SetPowerupRegion"},
    {&GlobalReferences::modifyLodDistanceEvent, "ModifyLodDistance"},
    {&GlobalReferences::lightFlammableEvent, "LightFlammable"},
    {&GlobalReferences::putOutFlammableEvent, "PutOutFlammable"},
    {&GlobalReferences::coinsGainEvent, "CoinsGain"},
    {&GlobalReferences::coinsRemoveEvent, "CoinsRemove"},
    {&GlobalReferences::gainStatOrbEvent, "GainStatOrb"},
    {&GlobalReferences::setPeacefulModeEvent, "SetPeacefulMode"},
    {&GlobalReferences::platformResumedEvent, "PlatformResumed"},
    {&GlobalReferences::platformUserSignedIn, "PlatformUserSignedIn"},
    {&GlobalReferences::pauseGameEvent, "PauseGame"},
    {&GlobalReferences::unpauseGameEvent, "UnpauseGame"},
    {&GlobalReferences::startMinigameEvent, "StartMinigame"},
    {&GlobalReferences::cancelMinigameEvent, "CancelMinigame"},
    {&GlobalReferences::completeMinigameEvent, "CompleteMinigame"},
    {&GlobalReferences::FMODEvent, "AudioEvent"},
    {&GlobalReferences::FMODEvent3D, "AudioEvent3D"},
    {&GlobalReferences::FMODParameterEvent, "AudioParameter"},
    {&GlobalReferences::playParticlesEvent, "PlayParticles"},
    {&GlobalReferences::chaseResetEvent, "ChaseReset"},
    {&GlobalReferences::chaseStartEvent, "ChaseStart"},
    {&GlobalReferences::slideInPopupEvent, "SlideInPopup"},
    {&GlobalReferences::thrumStartEvent, "ThrumStart"},
    {&GlobalReferences::thrumCompleteEvent, "ThrumComplete"},
    {&GlobalReferences::thrumQuitEvent, "ThrumQuit"},
    {&GlobalReferences::engagePlayerEvent, "EngagePlayer"},
};

// The other trigger presets each send their own event at once.
const std::pair<GameEventTrigger GlobalReferences::*, const char*> kTriggerPresets[] = {
    {&GlobalReferences::openGameMenuTrigger, "OpenGameMenu"},
    {&GlobalReferences::closeGameMenuTrigger, "CloseGameMenu"},
    {&GlobalReferences::passiveMissionTutorialPopupTrigger, "PassiveMissionTutorialPopup"},
    {&GlobalReferences::showPowerupPopupEvent, "ShowPowerupPopup"},
    {&GlobalReferences::showMultiplayerQuitChoice, "ShowMultiplayerQuitChoice"},
};

// Every fade preset sends one of the fade overlay's two events: "Fast" asks for the quick black
// overlays instead of the slow fade, and "Player" names the one player's view they cover.
void LoadFadePresets(GlobalReferences& references) {
    // The eight presets below share these two events and differ in the parameters they carry.
    auto* toBlack = engine::Assets::Create<GameEventData>("FadeToBlack");
    auto* fromBlack = engine::Assets::Create<GameEventData>("FadeFromBlack");
    // Declares the parameter names on both events. They have to match the keys that the preset
    // function pushes.
    for (GameEventData* event : {toBlack, fromBlack}) {
        event->eventBools = {"Fast"};
        event->eventInts = {"Player"};
    }
    // Makes one preset and leaves out whatever has its default value. A fast fade to black for
    // player 2 carries "Fast" as true and "Player" as 2, while a slow fade for everyone carries no
    // parameters.
    auto preset = [](GameEventData* event, bool fast, int player) {
        GameEventTrigger trigger(event);
        if (fast) trigger.bools.push_back({"Fast", true});
        // Zero stands for no particular player, so nothing is sent for it; players are numbered
        // from 1.
        if (player != 0) trigger.ints.push_back({"Player", player});
        return trigger;
    };
    // These four name no player. Each direction has a slow and a fast form, and the fields are
    // assigned in pairs so that every fade out has a matching fade in.
    references.fadeToBlackTrigger = preset(toBlack, false, 0);
    references.fadeFromBlackTrigger = preset(fromBlack, false, 0);
    references.fadeToBlackFastTrigger = preset(toBlack, true, 0);
    references.fadeFromBlackFastTrigger = preset(fromBlack, true, 0);
    // The presets for a single player exist in the fast form alone.
    references.fadeToBlackFastP1Trigger = preset(toBlack, true, 1);
    references.fadeFromBlackFastP1Trigger = preset(fromBlack, true, 1);
    references.fadeToBlackFastP2Trigger = preset(toBlack, true, 2);
    references.fadeFromBlackFastP2Trigger = preset(fromBlack, true, 2);
}

// The six boost items, the gem and the treasure maps, and the item table the saves name them by.
void LoadItemAssets(GlobalReferences& references) {
    // One row of the item table. The field says which global reference the finished item is stored
    // in, as a pointer to member, so that a single loop can fill different fields.
    struct Shipped {
        engine::Ref<ItemData> GlobalReferences::*field;  // null: not a boost
        // Used three times in the loop: as the end of the asset's name, as the item's own id and
        // as its key in the database.
        const char* id;
        const char* name;
        int cost;
    };
    // Each boost pairs a reference field with its id, so a row with the wrong field would compile
    // and hand out the wrong item. The gem has no field and is reached through the database.
    const Shipped kItems[] = {
        {&GlobalReferences::powerConsumableItem, "PowerBoost", "Power boost", 40},
        {&GlobalReferences::healthConsumableItem, "HealthBoost", "Health boost", 40},
        {&GlobalReferences::luckConsumableItem, "LuckBoost", "Luck boost", 40},
        {&GlobalReferences::xlPowerConsumableItem, "PowerBoostXL", "Power boost XL", 90},
        {&GlobalReferences::xlHealthConsumableItem, "HealthBoostXL", "Health boost XL", 90},
        {&GlobalReferences::xlLuckConsumableItem, "LuckBoostXL", "Luck boost XL", 90},
        {nullptr, "Gem", "Gem", 5},
    };
    // Made before the items so that the loop, and the keepsakes after it, can add to the same
    // table.
    auto* database = engine::Assets::Create<ItemDatabase>("ItemDatabase");
    for (const Shipped& shipped : kItems) {
        // The row "PowerBoost" becomes the asset "Items/PowerBoost", while its id in the database
        // stays "PowerBoost" without the folder.
        auto* item = engine::Assets::Create<ItemData>(std::string("Items/") + shipped.id);
        item->itemID = shipped.id;
        item->itemName = shipped.name;
        item->cost = shipped.cost;
        // Having a reference field is what marks a boost. The six boosts become usable and
        // consumable; the gem gets false for both.
        const bool boost = shipped.field != nullptr;
        item->usable = boost;
        item->consumable = boost;
        // The test is needed because the gem's field is null, and a null pointer to member must
        // not be followed.
        if (boost) references.*(shipped.field) = item;
        // The key is the same string as the item's id, so looking an item up and reading its id
        // give the same name.
        database->databaseEntries.push_back({shipped.id, item});
    }
    // The keepsakes receive this same database, after the seven rows above are already in it.
    LoadKeepsakeAssets(*database);
}

// The device kinds of the desktop targets: the keyboard while the lead player has no pad in, the pad
// otherwise (the Mac has a pad kind of its own). Their glyph names fill "<sprite name=...>" tags and
// name the keys and buttons that the pollers read for each action.
void LoadInputDevices(GlobalReferences& references) {
    using Corvo::Common::Input::InputDeviceData;
    using Glyphs = std::initializer_list<std::pair<const char*, const char*>>;
    // Makes one device asset and gives it an icon for each pair of action and glyph name. The
    // entry's middle value is left null, so these icons are described by their glyph name alone.
    auto device = [](const char* name, Glyphs glyphs) {
        auto* data = engine::Assets::Create<InputDeviceData>(name);
        for (const auto& [action, glyph] : glyphs) data->AddDeviceButtonIcon({action, nullptr, glyph});
        return data;
    };
    // The keyboard and the pads list the same four actions, so a text that names one of them has a
    // glyph on each device. "Character.Jump" gives "Key_Space" here and "Pad_A" on a pad.
    references.keyboardDevice = device("Keyboard", {{"Character.Jump", "Key_Space"},
                                                    {"Character.Interact", "Key_E"},
                                                    {"Character.AlienAbility1", "Key_R"},
                                                    {"Character.AlienAbility2", "Key_Q"}});
    // Kept in a named variable because both pad devices use it. An initializer list does not own
    // its elements, but the array behind this one lives as long as the variable, which covers both
    // calls.
    const Glyphs pad = {{"Character.Jump", "Pad_A"},
                        {"Character.Interact", "Pad_X"},
                        {"Character.AlienAbility1", "Pad_RightTrigger"},
                        {"Character.AlienAbility2", "Pad_LeftTrigger"}};
    references.xInputDevice = device("Gamepad", pad);
    // A separate asset with the same glyphs as the other pad, so the two can be told apart by
    // device while showing the same buttons.
    references.macXCIDevice = device("MacGamepad", pad);
}

// Creates the global references and then fills them in steps. The shared events come first because
// the pause presets further down read two of them; the helpers after that each receive the same
// references object.
void LoadShippedAssets() {
    engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
    engine::Assets::Create<Corvo::Common::Utility::AnimationCurves>("AnimationCurves");
    auto* references = engine::Assets::Create<GlobalReferences>("GlobalReferences");
    references->importantTextColor = {1.0f, 0.75f, 0.1f, 1.0f};  // highlighted words in amber
    // Walks the table by pointer to member: the row for changeSceneEvent creates the asset
    // "ChangeScene" and stores it in that field. A new shared event needs a field and a row, and
    // no change here.
    for (const auto& [field, name] : kSharedEvents)
        references->*field = engine::Assets::Create<GameEventData>(std::string(name));
    // Each preset gets an event asset of its own, and the trigger wrapped around it carries no
    // parameters.
    for (const auto& [field, name] : kTriggerPresets)
        references->*field = GameEventTrigger(engine::Assets::Create<GameEventData>(std::string(name)));
    // The pause presets send the very events the pause receiver answers, so a fired preset pauses.
    references->pauseGameTrigger = GameEventTrigger(references->pauseGameEvent);
    // Both pause events are filled in by the loop over kSharedEvents, so these two presets have to
    // stay after it; made earlier, they would wrap events that are not there yet.
    references->unpauseGameTrigger = GameEventTrigger(references->unpauseGameEvent);
    LoadFadePresets(*references);
    LoadPlatformPopups(*references);
    LoadNewGameQuestion(*references);
    LoadFormAssets(*references);
    // Fills the six boost fields and creates the item database, which is not stored in the
    // references here.
    LoadItemAssets(*references);
    LoadInputDevices(*references);
    // The starting place is the world's origin, kept as an asset so that whatever starts a game
    // can refer to it.
    references->gameStartPosition =
        engine::Assets::Create<PositionData>("GameStart", engine::Vector3(0, 0, 0), 0.0f);
}

// Placed last so that the tables above, which the function reads, are initialised before this
// object receives it.
const engine::PreloadedAsset kShippedAssets(&LoadShippedAssets);

}  // namespace
}  // namespace veyran::content
