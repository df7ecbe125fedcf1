/*
 * Covers how a HUD is bound to an actor and a camera, and how it gathers and shows its widgets.
 * The fixtures build HUDs from bare objects and place recording widgets below them; a widget notes
 * the current actor when the HUD tells it to re-cache, so the tests read the order of bindings
 * from that list. The registry of actors and their HUDs is static, so HUDs in one test compete for
 * the same entries. Widgets must be in place before the frame that starts the HUD, because the HUD
 * gathers them once.
 */
#include "ui/hud/hud.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "forms/transformation/actor_transformation.h"
#include "forms/transformation/hud_alien.h"
#include "foundation/flow/quitting.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_behaviour.h"
#include "player/camera/legacy_rig_world.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud_element.h"
#include "ui/hud/hud_global.h"

namespace {

using ::testing::ElementsAre;
using veyran::testing::PrintTo;

// Records the actor the HUD had each time it asked its widgets to re-cache.
class RecordingElement : public HUD_Element {
public:
    // currentActor() is read at the moment of the call, so the list also proves that the HUD
    // switched actors before it asked.
    void AssignActorBehaviours() override { assigned.push_back(currentActor()); }
    std::vector<Actor*> assigned;
};

class HUDTest : public veyran::testing::RuntimeTest {
protected:
    // The actor gets no camera rig here, so assigning it leaves the HUD's camera as it was.
    static Actor* MakeActor(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<Actor>();
    }
    // A started HUD with one widget under it.
    HUD* MakeHUD(const char* name) {
        engine::GameObject* root = engine::GameObject::Create(name);
        HUD* hud = root->AddComponent<HUD>();
        engine::GameObject* child = engine::GameObject::Create("Widget");
        // Parented before the frame is stepped: the HUD gathers its widgets when it starts and
        // would miss a later one.
        child->transform().SetParent(&root->transform(), false);
        child->AddComponent<RecordingElement>();
        StepFrames(1);
        return hud;
    }
    // Finds the widget MakeHUD placed even when shared widgets of the same kind exist, since the
    // HUD searches its own list first.
    static RecordingElement* Widget(HUD* hud) { return hud->GetElement<RecordingElement>(); }
    // Adds the widget without stepping a frame, so a caller can place several before the HUD
    // starts, or one after it has.
    template <class T = RecordingElement>
    static T* AddWidget(engine::GameObject* root, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&root->transform(), false);
        return child->AddComponent<T>();
    }

    Actor* jory = MakeActor("Jory");
    Actor* dax = MakeActor("Dax");
};

// Walks one HUD from jory to dax and back. The entry moves with the HUD, so the registry holds a
// single entry at dax's turn instead of keeping jory's beside it.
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
    // One re-cache for each of the three assignments, with the new actor already in place.
    EXPECT_THAT(Widget(hud)->assigned, ElementsAre(jory, dax, jory));
}

TEST_F(HUDTest, ASecondHUDForAnActorTakesItsPlaceAndAnActorOfNoneUnregisters) {
    HUD* first = MakeHUD("HUD P1");
    HUD* second = MakeHUD("HUD P2");
    first->AssignToActor(jory);
    second->AssignToActor(dax);
    // This one call drops dax's entry, because his HUD leaves him, and replaces first as jory's
    // HUD, so two entries become one.
    second->AssignToActor(jory);
    EXPECT_EQ(HUD::GetHUD(jory), second);
    EXPECT_EQ(HUD::GetHUD(dax), nullptr);
    EXPECT_EQ(HUD::playerHUDs().size(), 1u);

    // Assigning no actor takes out the last entry and adds none under null, so the registry ends
    // empty.
    second->AssignToActor(nullptr);
    EXPECT_EQ(HUD::GetHUD(jory), nullptr);
    EXPECT_TRUE(HUD::playerHUDs().empty());
    EXPECT_EQ(HUD::GetHUD(nullptr), nullptr);
}

TEST_F(HUDTest, AnActorSetBeforeTheStartIsAssignedWhenTheHUDStarts) {
    engine::GameObject* root = engine::GameObject::Create("HUD");
    HUD* hud = root->AddComponent<HUD>();
    // Before the start the actor is only remembered; registration waits for the frame below.
    hud->SetCurrentActor(dax);
    EXPECT_EQ(HUD::GetHUD(dax), nullptr);
    StepFrames(1);
    EXPECT_EQ(HUD::GetHUD(dax), hud);
}

