/*
 * Checks the full-screen flash shown when the HUD's actor is hurt. The damage event of the actor's
 * health sets the flash to full alpha, and frames then fade it out over a quarter of a second,
 * after which the image is disabled. The HUD binds the flash to its current actor, so giving the
 * HUD to another actor has to move the listener too.
 */
#include "ui/hud/hud_screen_pain.h"

#include <gtest/gtest.h>

#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_info.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "player/actor/actor.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"

namespace {

// A HUD over an actor with health, the flash on its own full-screen image.
class HUDScreenPainTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        jory = MakeActor("Jory", &joryHealth);
        engine::GameObject* root = engine::GameObject::Create("HUD");
        root->AddComponent<engine::RectTransform>();
        hud = root->AddComponent<HUD>();
        engine::GameObject* widget = engine::GameObject::Create("Screen Pain");
        widget->transform().SetParent(&root->transform(), false);
        pain = widget->AddComponent<HUD_ScreenPain>();
        image = widget->AddComponent<engine::Image>();
        pain->SetImage(image);
        pain->SetColor({0.8f, 0, 0, 1});
        // The actor is given to the HUD before the first frame, so the flash is listening to
        // Jory's health when a test body begins.
        hud->SetCurrentActor(jory);
        StepFrames(1);
    }
    // Makes the actor, its health and its behaviour list inside one creation batch. The health
    // comes back through the out parameter because tests raise its damage event directly.
    Actor* MakeActor(const char* name, Actor_HealthAndDeath** health) {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create(name);
        auto* actor = object->AddComponent<Actor>();
        *health = object->AddComponent<Actor_HealthAndDeath>();
        actor->SetActorBehaviours({*health});
        return actor;
    }

    Actor* jory = nullptr;
    Actor_HealthAndDeath* joryHealth = nullptr;
    HUD* hud = nullptr;
    HUD_ScreenPain* pain = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(HUDScreenPainTest, EachHitFlashesFullAndTheFlashIsGoneAQuarterSecondAfterTheLast) {
    EXPECT_FALSE(image->enabled());
    joryHealth->damageEvent().Invoke(DamageInfo{});
    StepFrames(1);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color(), engine::Color(0.8f, 0, 0, 1));
    StepSeconds(0.08f);
    joryHealth->damageEvent().Invoke(DamageInfo{});  // 0.1 s after the first
    StepFrames(1);
    EXPECT_FLOAT_EQ(image->color().a, 1);
    // About 0.2 s after the second hit but 0.3 s after the first. A flash timed from the first hit
    // would be over by now, so the image still being enabled shows that the second restarted it.
    // The next 0.06 s takes it past 0.25 s.
    StepSeconds(0.2f);
    EXPECT_TRUE(image->enabled());
    EXPECT_LT(image->color().a, 0.3f);
    StepSeconds(0.06f);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(pain->alpha(), 0);
}

TEST_F(HUDScreenPainTest, ARebindListensOnceAndAHUDGivenToAnotherActorNoLongerFlashesForTheFirst) {
    hud->AssignHUDActorBehaviours();  // a second bind adds no second listener
    joryHealth->damageEvent().Invoke(DamageInfo{});
    // Lets the flash run out, so that an alpha of 0 after the rebind means no flash was started.
    StepSeconds(0.3f);
    EXPECT_EQ(pain->alpha(), 0);

    Actor_HealthAndDeath* daxHealth = nullptr;
    Actor* dax = MakeActor("Dax", &daxHealth);
    hud->AssignToActor(dax);
    joryHealth->damageEvent().Invoke(DamageInfo{});
    EXPECT_EQ(pain->alpha(), 0);
    // No frame is stepped between the hit and the check: the listener sets the alpha during Invoke
    // itself.
    daxHealth->damageEvent().Invoke(DamageInfo{});
    EXPECT_EQ(pain->alpha(), 1);
}

}  // namespace
