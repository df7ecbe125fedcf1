/*
 * Copies keyboard and mouse state into the character set, one update per button on each call.
 * Mouse movement feeds both the camera and the selection wheel; the wheel value is eased across
 * frames, so it depends on earlier calls until RestartInput clears it.
 */
#include "player/input/input_controller_keyboard_character.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/runtime/time.h"

void InputController_Keyboard_Character::UpdateInput() {
    InputSystem_Character* set = _inputSystem_Character.Get();
    if (!set) return;
    using engine::Input;
    using engine::KeyCode;

    set->moveAxis.SetAxisRaw({Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")});
    const engine::Vector2 mouse{Input::GetAxisRaw("Mouse X"), Input::GetAxisRaw("Mouse Y")};
    set->mouseCameraAxis = mouse * kMouseCameraScale;
    set->jump.UpdateButton(Input::GetKey(KeyCode::Space));
    set->interact.UpdateButton(Input::GetKey(KeyCode::E));
    set->dodge.UpdateButton(Input::GetKey(KeyCode::LeftControl));
    set->attackLight.UpdateButton(Input::GetMouseButton(0));
    set->attackHeavy.UpdateButton(Input::GetMouseButton(1));
    set->recenterCamera.UpdateButton(Input::GetMouseButton(2));
    set->pause.UpdateButton(Input::GetKey(KeyCode::Escape));
    set->walk.UpdateButton(Input::GetKey(KeyCode::LeftShift));
    // Keys 1 to 4 run down, left, up, right, which is clockwise around the four favourites.
    set->favoriteLeft.UpdateButton(Input::GetKey(KeyCode::Alpha2));
    set->favoriteRight.UpdateButton(Input::GetKey(KeyCode::Alpha4));
    set->favoriteUp.UpdateButton(Input::GetKey(KeyCode::Alpha3));
    set->favoriteDown.UpdateButton(Input::GetKey(KeyCode::Alpha1));
    set->alienAbility1.UpdateButton(Input::GetKey(KeyCode::R));
    set->alienAbility2.UpdateButton(Input::GetKey(KeyCode::Q));
    set->openAlienSelectionWheel.UpdateButton(Input::GetKey(KeyCode::Tab));

    // Movement (0.3, 0) gives the target (1.5, 0), while (0.2, 0) is under the threshold and aims
    // at the centre.
    const engine::Vector2 target =
        glm::length(mouse) > kWheelMouseThreshold ? mouse * kWheelMouseScale : engine::Vector2(0, 0);
    // At 60 frames per second the step is 5/60, about 0.083 of the remaining distance. From 0.2
    // seconds a frame the clamp holds it at 1, so a long frame lands on the target instead of
    // overshooting.
    const float fraction = std::clamp(kWheelEaseRate * engine::Time::deltaTime(), 0.0f, 1.0f);
    wheelAxisRaw_ += (target - wheelAxisRaw_) * fraction;
    set->alienSelectionWheelAxis.SetAxisRaw(wheelAxisRaw_);

    // Space and the left mouse button also drive jump and attackLight above, so readers must tell
    // by context which action is meant.
    set->selectAlienOnWheel.UpdateButton(Input::GetKey(KeyCode::Space) || Input::GetMouseButton(0));
    set->debugFly.UpdateButton(Input::GetKey(KeyCode::BackQuote));
}