TEST_F(HUDTest, AGoneActorOrHUDLeavesTheRegistryAtTheNextAssignment) {
    HUD* first = MakeHUD("HUD P1");
    HUD* second = MakeHUD("HUD P2");
    first->AssignToActor(jory);
    // The Ref turns false once the actor is destroyed, which confirms below that the frame has
    // really removed him.
    engine::Ref<Actor> gone(dax);
    engine::Destroy(&dax->gameObject());
    StepFrames(1);
    ASSERT_FALSE(gone);
    // Two entries now: jory with first and Nia with second.
    second->AssignToActor(MakeActor("Nia"));
    EXPECT_EQ(HUD::playerHUDs().size(), 2u);
    engine::Destroy(&first->gameObject());
    StepFrames(1);
    // second gives up Nia's entry and takes over jory's, which had been the destroyed first's,
    // leaving one.
    second->AssignToActor(jory);
    EXPECT_EQ(HUD::GetHUD(jory), second);
    EXPECT_EQ(HUD::playerHUDs().size(), 1u);
}

TEST_F(HUDTest, TheCurrentCameraIsTheGameCameraOfTheActorsRig) {
    HUD* hud = MakeHUD("HUD");
    EXPECT_EQ(hud->currentCamera(), nullptr);  // no actor yet
    const veyran::content::Hero hero = veyran::content::BuildHero();
    // Without a camera on the rig, the comparison below could pass with null on both sides.
    ASSERT_NE(hero.cameraRig->camera(), nullptr);
    hud->AssignToActor(hero.actor);
    EXPECT_EQ(hud->currentCamera(), hero.cameraRig->camera());
    hud->AssignToActor(jory);  // an actor without a rig leaves the camera as it was
    EXPECT_EQ(hud->currentCamera(), hero.cameraRig->camera());

    engine::Camera* trailer = engine::GameObject::Create("Trailer camera")->AddComponent<engine::Camera>();
    // A camera set by hand gives way once an actor with a rig is assigned.
    hud->AssignToCamera(trailer);
    EXPECT_EQ(hud->currentCamera(), trailer);
    hud->AssignToActor(hero.actor);  // and back to the rig's
    EXPECT_EQ(hud->currentCamera(), hero.cameraRig->camera());
}

TEST_F(HUDTest, AnActorWithTheOlderRigIsOverlaidOnItsCameraAndOnTheNewerRigsWhenItCarriesBoth) {
    HUD* hud = MakeHUD("HUD");
    const camera_test::LegacyRig older = camera_test::MakeLegacyRig(world(), "Older");
    hud->AssignToActor(older.actor);
    EXPECT_EQ(hud->currentCamera(), older.camera);

    // The hero carries the newer rig; an older one added after it does not take his HUD's camera.
    const veyran::content::Hero hero = veyran::content::BuildHero();
    const camera_test::LegacyRig extra = camera_test::MakeLegacyRig(world(), "Extra");
    hero.actor->AddBehaviour(extra.rig);
    // Confirms that the actor really carries the older rig as well, so the check below tests a
    // choice between two cameras.
    ASSERT_EQ(hero.actor->GetBehaviour<Actor_Camera>(), extra.rig);
    hud->AssignToActor(hero.actor);
    EXPECT_EQ(hud->currentCamera(), hero.cameraRig->camera());
    hud->AssignToActor(older.actor);  // and back
    EXPECT_EQ(hud->currentCamera(), older.camera);
}

TEST_F(HUDTest, EveryFormSwitchOfTheCurrentActorRebindsTheWidgets) {
    // Builds an actor with a transformation behaviour and returns the behaviour, from which the
    // test reaches both the actor and the event.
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
    // The event is raised directly, with null as its argument. One binding from the assignment and
    // one from each raise make three.
    nia->transformationEvent().Invoke(nullptr);
    nia->transformationEvent().Invoke(nullptr);
    EXPECT_THAT(Widget(hud)->assigned, ElementsAre(nia->actor(), nia->actor(), nia->actor()));

    hud->AssignToActor(kai->actor());
    // If the HUD still listened here, the widget would record kai once more, since it notes the
    // current actor and not the one whose event was raised.
    nia->transformationEvent().Invoke(nullptr);  // no longer this HUD's actor
    kai->transformationEvent().Invoke(nullptr);
    EXPECT_THAT(Widget(hud)->assigned,
                ElementsAre(nia->actor(), nia->actor(), nia->actor(), kai->actor(), kai->actor()));
}

