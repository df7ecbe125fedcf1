#pragma once

#include "combat/damage/damage_info.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor_behaviour.h"

class Actor_HealthAndDeath;
class Actor_Input;
class Actor_Player;
class Actor_SafeGroundDetection;
class Actor_Teleport;
class HUD;
class HUD_ExtraControls;
namespace Corvo::Lingva {
class LingvaData;
}

// What follows a player's death. While another player lives, a dead player is downed: the partner
// revives him at the revive interactable when close, he gets up alone when no enemy exists, or,
// after kPersonalResetDelay seconds alone and far away in two-player mode, he may reset himself
// beside the partner with the interact button. When every player is dead the death manager's reset
// fades the screen out, puts all players on the last safe position at full health and fades in.
// The last safe position follows the player on safe ground a full second after any danger.
//
// While players may hurt each other (the versus arena) a downed player stays down until revived
// by someone else's code.
class Actor_DeathReset : public ActorBehaviour {
public:
    static constexpr float kMaxTimeSinceDowned = 100;  // game seconds
    static constexpr float kMaxTimeSinceUnsafe = 10;   // game seconds
    static constexpr float kSafeAfter = 1;             // game seconds free of danger before a position counts
    static constexpr float kAllyCloseDistance = 50;    // metres, straight line
    static constexpr float kPersonalResetDelay = 3;    // game seconds downed before the prompt shows
    static constexpr float kGetUpHealth = 0.333f;      // fraction of the maximum after getting up
    static constexpr float kResetFadeWait = 0.5f;      // game seconds on either side of the reset's move
    static constexpr const char* kRetryAction = "Character.Interact";

    // ---- Queries ----------------------------------------------------------------------------------
    bool downed() const { return _downed; }  // down, waiting for a revive or a reset
    const engine::Vector3& lastSafePosition() const { return _lastSafePosition; }
    float timeSinceDowned() const { return _timeSinceDowned; }
    float timeSinceUnsafe() const { return _timeSinceUnsafe; }
    bool allyIsClose() const { return _allyIsClose; }
    Actor* ally() const { return _ally.Get(); }
    bool resetControlsPresent() const { return _resetControlsPresent; }  // the retry prompt is on the HUD
    bool resettingPlayers() const { return static_cast<bool>(_resetPlayersRoutine); }

    // ---- Commands ---------------------------------------------------------------------------------
    void SetLastSafePos(const engine::Vector3& position) { _lastSafePosition = position; }
    void GetUp();  // no longer downed, with kGetUpHealth of the maximum health

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // last safe position = the game's start
    void AssignActorReferences(Actor* newActor) override;  // siblings; death, revive and reset events
    void UpdateBehaviour() override;                       // the steps in the class comment
    // Leaves the events, and ends a running reset without leaving the screen black.
    void TerminateBehaviour() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRetryLingva(Corvo::Lingva::LingvaData* text);
    void SetReviveInteractable(engine::GameObject* interactable) { _reviveInteractable = interactable; }
    engine::GameObject* reviveInteractable() const { return _reviveInteractable.Get(); }

private:
    void OnDisable() override;  // a reset routine ends with its object: release what it holds
    void DieReceived(const DamageInfo& damageInfo);
    void ReviveReceived();
    void AllPlayersResetReceived();
    engine::Routine DieRoutine();
    engine::Routine ResetPlayersRoutine();
    void StopResetPlayers();  // stops a running reset and fades the screen back in
    void UpdateHud();
    void UpdateSafePosition(float dt);
    void UpdateAlly();
    void UpdatePersonalReset();
    void ClearResetControls();
    void Revive(float fraction);

    engine::Ref<Corvo::Lingva::LingvaData> _retryLingva;  // authored: the retry prompt's text
    engine::Ref<engine::GameObject> _reviveInteractable;  // authored: carries this player's revive
    engine::Ref<Actor_Player> _player;                    // siblings, cached; each may be none
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    engine::Ref<Actor_SafeGroundDetection> _safeGroundDetection;
    engine::Ref<Actor_Input> _input;
    engine::Vector3 _lastSafePosition{0, 0, 0};  // world space: where an all-players reset puts him
    float _timeSinceDowned = 0;                  // game seconds while downed
    bool _resetControlsPresent = false;
    engine::Ref<HUD_ExtraControls> _extraControls;  // found with the HUD
    engine::Ref<HUD> _hud;
    engine::Ref<Actor> _ally;
    bool _allyIsClose = false;
    float _timeSinceUnsafe = 0;  // game seconds alive, not downed and not hunted
    engine::RoutineHandle _resetPlayersRoutine;
    bool _resetFadedOut = false;  // the running reset has darkened the screen and not yet cleared it
    bool _downed = false;
};
