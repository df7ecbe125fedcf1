/*
 * Places objects around a hero who starts in the human form and checks which alien form the scan
 * suggests, then how the HUD icon follows that suggestion. The fixture builds the floor, the hero
 * and his HUD, and keeps the detection ability in hint. Tests add objects through Thing or Rail,
 * step the world and then read the displayed form, so a change needs a frame before it shows. A
 * table of cases covers the order and reach of the scan; separate tests cover the icon's sprite,
 * scale and visibility.
 */
#include "forms/transformation/actor_alien_ability_detection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/damage/flammable_enemy.h"
#include "content/heroes/player_hud.h"
#include "engine/core/bezier_path.h"
#include "engine/scene/path_component.h"
#include "engine/ui/image.h"
#include "forms/abilities/crystal_world.h"
#include "forms/ability_objects/flammable.h"
#include "forms/ability_objects/heavy_pick_up.h"
#include "forms/ability_objects/overloadable.h"
#include "forms/ability_objects/smashable.h"
#include "forms/ability_objects/speed_boost.h"
#include "forms/transformation/ability_detection_zone.h"
#include "forms/transformation/alien_data.h"
#include "forms/transformation/hud_alien_ability_detection.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/traversal/free_run_element.h"
#include "player/traversal/grapple_zone.h"
#include "player/traversal/grind_rail.h"
#include "story/conversations/actor_conversation.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

using veyran::testing::PrintTo;

// The shipped hero in the human form, with his scan of kAbilityHintRadius (4 m), and a HUD.
class AbilityHintTest : public crystal_test::CrystalWorld {
protected:
    // The HUD is built from the hero's actor, so the hero has to exist first. The forms are all
    // unlocked and enabled so that a missing suggestion comes from the scan and not from a form
    // that is unavailable.
    AbilityHintTest() {
        Block("Floor", 0, 0, 80, 80, 0, 1);
        veyran::content::HeroOptions options;
        options.extra = [](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            // Needed by the test that stops gameplay with a conversation; it has to be in this
            // list for the actor's GetBehaviour to find it later.
            behaviours.push_back(object.AddComponent<Actor_Conversation>());
        };
        hero = veyran::content::BuildHero(options);
        hud = veyran::content::BuildPlayerHud(*hero.actor);
        hero.transformation->UnlockAllAliens();
        hero.transformation->EnableAllAliens();
        StepFrames(5);
        hint = Ability<Actor_AlienAbilityDetection>();
    }

    // An object at (x, z) with a 1 m box on `layer` (a trigger when asked) and a T on it.
    template <class T>
    T* Thing(const std::string& name, const char* layer, float x, float z, bool trigger = false) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        // With a 1 m box, a centre at height 0.5 puts the bottom at 0, and an object at z = 2
        // reaches from 1.5 to 2.5.
        object->transform().SetPosition({x, 0.5f, z});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({1, 1, 1});
        box->SetIsTrigger(trigger);
        return object->AddComponent<T>();
    }

    GrindRail* Rail(float z) {
        engine::GameObject* object = engine::GameObject::Create("Rail");
        std::vector<engine::Vector3> points;
        // Gives 21 vertices 1 m apart, from x = -10 to x = 10. At i = 10 x is 0, so the vertex
        // nearest the origin lies exactly z metres from it.
        for (int i = 0; i <= 20; ++i) points.push_back({-10.0f + i, 0, z});  // at his feet' height
        object->AddComponent<engine::PathComponent>()->SetPath(engine::BezierPath::FromVertices(points));
        return object->AddComponent<GrindRail>();
    }

    AlienData* Suggested() {
        StepFrames(1);
        return hint->displayedAlien();
    }

    // Finds the widget by its object name, which must match the one the built HUD uses.
    HUD_AlienAbilityDetection* Widget() const {
        return hud.root->transform()
            .Find("Ability hint")
            ->gameObject()
            .GetComponent<HUD_AlienAbilityDetection>();
    }
    // The image is two levels down: the widget's first child is the part switched off when the
    // hint is hidden, and the first child of that carries the sprite and the pulsing scale.
    engine::Image* Icon() const {
        return Widget()->transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<engine::Image>();
    }

    veyran::content::PlayerHud hud;
    Actor_AlienAbilityDetection* hint = nullptr;
};

// ScanCase takes the fixture by reference and the fixture takes ScanCase as its parameter type, so
// one of them must be declared ahead.
class AbilityHintScanTest;
struct ScanCase {
    const char* name;
    // Gets the running fixture, so the objects are made in that test's own world and not while the
    // table is built.
    std::function<void(AbilityHintScanTest&)> place;
    // A pointer to member, because the table is built before a test has its globals; the test body
    // applies it to the live object.
    engine::Ref<AlienData> GlobalReferences::*expected;  // none: nothing suggested
};

