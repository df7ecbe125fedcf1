#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "player/actor/actor.h"

// The persistent host of the platform popups (user changed, nobody signed in, controller lost, game
// suspended), which must show whatever scene is loaded, the title and the main menu included, where
// no player HUD exists. When it is created it puts itself under a new root "Platform_Suspension",
// makes its own actor beside itself from the authored template and moves the root into the
// persistent scene "Master", so it survives every scene change. The popups shown on it belong to
// that actor, whose input answers them.
class HUD_GlobalPlatform : public engine::Component {
public:
    static constexpr const char* kRootName = "Platform_Suspension";
    static constexpr const char* kPersistentScene = "Master";

    // ---- Queries ----------------------------------------------------------------------------------
    Actor* actor() const { return _actor.Get(); }  // none without a template that holds an actor

    // ---- Developer buttons ------------------------------------------------------------------------
    void Test_Suspend();      // the suspension feature's SuspendTest (a lost controller)
    void Test_Resume();       // the suspension feature's ResumeTest
    void Test_Userchanged();  // the user engagement's Test_ReturnToMainMenu

    // ---- Authoring (before the component wakes) ---------------------------------------------------
    void SetActorPrefab(engine::Prefab* actorPrefab) { _actorPrefab = actorPrefab; }

private:
    void Awake() override;

    engine::Ref<engine::Prefab> _actorPrefab;
    engine::Ref<Actor> _actor;
};
