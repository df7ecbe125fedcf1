#pragma once

// The playable hero, built in one place for the shipped scenes, the tests' worlds and the benches:
// a capsule body on the "Actor" layer with the character controller, the actor and its mover, and
// for the lead player his region agent, input, the human form's movement control, his camera rig
// (with its own region agent and render events), the free-roam camera and his image effects; and,
// once the shipped forms are loaded, the lead player's form switch.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class CapsuleCollider;
class GameObject;
class Rigidbody;
}  // namespace engine
class Actor;
class ActorBehaviour;
class Actor_Camera2;
class Actor_ImageEffects;
class Actor_Input;
class Actor_Movement;
class Actor_Player;
class Actor_Transformation;
class Actor_PlayerCamera;
class Actor_PlayerMovementControl;
class Actor_PlayerMovementControl_Jory;
class CustomCharacterController;
class InputSystem_Character;
class InputSystem_Menu;
namespace Corvo::OpenWorld::RegionLoading {
class RegionAgent;
}

namespace veyran::content {

// The body, as authored.
inline constexpr float kHeroRadius = 0.3f;               // metres
inline constexpr float kHeroHeight = 1.8f;               // metres, feet to crown; capsule centre half way
inline constexpr float kHeroGroundedStepHeight = 0.35f;  // metres
inline constexpr float kHeroInAirStepHeight = 0.1f;      // metres
inline constexpr float kHeroGravity = -20.0f;            // m/s^2, handed to the controller by the mover
inline constexpr float kAbilityHintRadius = 4;           // metres around the scan point

struct HeroOptions {
    std::string name = "Jory";
    engine::Vector3 position{0, 0, 0};  // his feet, world space
    bool mover = true;   // false: body, capsule and controller only; the controller applies gravity itself
    bool player = true;  // the lead player's: Actor_Player, keyboard-and-mouse or pad input, movement control
    bool camera = true;  // the camera rig and the free-roam camera
    // With the player: his form switch, given the global references' forms (none while they are not
    // loaded, as in most tests' worlds).
    bool forms = true;
    // The caller's own behaviours, built on the hero's object (or children of it) right after the
    // mover and listed after the movement control, before the cameras. Called only with the mover.
    std::function<void(engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours)> extra;
};

// The parts of one hero; a part that was not asked for is null.
struct Hero {
    engine::GameObject* object = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    CustomCharacterController* controller = nullptr;
    Actor* actor = nullptr;
    Actor_Movement* mover = nullptr;
    Actor_Player* player = nullptr;
    InputSystem_Character* character = nullptr;
    Actor_Input* input = nullptr;
    Actor_PlayerMovementControl_Jory* movementControl = nullptr;  // without forms: each form brings its own
    Actor_Transformation* transformation = nullptr;
    Actor_Camera2* cameraRig = nullptr;
    Actor_PlayerCamera* freeRoamCamera = nullptr;
    Actor_ImageEffects* imageEffects = nullptr;  // with the player and the cameras
    // The player's: the world streams in around him. The camera rig holds a second one of its own.
    Corvo::OpenWorld::RegionLoading::RegionAgent* regionAgent = nullptr;

    engine::Vector3 position() const;  // of his feet, world space
};

// Builds the hero in one creation batch, so everything on him wakes together, as a template's
// instance would. His behaviours, in call order: player, input, mover, movement control (without
// forms) or form switch, the caller's, free-roam camera (it writes its pose before the rig blends in
// the same fixed step), rig; then the current form's, its movement control first.
Hero BuildHero(const HeroOptions& options = {});

// The pieces BuildHero is made of, for a world that builds a different actor around the same body.
struct HeroBody {
    engine::Rigidbody* body = nullptr;  // no gravity of its own, no turning: the controller moves it
    engine::CapsuleCollider* capsule = nullptr;
    CustomCharacterController* controller = nullptr;
};
HeroBody AddHeroBody(engine::GameObject& hero);
Actor_Movement* AddHeroMover(engine::GameObject& hero, CustomCharacterController& controller);

// Both action sets behind Actor_Input; with `polled`, polled on the desktop targets from the keyboard
// and mouse or, while the lead player's pad is in, from that pad (the sets follow the device as it is
// plugged in and out), else written by whoever drives the sets (a test).
struct HeroInput {
    InputSystem_Character* character = nullptr;
    InputSystem_Menu* menu = nullptr;
    Actor_Input* input = nullptr;
};
HeroInput AddHeroInput(engine::GameObject& hero, bool polled);

// A player's walking, running and jumping, as every form has them: the hero's own movement control
// when he has no forms, else each form's template carries its own.
void ConfigureMovementControl(Actor_PlayerMovementControl& control);

// The free-roam camera on its orbit chain: a pivot 1.6 m above the feet, a pitch rotator on it and
// the camera's holder at the pitch rotator.
struct HeroFreeRoamCamera {
    Actor_PlayerCamera* camera = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::GameObject* pitch = nullptr;
    engine::GameObject* holder = nullptr;
};
HeroFreeRoamCamera AddHeroFreeRoamCamera(engine::GameObject& hero);

}  // namespace veyran::content
