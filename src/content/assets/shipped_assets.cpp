// The assets preloaded with the application: the configuration, the global references with the
// shared game events and trigger presets, and the easing curves.

#include <string>
#include <utility>

#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/animation_curves.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "progression/application_config_data.h"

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

// Trigger presets each send their own event at once.
const std::pair<GameEventTrigger GlobalReferences::*, const char*> kTriggerPresets[] = {
    {&GlobalReferences::fadeToBlackTrigger, "FadeToBlack"},
    {&GlobalReferences::fadeFromBlackTrigger, "FadeFromBlack"},
    {&GlobalReferences::fadeToBlackFastTrigger, "FadeToBlackFast"},
    {&GlobalReferences::fadeFromBlackFastTrigger, "FadeFromBlackFast"},
    {&GlobalReferences::fadeToBlackFastP1Trigger, "FadeToBlackFastP1"},
    {&GlobalReferences::fadeFromBlackFastP1Trigger, "FadeFromBlackFastP1"},
    {&GlobalReferences::fadeToBlackFastP2Trigger, "FadeToBlackFastP2"},
    {&GlobalReferences::fadeFromBlackFastP2Trigger, "FadeFromBlackFastP2"},
    {&GlobalReferences::pauseGameTrigger, "PauseGameRequest"},
    {&GlobalReferences::unpauseGameTrigger, "UnpauseGameRequest"},
    {&GlobalReferences::openGameMenuTrigger, "OpenGameMenu"},
    {&GlobalReferences::closeGameMenuTrigger, "CloseGameMenu"},
    {&GlobalReferences::passiveMissionTutorialPopupTrigger, "PassiveMissionTutorialPopup"},
    {&GlobalReferences::controllerDisconnectPopupTrigger, "ControllerDisconnectPopup"},
    {&GlobalReferences::genericSuspendedPopupTrigger, "GenericSuspendedPopup"},
    {&GlobalReferences::noUserSignedInPopupTrigger, "NoUserSignedInPopup"},
    {&GlobalReferences::userChangedAccountsTrigger, "UserChangedAccounts"},
    {&GlobalReferences::newGameStartedTrigger, "NewGameStarted"},
    {&GlobalReferences::showPowerupPopupEvent, "ShowPowerupPopup"},
    {&GlobalReferences::showMultiplayerQuitChoice, "ShowMultiplayerQuitChoice"},
};

void LoadShippedAssets() {
    engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
    engine::Assets::Create<Corvo::Common::Utility::AnimationCurves>("AnimationCurves");
    auto* references = engine::Assets::Create<GlobalReferences>("GlobalReferences");
    for (const auto& [field, name] : kSharedEvents)
        references->*field = engine::Assets::Create<GameEventData>(std::string(name));
    for (const auto& [field, name] : kTriggerPresets)
        references->*field = GameEventTrigger(engine::Assets::Create<GameEventData>(std::string(name)));
    references->gameStartPosition = engine::Assets::Create<PositionData>("GameStart", engine::Vector3(0, 0, 0), 0.0f);
}

const engine::PreloadedAsset kShippedAssets(&LoadShippedAssets);

}  // namespace
}  // namespace veyran::content