TEST_F(HUDTest, TheReturnToTheMainMenuEmptiesTheRegistry) {
    MakeHUD("HUD")->AssignToActor(jory);
    // No frame is stepped after the event, so the registry has to be emptied within the call
    // itself.
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_EQ(HUD::GetHUD(jory), nullptr);
    EXPECT_TRUE(HUD::playerHUDs().empty());
}

// The shared widgets: a counter kind of its own and a second recording widget, under a global root
// created before any HUD starts, as the game scene holds it.
class CoinCounter : public RecordingElement {};

class GlobalHUDTest : public HUDTest {
protected:
    // Members are initialised in the order they are declared, so the root comes first and the
    // widgets line up as coins, then banner.
    engine::GameObject* globalRoot = engine::GameObject::Create("Global HUD");
    HUD_Global* global = globalRoot->AddComponent<HUD_Global>();
    CoinCounter* coins = AddWidget<CoinCounter>(globalRoot, "Coins");
    RecordingElement* banner = AddWidget(globalRoot, "Banner");
};

TEST_F(GlobalHUDTest, BothPlayerHUDsListTheGlobalWidgetsAfterTheirOwnAndTheFirstToStartOwnsThem) {
    veyran::testing::EventRecorder<HUD*> starts(HUD::initEvent());
    std::vector<size_t> listedAtStart;
    // Notes how many widgets a HUD lists at the very moment it announces its start.
    HUD::initEvent().AddListener(
        [&listedAtStart](HUD* const& hud) { listedAtStart.push_back(hud->hudElements().size()); });
    HUD* first = MakeHUD("HUD P1");
    HUD* second = MakeHUD("HUD P2");

    // Both HUDs list their own widget and then the two shared ones in their order under the global
    // root, three in all.
    for (HUD* hud : {first, second}) {
        ASSERT_EQ(hud->hudElements().size(), 3u);
        EXPECT_EQ(hud->hudElements()[0].Get(), Widget(hud));
        EXPECT_EQ(hud->hudElements()[1].Get(), coins);
        EXPECT_EQ(hud->hudElements()[2].Get(), banner);
        EXPECT_EQ(hud->globalHud(), global);
    }
    EXPECT_NE(Widget(first), Widget(second));
    // A shared widget has a single parent, and the second HUD's start does not take it over.
    EXPECT_EQ(coins->parentHud(), first);
    EXPECT_EQ(banner->parentHud(), first);
    EXPECT_THAT(listedAtStart, ElementsAre(0u, 0u));  // raised before the widgets are gathered
    EXPECT_EQ(starts.count(), 2u);

    // The shared widgets follow the first HUD's actor, also after the second HUD is assigned.
    first->AssignToActor(jory);
    // This makes the shared widgets re-cache a second time, yet their actor comes from first, so
    // jory is recorded twice and dax not at all.
    second->AssignToActor(dax);
    EXPECT_EQ(coins->currentActor(), jory);
    EXPECT_THAT(coins->assigned, ElementsAre(jory, jory));
}

TEST_F(GlobalHUDTest, AKindInBothListsIsFoundOnTheHUDItselfAndAMissingKindIsNone) {
    HUD* hud = MakeHUD("HUD");
    // coins and banner are of this kind too, so a search that began with the shared list would
    // return one of them.
    EXPECT_EQ(hud->GetElement<RecordingElement>(), Widget(hud));  // its own comes first
    EXPECT_EQ(hud->GetElement<CoinCounter>(), coins);             // a derived kind, only shared
    EXPECT_EQ(hud->GetElement<HUD_Alien>(), nullptr);
}

TEST_F(GlobalHUDTest, HiddenSharedWidgetsAndWidgetsAddedAfterTheStartAreNotListed) {
    // Hidden before the HUD starts, so it is left out of the gathering: the HUD lists its own
    // widget and coins, and the global HUD lists coins alone.
    banner->gameObject().SetActive(false);
    HUD* hud = MakeHUD("HUD");
    AddWidget(&hud->gameObject(), "Late");
    EXPECT_EQ(hud->hudElements().size(), 2u);
    EXPECT_EQ(global->hudElements().size(), 1u);
    banner->gameObject().SetActive(true);
    EXPECT_EQ(global->hudElements().size(), 2u);  // read afresh each time
    EXPECT_EQ(hud->hudElements().size(), 2u);     // gathered once
}