// The lambdas of the table are outside the class and cannot reach protected members, so the
// helpers they need are made public here.
class AbilityHintScanTest : public AbilityHintTest, public ::testing::WithParamInterface<ScanCase> {
public:
    using AbilityHintTest::globals;
    template <class T>
    T* Place(const std::string& name, const char* layer, float x, float z, bool trigger = false) {
        return Thing<T>(name, layer, x, z, trigger);
    }
    GrindRail* PlaceRail(float z) { return Rail(z); }
};

TEST_P(AbilityHintScanTest, TheScanSuggestsTheFormOfTheFirstStepThatFindsSomething) {
    ASSERT_NE(hint, nullptr);
    GetParam().place(*this);
    StepFrames(2);  // the objects start, the rail cuts its chunks
    // The member pointer is tested before it is applied, as a case without a form leaves it null
    // and then expects no suggestion.
    AlienData* expected = GetParam().expected ? (globals->*GetParam().expected).Get() : nullptr;
    EXPECT_EQ(Suggested(), expected) << (expected ? expected->alienID() : "none");
}

// Several steps lead to the same form, so each case apart from the two on priority places one kind
// of object or none. OutOfReach puts a box at z = 6, whose near face at 5.5 is beyond the 4 m
// radius. The two rail cases bracket the reach to a vertex on the ground between 3.7 and 3.8 m, a
// little less than the radius.
INSTANTIATE_TEST_SUITE_P(
    Steps, AbilityHintScanTest,
    ::testing::Values(
        ScanCase{"Nothing", [](AbilityHintScanTest&) {}, nullptr},
        ScanCase{"ZoneWinsOverEverything",
                 [](AbilityHintScanTest& t) {
                     // No other case expects glasshorn, so this answer can only come from the form
                     // set on the zone.
                     t.Place<AbilityDetectionZone>("Zone", "AlienAbilityDetection", 0, 3, true)
                         ->SetAlien(t.globals->glasshornAlien.Get());
                     // Without the zone this same pair gives voltgrit, as the next case shows.
                     t.Place<Overloadable>("Box", "Overloadable", 1, 2);
                     t.Place<Smashable>("Rock", "Smashable", -1, 2);
                 },
                 &GlobalReferences::glasshornAlien},
        ScanCase{"OverloadableBeforeSmashable",
                 [](AbilityHintScanTest& t) {
                     // The rock is made first and both objects are equally far from x = 0, so
                     // neither creation order nor distance explains why the overloadable wins.
                     t.Place<Smashable>("Rock", "Smashable", -1, 2);
                     t.Place<Overloadable>("Box", "Overloadable", 1, 2);
                 },
                 &GlobalReferences::voltgritAlien},
        ScanCase{"FreeRunElement",
                 [](AbilityHintScanTest& t) { t.Place<FreeRunElement>("Pole", "FreeRunning", 0, 2); },
                 &GlobalReferences::groltAlien},
        ScanCase{"Smashable", [](AbilityHintScanTest& t) { t.Place<Smashable>("Rock", "Smashable", 0, 2); },
                 &GlobalReferences::brawnoxAlien},
        ScanCase{"GrappleZone",
                 [](AbilityHintScanTest& t) { t.Place<GrappleZone>("Zone", "Trigger", 0, 2, true); },
                 &GlobalReferences::voltgritAlien},
        ScanCase{"Flammable", [](AbilityHintScanTest& t) { t.Place<Flammable>("Crate", "Ground", 0, 2); },
                 &GlobalReferences::cinderjawAlien},
        ScanCase{"BurningFlammable",
                 [](AbilityHintScanTest& t) { t.Place<Flammable>("Crate", "Ground", 0, 2)->SetOnFire(); },
                 nullptr},
        ScanCase{"BurningEnemyNever",
                 [](AbilityHintScanTest& t) { t.Place<Flammable_Enemy>("Grunt", "Ground", 0, 2); }, nullptr},
        ScanCase{"SpeedRamp", [](AbilityHintScanTest& t) { t.Place<SpeedBoost>("Ramp", "Ground", 0, 2); },
                 &GlobalReferences::zipwingAlien},
        ScanCase{"HeavyPickUp", [](AbilityHintScanTest& t) { t.Place<HeavyPickUp>("Rock", "Ground", 0, 2); },
                 &GlobalReferences::brawnoxAlien},
        ScanCase{"OutOfReach", [](AbilityHintScanTest& t) { t.Place<Smashable>("Rock", "Smashable", 0, 6); },
                 nullptr},
        ScanCase{"RailVertexAt3_7", [](AbilityHintScanTest& t) { t.PlaceRail(3.7f); },
                 &GlobalReferences::zipwingAlien},
        ScanCase{"RailVertexAt3_8", [](AbilityHintScanTest& t) { t.PlaceRail(3.8f); }, nullptr}),
    veyran::testing::CaseName());

