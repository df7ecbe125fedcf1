/*
 * Builds a host for platform popups that does not depend on the current scene, all within Awake:
 * the root comes first, then this object and the actor go under it, and the root changes scene
 * last. A missing template, actor or scene is logged and the remaining steps still run. The Test_
 * methods just forward to the platform features.
 */
#include "ui/hud/hud_global_platform.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scenes.h"
#include "player/actor/actor.h"
#include "progression/platform/platform.h"

using Corvo::Common::Platform::Platform;

void HUD_GlobalPlatform::Awake() {
    engine::GameObject* root = engine::GameObject::Create(kRootName);
    transform().SetParent(&root->transform(), false);

    if (const engine::Prefab* prefab = _actorPrefab.Get()) {
        engine::GameObject* actorObject =
            engine::Instantiate(*prefab, {0, 0, 0}, engine::math::Identity(), &root->transform());
        // If the template holds no Actor, _actor stays empty while the instance itself remains
        // under the root.
        _actor = actorObject->GetComponent<Actor>();
        if (Actor* actor = _actor.Get())
            actor->InitializeActor();
        else
            engine::Log::Error(
                "HUD_GlobalPlatform on \"{}\": the actor template \"{}\" holds no Actor; platform popups "
                "will belong to nobody and take no input.",
                gameObject().name(), prefab->name());
    } else {
        engine::Log::Error(
            "HUD_GlobalPlatform on \"{}\": no actor template is set; platform popups will belong to nobody "
            "and take no input.",
            gameObject().name());
    }

    // Moving the root only after the actor has been placed under it lets one call carry both this
    // object and the actor across.
    if (engine::Scene* master = engine::Scenes::GetSceneByName(kPersistentScene))
        engine::Scenes::MoveGameObjectToScene(*root, *master);
    else
        engine::Log::Error(
            "HUD_GlobalPlatform: the scene \"{}\" is not loaded, so \"{}\" stays in its own scene and goes "
            "when that scene is unloaded.",
            kPersistentScene, kRootName);
}

void HUD_GlobalPlatform::Test_Suspend() {
    // The feature can be null, and the button then does nothing.
    if (auto* suspension = Platform::suspension()) suspension->SuspendTest();
}

void HUD_GlobalPlatform::Test_Resume() {
    if (auto* suspension = Platform::suspension()) suspension->ResumeTest();
}

void HUD_GlobalPlatform::Test_Userchanged() {
    if (auto* engagement = Platform::userEngagement()) engagement->Test_ReturnToMainMenu();
}
