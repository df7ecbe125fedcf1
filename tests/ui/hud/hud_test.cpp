#include "ui/hud/hud.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/flow/quitting.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera2.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud_element.h"

namespace {

using ::testing::ElementsAre;

// Records the actor the HUD had each time it asked its widgets to re-cache.
class RecordingElement : public HUD_Element {
public:
    void AssignActorBehaviours() override { assigned.push_back(currentActor()); }
    std::vector<Actor*> assigned;
};

class HUDTest : public veyran::testing::RuntimeTest {
protected:
    static Actor* MakeActor(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<Actor>();
    }
    // A started HUD with one widget under it.
    HUD* MakeHUD(const char* name) {
        engine::GameObject* root = engine::GameObject::Create(name);
        HUD* hud = root->AddComponent<HUD>();
        engine::GameObject* child = engine::GameObject::Create("Widget");
        child->transform().SetParent(&root->transform(), false);
        child->AddComponent<RecordingElement>();
        StepFrames(1);
        return hud;
    }
    static RecordingElement* Widget(HUD* hud) { return hud->GetElement<RecordingElement>(); }

    Actor* jory = MakeActor("Jory");
    Actor* dax = MakeActor("Dax");
};

TEST_F(HUDTest, AHUDReassignedToAnotherActorIsNoLongerFoundForTheFirst) {
    HUD* hud = MakeHUD("HUD");
    hud->AssignToActor(jory);
    ASSERT_EQ(HUD::GetHUD(jory), hud);

    hud->AssignToActor(dax);
    EXPECT_EQ(HUD::GetHUD(jory), nullptr);
    EXPECT_EQ(HUD::GetHUD(dax), hud);
    EXPECT_EQ(HUD::playerHUDs().size(), 1u);

    hud->AssignToActor(jory);  // and back
    EXPECT_EQ(HUD::GetHUD(jory), hud);
    EXPECT_EQ(HUD::GetHUD(dax), nullptr);
    EXPECT_THAT(Widget(hud)->assigned, ElementsAre(jory, dax, jory));
}

TEST_F(HUDTest, ASecondHUDForAnActorTakesItsPlaceAndAnActorOfNoneUnregisters) {
    HUD* first = MakeHUD("HUD P1");
    HUD* second = MakeHUD("HUD P2");
    first->AssignToActor(jory);
    second->AssignToActor(dax);
    second->AssignToActor(jory);
    EXPECT_EQ(HUD::GetHUD(jory), second);
    EXPECT_EQ(HUD::GetHUD(dax), nullptr);
    EXPECT_EQ(HUD::playerHUDs().size(), 1u);

    second->AssignToActor(nullptr);
    EXPECT_EQ(HUD::GetHUD(jory), nullptr);
    EXPECT_TRUE(HUD::playerHUDs().empty());
    EXPECT_EQ(HUD::GetHUD(nullptr), nullptr);
}

TEST_F(HUDTest, AnActorSetBeforeTheStartIsAssignedWhenTheHUDStarts) {
    engine::GameObject* root = engine::GameObject::Create("HUD");
    HUD* hud = root->AddComponent<HUD>();
    hud->SetCurrentActor(dax);
    EXPECT_EQ(HUD::GetHUD(dax), nullptr);
    StepFrames(1);
    EXPECT_EQ(HUD::GetHUD(dax), hud);
}

TEST_F(HUDTest, AGoneActorOrHUDLeavesTheRegistryAtTheNextAssignment) {
    HUD* first = MakeHUD("HUD P1");
    HUD* second = MakeHUD("HUD P2");
    first->AssignToActor(jory);
    engine::Ref<Actor> gone(dax);
    engine::Destroy(&dax->gameObject());
    StepFrames(1);
    ASSERT_FALSE(gone);
    second->AssignToActor(MakeActor("Nia"));
    EXPECT_EQ(HUD::playerHUDs().size(), 2u);
    engine::Destroy(&first->gameObject());
    StepFrames(1);
    second->AssignToActor(jory);
    EXPECT_EQ(HUD::GetHUD(jory), second);
    EXPECT_EQ(HUD::playerHUDs().size(), 1u);
}

TEST_F(HUDTest, TheCurrentCameraIsTheGameCameraOfTheActorsRig) {
    HUD* hud = MakeHUD("HUD");
    EXPECT_EQ(hud->currentCamera(), nullptr);  // no actor yet
    const veyran::content::Hero hero = veyran::content::BuildHero();
    ASSERT_NE(hero.cameraRig->camera(), nullptr);
    hud->AssignToActor(hero.actor);
    EXPECT_EQ(hud->currentCamera(), hero.cameraRig->camera());
    hud->AssignToActor(jory);  // an actor without a rig
    EXPECT_EQ(hud->currentCamera(), nullptr);
}

TEST_F(HUDTest, EveryFormSwitchOfTheCurrentActorRebindsTheWidgets) {
    const auto withForms = [](const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        Actor_Transformation* forms = nullptr;
        {
            engine::CreationBatch batch(engine::Runtime::Current().world());
            Actor* actor = object->AddComponent<Actor>();
            forms = object->AddComponent<Actor_Transformation>();
            actor->SetActorBehaviours({forms});
        }
        return forms;
    };
    Actor_Transformation* nia = withForms("Nia");
    Actor_Transformation* kai = withForms("Kai");
    HUD* hud = MakeHUD("HUD");
    hud->AssignToActor(nia->actor());
    nia->transformationEvent().Invoke(nullptr);
    nia->transformationEvent().Invoke(nullptr);
    EXPECT_THAT(Widget(hud)->assigned, ElementsAre(nia->actor(), nia->actor(), nia->actor()));

    hud->AssignToActor(kai->actor());
    nia->transformationEvent().Invoke(nullptr);  // no longer this HUD's actor
    kai->transformationEvent().Invoke(nullptr);
    EXPECT_THAT(Widget(hud)->assigned,
                ElementsAre(nia->actor(), nia->actor(), nia->actor(), kai->actor(), kai->actor()));
}

TEST_F(HUDTest, TheReturnToTheMainMenuEmptiesTheRegistry) {
    MakeHUD("HUD")->AssignToActor(jory);
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_EQ(HUD::GetHUD(jory), nullptr);
    EXPECT_TRUE(HUD::playerHUDs().empty());
}

}  // namespace
