#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "presentation/animation/actor_animation_fighter.h"

class Actor_LordThrum;
class Actor_Scooter;
class HUD_AlienSelectionWheel;

// The human form's driver. Besides the fighter's work it rides the scooter (kicks alternating with
// coasting stretches), holds the phone in his right hand and talks into it, dances in the puzzle
// rooms' trances, pushes and pulls their carts, and plays his device as the form wheel opens, closes
// and picks a form.
//
// Animator names it adds: "Jory/CellPhone", "Jory/CellPhoneTalk", "Jory/ScooterEnabled",
// "Jory/ScooterSpeed", "Jory/ScooterScooting", "Jory/VeyranOpen", "Jory/VeyranClose",
// "Jory/VeyranSlap", "Jory/Dancing", "Jory/DancingInt", and the cart's "Brawnox/BlockGrab",
// "Brawnox/BlockRelease" and "Brawnox/BlockPushPull", which he shares with the strong form.
class Actor_Animation_Jory : public Actor_Animation_Fighter {
public:
    static constexpr float kMinScootStretch = 1;  // seconds of kicking or coasting, at least
    static constexpr float kMaxScootStretch = 4;  // seconds, at most
    static constexpr float kPhoneTalkRate = 2;    // "Jory/CellPhoneTalk" per second, at most
    static constexpr int kDances = 3;             // "Jory/DancingInt" is one of 0..kDances-1

    // ---- Authoring --------------------------------------------------------------------------------
    // The right hand's bone and the phone's model; with both, the phone goes into the hand.
    void SetRightHand(engine::GameObject* hand) { _rHand = hand; }
    void SetPhone(engine::GameObject* phone) { _phone = phone; }

    // ---- Queries ----------------------------------------------------------------------------------
    bool coasting() const { return _coasting; }       // riding without kicking
    float scootTimer() const { return _scootTimer; }  // seconds left of the current stretch
    HUD_AlienSelectionWheel* alienHud() const;        // none until the HUD offers it

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // scooter, puzzle rooms; the phone in hand
    void UpdateBehaviour() override;                       // scooter, phone, cart, the wheel's late hook-up

protected:
    virtual void UpdateScooter();

private:
    void UpdateCellPhone();
    void UpdateThrum();
    void InitAlienWheel();

    void EnterDancingState();
    void ExitDancingState();
    void StartPushPull();
    void StopPushPull();
    void AlienSelectionOpen();
    void AlienSelectionClose();
    void AlienSelectionMade();

    engine::Ref<engine::GameObject> _rHand;  // authored
    engine::Ref<engine::GameObject> _phone;  // authored
    engine::Ref<Actor_Scooter> _scooter;     // siblings; each may be none
    bool _coasting = false;
    float _scootTimer = 0;  // seconds
    engine::Ref<Actor_LordThrum> _thrum;
    engine::Ref<HUD_AlienSelectionWheel> _alienHud;  // this player's wheel, once found
};
