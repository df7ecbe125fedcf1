#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/prefab.h"
#include "forms/transformation/alien_data.h"
#include "forms/transformation/transformation.h"
#include "foundation/events/bool_event.h"
#include "foundation/gameevents/game_event_data.h"
#include "player/actor/actor_behaviour.h"

class Actor_Conversation;
class Actor_Input;
class Actor_Player;
class Actor_Movement;
class Actor_Debug;
class Conversation;
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

// A player's current form and its switch. The form is an instance of the form's template, a child
// of the actor; the behaviours the template lists join the actor's list while the form lasts. The
// switch is reached by the quick-switch buttons, the selection wheel, the automatic switch when
// enemies take notice of a human-form player, game events and conversations that force the human
// form.
//
// Which forms may be chosen is one pair of tables for every player and the whole run: unlocked (the
// progression, saved) and enabled (a temporary restriction of missions and scripts). A form absent
// from a table reads as false.
class Actor_Transformation : public ActorBehaviour {
public:
    static constexpr float kQuickSwitchGap = 0.5f;  // seconds after any switch before a quick switch
    static constexpr float kTimeSinceTransformationCap = 10;  // seconds
    static constexpr int kWheelInputBlockFrames = 5;
    static constexpr float kParticlesHeight = 1.475f;  // metres above the actor's feet
    static constexpr float kParticlesLifetime = 10;    // seconds

    enum class FavoriteDirection : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

    // Each form once, in the order it was first entered.
    using AlienTable = std::vector<std::pair<engine::Ref<AlienData>, bool>>;

    // ---- Shared tables ----------------------------------------------------------------------------
    static const AlienTable& aliensUnlocked() { return state->_aliensUnlocked; }
    static const AlienTable& aliensEnabled() { return state->_aliensEnabled; }
    static bool IsUnlocked(const AlienData* alienData);
    static bool IsEnabled(const AlienData* alienData);

    // ---- Queries ----------------------------------------------------------------------------------
    Transformation* currentTransformation() const { return _currentTransformation.Get(); }
    AlienData* currentAlien() const;  // the current form, or none
    bool isJory() const;
    const std::vector<engine::Ref<AlienData>>& aliens() const { return _aliens; }
    AlienData* joryAlien() const { return _joryAlien.Get(); }
    AlienData* leftFavorite() const { return _leftFavorite.Get(); }
    AlienData* rightFavorite() const { return _rightFavorite.Get(); }
    AlienData* upFavorite() const { return _upFavorite.Get(); }
    AlienData* downFavorite() const { return _downFavorite.Get(); }
    AlienData* Favorite(FavoriteDirection direction) const;
    AlienData* mostRecentAlien() const { return _mostRecentAlien.Get(); }
    bool lastUseParticles() const { return _lastUseParticles; }
    float timeSinceTransformation() const { return _timeSinceTransformation; }
    bool selectionWheelOpen() const { return _selectionWheelOpen; }  // this player's wheel is open
    Corvo::Common::Utility::BoolEvent& selectionWheelEvent() { return _selectionWheelEvent; }
    TransformationEvent& transformationEvent() { return _transformationEvent; }

    // The template the hero rule picks for a form: the second hero's for a player other than the
    // lead, or for everyone while the configuration forces him; none for no form.
    engine::Prefab* TemplateFor(const AlienData* alienData) const;

    // ---- The switch ---------------------------------------------------------------------------------
    // The switch: the current form unloads and the template's form loads. A template that is missing
    // or names no form at its root, or a switch asked for while one is under way (from a listener of
    // the switch), is logged and leaves the player in his form.
    void TransformActor(const engine::Prefab* transformationPrefab, bool playParticles);
    void TransformToJory();
    // False while a state of kTransformGate holds, and for a given form that is not both enabled
    // and unlocked.
    bool CanTransform(const AlienData* alienData = nullptr) const;
    static const Gate kTransformGate;  // the states that refuse a switch

