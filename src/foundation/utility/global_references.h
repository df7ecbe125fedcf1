#pragma once

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/sprite.h"
#include "engine/ui/vertex_gradient.h"
#include "forms/transformation/alien_data.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/position_data.h"
#include "foundation/utility/scriptable_object_singleton.h"
#include "player/input/input_device_data.h"
#include "progression/economy/item_data.h"

// The one asset through which code reaches what several subsystems share: templates, authored
// trigger presets, the shared game events, the consumables, the form records, the mission marker
// art, the input device descriptions and the start position. Authored data with no behaviour;
// code reads the fields directly and nothing writes them at run time. Any field may be left empty.
class GlobalReferences : public Corvo::Common::Utility::ScriptableObjectSingleton<GlobalReferences> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    using Event = engine::Ref<Corvo::Common::GameEvents::GameEventData>;
    using Trigger = Corvo::Common::GameEvents::GameEventTrigger;

    // Fires one of the shared trigger presets. Without the global references nothing is sent (their
    // lookup has logged why); FirePresetIfSet also passes over a preset left without its event.
    static void FirePreset(const Trigger GlobalReferences::*preset) {
        if (const GlobalReferences* globals = instance()) (globals->*preset).Trigger(true);
    }
    static void FirePresetIfSet(const Trigger GlobalReferences::*preset) {
        const GlobalReferences* globals = instance();
        if (globals && (globals->*preset).gameEventData) (globals->*preset).Trigger(true);
    }
    using Template = engine::Ref<engine::Prefab>;
    using Sprite = engine::Ref<engine::Sprite>;

    // Colour and templates
    engine::Color importantTextColor{1, 1, 1, 1};  // replaces "<important>" in localised text
    Template playerPrefab;                         // the second local player's character
    Template hudPlayerTwoPrefab;                   // the second player's HUD
    Template merchantUIPrefab;                     // read by no code
    Template fullScreenPromptUIPrefab;
    Template trailerToolsPrefab;

    // Trigger presets, fired by code with Trigger
    Trigger fadeToBlackTrigger, fadeFromBlackTrigger;              // normal-speed full-screen fade
    Trigger fadeToBlackFastTrigger, fadeFromBlackFastTrigger;      // fast full-screen fade
    Trigger fadeToBlackFastP1Trigger, fadeFromBlackFastP1Trigger;  // fast fade of one player's view
    Trigger fadeToBlackFastP2Trigger, fadeFromBlackFastP2Trigger;
    Trigger pauseGameTrigger, unpauseGameTrigger;
    Trigger openGameMenuTrigger;  // read by no code
    Trigger closeGameMenuTrigger;
    Trigger passiveMissionTutorialPopupTrigger;
    Trigger controllerDisconnectPopupTrigger, genericSuspendedPopupTrigger;
    Trigger noUserSignedInPopupTrigger, userChangedAccountsTrigger;
    Trigger newGameStartedTrigger;
    Trigger showPowerupPopupEvent;
    Trigger showMultiplayerQuitChoice;  // read by no code

    // Shared events
    Event changeSceneEvent;  // payload "SceneName", "NewPosition"
    Event teleportPlayerToObjectEvent, teleportPlayerToPositionEvent;
    Event teleportObjectToObjectEvent, teleportObjectToPositionEvent;
    Event timerEvent;
    Event missionGiveEvent, missionSetSelectedEvent, missionStartEvent, missionSetStepEvent;
    Event missionCompleteEvent, missionQuitEvent, missionQuitCurrentEvent;
    Event missionFailEvent;     // read by no code
    Event quitToMainMenuEvent;  // starts the return to the main menu; payload flag "titleScreen"
    Event letterboxEvent;
    Event conversationEvent;  // read by no code
    Event cellPhoneCallEvent;
    Event startTutorialEvent, endTutorialEvent;  // read by no code
    Event progressAchievementEvent;
    Event useItemEvent, gainItemEvent, removeItemEvent;
    Event openMerchantEvent, closeMerchantEvent;
    Event openTrinketsEvent, closeTrinketsEvent;
    Event openJukeBoxEvent, closeJukeBoxEvent;
    Event openFastTravelEvent, acceptFastTravelEvent;
    Event closeFastTravelEvent;  // read by no code
    Event setPowerupRegionEvent;
    Event modifyLodDistanceEvent;
    Event lightFlammableEvent, putOutFlammableEvent;
    Event coinsGainEvent, coinsRemoveEvent;
    Event gainStatOrbEvent;
    Event setPeacefulModeEvent;
    Event platformResumedEvent, platformUserSignedIn;
    Event pauseGameEvent, unpauseGameEvent;
    Event startMinigameEvent, cancelMinigameEvent, completeMinigameEvent;
    Event FMODEvent, FMODEvent3D, FMODParameterEvent;  // play a sound, play it at a place, set a parameter
    Event playParticlesEvent;
    Event chaseResetEvent, chaseStartEvent;
    Event slideInPopupEvent;
    Event thrumStartEvent, thrumCompleteEvent, thrumQuitEvent;
    Event engagePlayerEvent;  // read by no code

    // Items: which items are consumables (compared by identity) and what using one does
    engine::Ref<ItemData> powerConsumableItem, healthConsumableItem, luckConsumableItem;
    engine::Ref<ItemData> xlPowerConsumableItem, xlHealthConsumableItem, xlLuckConsumableItem;

    // The seven form records
    engine::Ref<AlienData> joryAlien, cinderjawAlien, brawnoxAlien, groltAlien, glasshornAlien, zipwingAlien,
        voltgritAlien;

    // Mission art, each group read by mission type in the order main, side, activity
    Sprite mainMissionMapMarkerSprite, sideMissionMapMarkerSprite, activityMissionMapMarkerSprite;
    Sprite mainMissionWaypointSprite, sideMissionWaypointSprite, activityMissionWaypointSprite;
    Sprite mainMissionArrowSprite, sideMissionArrowSprite, activityMissionArrowSprite;
    Sprite missionNotStartedSprite;
    engine::VertexGradient mainMissionVertexGradient, sideMissionVertexGradient,
        activityMissionVertexGradient;

    // Input devices (the configuration picks the one in use; mobileDevice in the touch-screen build)
    engine::Ref<Corvo::Common::Input::InputDeviceData> xInputDevice, macXCIDevice, keyboardDevice,
        mobileDevice;

    // Where a new game starts: the first last-safe position of saving, death reset and water
    engine::Ref<PositionData> gameStartPosition;
};