TEST_F(HUDTest, AHUDWithoutAGlobalHUDListsItsOwnWidgetsOnly) {
    HUD* hud = MakeHUD("HUD");
    EXPECT_EQ(hud->globalHud(), nullptr);
    EXPECT_EQ(hud->hudElements().size(), 1u);
}

// A HUD with its canvas and form panel, and a global HUD with its canvas.
struct ShowCase {
    // The name labels the case, the next two fields are the arguments of SetActive, and the last
    // three are what must be showing afterwards.
    std::string name;
    bool active, global;
    bool hudCanvas, formPanel, globalCanvas;
};

class HUDSetActive : public GlobalHUDTest, public ::testing::WithParamInterface<ShowCase> {
protected:
    HUD* hud = nullptr;
    engine::GameObject* healthBars = nullptr;

    void SetUp() override {
        // The canvases and the panel are wired before the frame, so the HUD starts with them in
        // place.
        global->SetCanvas(globalRoot->AddComponent<engine::Canvas>());
        engine::GameObject* root = engine::GameObject::Create("HUD");
        hud = root->AddComponent<HUD>();
        hud->SetCanvas(root->AddComponent<engine::Canvas>());
        HUD_Alien* formPanel = AddWidget<HUD_Alien>(root, "Form panel");
        // The form panel's visibility is read from its health bars, since that is the object whose
        // active flag SetActive changes.
        healthBars = engine::GameObject::Create("Health bars");
        healthBars->transform().SetParent(&formPanel->transform(), false);
        formPanel->SetHpBarParent(healthBars->AddComponent<engine::RectTransform>());
        StepFrames(1);
    }
    void ExpectShown(bool hudCanvas, bool formPanel, bool globalCanvas) {
        EXPECT_EQ(hud->canvas()->enabled(), hudCanvas);
        EXPECT_EQ(healthBars->activeSelf(), formPanel);
        EXPECT_EQ(global->canvas()->enabled(), globalCanvas);
    }
};

TEST_P(HUDSetActive, SwitchesTheCanvasTheFormPanelAndWithGlobalTheSharedCanvas) {
    const ShowCase& c = GetParam();
    hud->SetActive(c.active, c.global);
    ExpectShown(c.hudCanvas, c.formPanel, c.globalCanvas);
    // Turning everything on again shows that one call undoes whatever the case switched off.
    hud->SetActive(true, true);  // and back
    ExpectShown(true, true, true);
}

// HideOwnOnly calls SetActive(false, false): the HUD's canvas and the health bars go off while the
// shared canvas stays on. ShowOwnOnly starts from the shown state, so it checks that nothing gets
// switched off.
INSTANTIATE_TEST_SUITE_P(HUD, HUDSetActive,
                         ::testing::Values(ShowCase{"HideOwnOnly", false, false, false, false, true},
                                           ShowCase{"HideBoth", false, true, false, false, false},
                                           ShowCase{"ShowOwnOnly", true, false, true, true, true}),
                         veyran::testing::CaseName());

TEST_F(HUDSetActive, AHUDWithoutACanvasIgnoresIt) {
    // Without its own canvas the HUD skips the whole call, so the panel and even the shared canvas
    // stay on although both were asked to hide.
    hud->SetCanvas(nullptr);
    hud->SetActive(false, true);
    EXPECT_TRUE(healthBars->activeSelf());
    EXPECT_TRUE(global->canvas()->enabled());
}

TEST_F(HUDTest, TheCurrentPopupReadsAsNoneOnceItIsDestroyed) {
    EXPECT_EQ(HUD::currentPopup(), nullptr);
    engine::GameObject* popup = engine::GameObject::Create("Popup");
    HUD::SetCurrentPopup(popup);
    EXPECT_EQ(HUD::currentPopup(), popup);
    // Nobody clears the popup by hand; destroying the object is enough for it to read as none.
    engine::Destroy(popup);
    StepFrames(1);
    EXPECT_EQ(HUD::currentPopup(), nullptr);
}

}  // namespace
