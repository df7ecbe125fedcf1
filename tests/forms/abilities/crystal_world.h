#pragma once

// The shipped hero in the crystal form, on a floor, played from the keyboard as in the shipped world
// (R: the bridge, Q: the wall and the stream, WASD: the stick).

#include <algorithm>
#include <string>
#include <vector>

#include "content/forms/form_assets.h"
#include "content/heroes/hero_builder.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/input/input_device_data.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "progression/application_config_data.h"
#include "support/runtime_fixture.h"

namespace crystal_test {

// Whether the mover still holds a movement or yaw request tagged `tag`, or (with `freezes`) any
// gravity freeze.
inline bool HoldsRequests(Actor_Movement& mover, const std::string& tag, bool freezes) {
    const auto& sources = mover.movementGroup().movementSources();
    const auto& yaws = mover.yawRotationGroup().rotationSources();
    return std::any_of(sources.begin(), sources.end(),
                       [&](const MovementSource* s) { return s->tag() == tag; }) ||
           std::any_of(yaws.begin(), yaws.end(), [&](const RotationSource* r) { return r->tag() == tag; }) ||
           (freezes && mover.gravityFreezeGroup().GravityFrozen());
}

class CrystalWorld : public veyran::testing::RuntimeTest {
protected:
    CrystalWorld() {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);
        veyran::content::LoadFormAssets(*globals);
    }

    // A box on "Ground" whose top is at `top`, centred at (x, z) across the ground plane.
    static engine::GameObject* Block(const std::string& name, float x, float z, float width, float depth,
                                     float top = 0, float height = 1) {
        engine::GameObject* block = engine::GameObject::Create(name);
        block->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        block->transform().SetPosition({x, top - height / 2, z});
        block->AddComponent<engine::BoxCollider>()->SetSize({width, height, depth});
        return block;
    }

    // The hero at `feet`, facing +z, in the crystal form and standing.
    void MakeHero(const engine::Vector3& feet = {0, 0, 0}) {
        veyran::content::HeroOptions options;
        options.position = feet;
        hero = veyran::content::BuildHero(options);
        StepFrames(5);
        ToGlasshorn();
        StepSeconds(0.5f);
    }

    void ToGlasshorn() {
        hero.transformation->TransformActor(hero.transformation->TemplateFor(globals->glasshornAlien.Get()),
                                            false);
        StepFrames(1);
    }

    template <class T>
    T* Ability() const {
        return hero.actor->GetBehaviour<T>();
    }

    static void Hold(engine::KeyCode key) { engine::Input::SetKey(key, true); }
    static void Release(engine::KeyCode key) { engine::Input::SetKey(key, false); }
    // Down for two frames: the keyboard's poller may run after the hero's behaviours in a frame, so
    // the press reaches them in the second.
    void Tap(engine::KeyCode key) {
        Hold(key);
        StepFrames(2);
        Release(key);
    }

    bool Grounded() const { return hero.controller->grounded(); }
    engine::Vector3 Feet() const { return hero.position(); }

    GlobalReferences* globals = nullptr;
    veyran::content::Hero hero;
};

}  // namespace crystal_test