TEST_F(AbilityHintTest, BeingInTheSuggestedFormShowsNothing) {
    Thing<Smashable>("Rock", "Smashable", 0, 2);
    EXPECT_EQ(Suggested(), globals->brawnoxAlien.Get());
    // The rock stays in reach; the suggestion ends because the hero now has the form it calls for.
    hero.transformation->TransformActor(hero.transformation->TemplateFor(globals->brawnoxAlien.Get()), false);
    EXPECT_EQ(Suggested(), nullptr);
}

// ---- the icon -------------------------------------------------------------------------------------

TEST_F(AbilityHintTest, TheIconShowsTheFormPulsesOverThePlayerAndShrinksAwayWhenItGoes) {
    AlienData* brawnox = globals->brawnoxAlien.Get();
    // The two icons are separate sprites, so showing the second hero's to the lead player would
    // fail the check below.
    brawnox->icon = engine::Assets::Create<engine::Sprite>("Brawnox icon");
    brawnox->iconDax = engine::Assets::Create<engine::Sprite>("Brawnox icon Dax");
    Smashable* rock = Thing<Smashable>("Rock", "Smashable", 0, 2);
    StepSeconds(0.5f);
    EXPECT_EQ(Icon()->sprite().Get(), brawnox->icon.Get());  // the lead player's icon
    // The pulse can be at any point of its cycle by now, so the scale is compared with the whole
    // range and not with one value.
    const float scale = Icon()->transform().localScale().x;
    EXPECT_GE(scale, HUD_AlienAbilityDetection::kPulseLow - 0.01f);
    EXPECT_LE(scale, HUD_AlienAbilityDetection::kPulseHigh + 0.01f);
    EXPECT_NEAR(hint->worldIconPosition().y, Feet().y + 2.5f, 1e-3f);

    // Locked: the mystery sprite.
    hero.transformation->LockAlien(brawnox);
    StepFrames(1);
    EXPECT_EQ(Icon()->sprite()->name(), "Sprite/AlienMystery");
    // Unlocked again before the rock goes, so the shrinking that follows is due to the lost object
    // alone.
    hero.transformation->UnlockAlien(brawnox);

    // Nothing left to suggest: the icon shrinks to nothing.
    engine::Destroy(&rock->gameObject());
    StepSeconds(0.5f);
    EXPECT_LT(Icon()->transform().localScale().x, 0.01f);
}

TEST_F(AbilityHintTest, ADisabledSuggestionShrinksTheIconButStaysSuggested) {
    Thing<Smashable>("Rock", "Smashable", 0, 2);
    StepSeconds(0.5f);
    // The icon must be large first; otherwise the small scale at the end would also pass if it had
    // never grown.
    ASSERT_GT(Icon()->transform().localScale().x, 0.8f);
    Corvo::Common::GameEvents::GameEventInfo info;
    info.PutObject("Alien", globals->brawnoxAlien.Get());
    Corvo::Common::GameEvents::GameEventManager::Invoke(
        engine::Assets::Find<Corvo::Common::GameEvents::GameEventData>("DisableAlien"), info);
    StepSeconds(0.5f);
    // The scan goes on reporting the form; what the disabled state changes is the size the widget
    // gives the icon.
    EXPECT_EQ(hint->displayedAlien(), globals->brawnoxAlien.Get());
    EXPECT_LT(Icon()->transform().localScale().x, 0.01f);
}

TEST_F(AbilityHintTest, TheIconHidesWhileAConversationStopsGameplay) {
    Thing<Smashable>("Rock", "Smashable", 0, 2);
    StepFrames(2);
    EXPECT_TRUE(Widget()->CanDisplay());
    veyran::testing::StartConversation(*hero.actor->GetBehaviour<Actor_Conversation>());
    StepFrames(1);
    EXPECT_FALSE(Widget()->CanDisplay());
    // The icon hangs below this child and disappears with it.
    EXPECT_FALSE(Widget()->transform().GetChild(0)->gameObject().activeSelf());
    veyran::testing::StopConversation(*hero.actor->GetBehaviour<Actor_Conversation>());
    StepFrames(1);
    EXPECT_TRUE(Widget()->CanDisplay());
}

}  // namespace