    // ---- Unlocking, enabling and the quick-switch slots ---------------------------------------------
    void UnlockAlien(AlienData* alienData);
    void LockAlien(AlienData* alienData);
    void UnlockAllAliens();
    void EnableAllAliens();
    // None empties the slot and touches no other; a form held by another slot swaps with the target.
    void AssignFavorite(AlienData* alienData, FavoriteDirection direction);
    // The unlocked form saved under `name`: its stable identifier, or (from saves that named forms by
    // their display text) the display text in the current language; none when no unlocked form has it.
    AlienData* GetAlienDataByName(std::string_view name) const;
    void SelectionWheelClosed();

    // ---- Lifecycle --------------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetAliens(AlienData* joryAlien, std::vector<engine::Ref<AlienData>> aliens);
    // Nine events, in the order enable, disable, enable all, disable all, unlock, lock, unlock all,
    // lock all, transform.
    struct Events {
        engine::Ref<Corvo::Common::GameEvents::GameEventData> enableEvent, disableEvent, enableAllEvent,
            disableAllEvent, unlockEvent, lockEvent, unlockAllEvent, lockAllEvent, transformEvent;
    };
    void SetEvents(const Events& events);
    void SetTransformParticles(engine::Prefab* particles) { _transformParticles = particles; }

private:
    using GameEventInfo = Corvo::Common::GameEvents::GameEventInfo;

    void UnloadTransformation(const Transformation* next);  // next: the form about to load, or none
    static bool Lists(const Transformation& form, const ActorBehaviour* behaviour);
    void LoadTransformation(Transformation* newTransformation);
    void CheckAutoTransform();
    void CheckQuickSwitch();
    void CheckFavoritedLockStates();
    void CheckAutoAssignFavorites();
    void UpdateDebug();
    bool IsFavorited(const AlienData* alienData) const;
    engine::Ref<AlienData>& Slot(FavoriteDirection direction);
    bool ShouldBecomeJory(const AlienData* alienData) const;  // the current form is it, and not human

    static void SetIn(AlienTable& table, AlienData* alienData, bool value);
    static bool ReadIn(const AlienTable& table, const AlienData* alienData);
    void SetAll(AlienTable& table, bool value);

    // Game events and conversation and menu signals.
    void EnableAlienReceived(const GameEventInfo& info);
    void DisableAlienReceived(const GameEventInfo& info);
    void EnableAllAliensReceived(const GameEventInfo& info);
    void DisableAllAliensReceived(const GameEventInfo& info);
    void UnlockAlienReceived(const GameEventInfo& info);
    void LockAlienReceived(const GameEventInfo& info);
    void UnlockAllAliensReceived(const GameEventInfo& info);
    void LockAllAliensReceived(const GameEventInfo& info);
    void TransformAlienReceived(const GameEventInfo& info);
    void ConversationStarted(Conversation* conversation);
    void ConversationStopped(Conversation* conversation);
    void QuitReceived();

    // Authored.
    engine::Ref<AlienData> _joryAlien;
    std::vector<engine::Ref<AlienData>> _aliens;  // the wheel's order, the human form included
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _enableEvent, _disableEvent, _enableAllEvent,
        _disableAllEvent, _unlockEvent, _lockEvent, _unlockAllEvent, _lockAllEvent, _transformEvent;
    engine::Ref<engine::Prefab> _transformParticles;

    // Siblings; any may be missing.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Conversation> _conversation;
    engine::Ref<Actor_Player> _player;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Debug> _debug;

    engine::Ref<Transformation> _currentTransformation;
    engine::Ref<AlienData> _leftFavorite, _rightFavorite, _upFavorite, _downFavorite;
    engine::Ref<AlienData> _mostRecentAlien;
    engine::Ref<AlienData> _preConversationAlien;
    bool _lastUseParticles = false;
    bool _selectionWheelOpen = false;
    bool _transforming = false;          // a switch is under way; a second one asked meanwhile is refused
    float _timeSinceTransformation = 0;  // seconds, capped
    std::string _debugLine;              // the debug display's line for _debugLineFor
    engine::Ref<Transformation> _debugLineFor;
    Corvo::Common::Utility::BoolEvent _selectionWheelEvent;
    TransformationEvent _transformationEvent;

    struct State {
        AlienTable _aliensUnlocked;
        AlienTable _aliensEnabled;
    };
    static engine::ManagerState<State> state;
};
