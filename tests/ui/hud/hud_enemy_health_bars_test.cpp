/*
 * Tests the enemy health bars from aggro to the enemy's removal. An enemy that aggroes on a player
 * gets a bar in that player's HUD, made from the ordinary or the elite template; hits make it
 * visible and move its health, damage and crit parts, and the HUD's camera decides where it sits
 * and whether it may show. MakeView() builds a player, camera and bar layer that belong together,
 * and a few frames must pass after enemies are made before BarFor() finds their bars. Fades and
 * holds are checked by stepping time to either side of their limits.
 */
#include "ui/hud/hud_enemy_health_bars.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/enemies/enemy_world.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "progression/application_config_data.h"
#include "support/gameplay_states.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_enemy_health_bar.h"

namespace enemy_test {
namespace {

constexpr float kWidth = 1920;
constexpr float kHeight = 1080;
constexpr float kSliver = HUD_EnemyHealthBar::kSliver;

// Players on a floor, each with a HUD of health bars over its own camera (at the player, looking
// along +z); enemies of 100 health aggro on the nearest player within 50 m. The crit curve is the
// identity over its 2 s, the elite bar a template of its own name.
class HUDEnemyHealthBarsTest : public EnemyWorld {
protected:
    // What one player sees. The pointers refer to components on world objects, so a View can be
    // returned and copied by value.
    struct View {
        TestPlayer player;
        engine::Camera* camera = nullptr;
        HUD_EnemyHealthBars* bars = nullptr;
    };

    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        Floor();
        barTemplate = Template("Enemy bar");
        eliteTemplate = Template("Elite bar");
    }

    // Builds a bar template with the parts a bar needs. Its name is the only difference between
    // the two templates, and the elite check looks for it in the name of the bar's object.
    static engine::Prefab* Template(const std::string& name) {
        return engine::Assets::Create<engine::Prefab>(name, [](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>();
            auto* bar = root.AddComponent<HUD_EnemyHealthBar>();
            auto part = [&root](const char* partName) {
                engine::GameObject* child = engine::GameObject::Create(partName);
                child->transform().SetParent(&root.transform(), false);
                return child;
            };
            bar->SetFader(root.AddComponent<engine::CanvasGroup>());
            bar->SetBar(part("Bar")->AddComponent<engine::Slider>());
            bar->SetDamageBar(part("Damage")->AddComponent<engine::Slider>());
            bar->SetCrit(part("Crit")->AddComponent<engine::RectTransform>());
            // Value equals time up to 2 s, so a crit scale can be read as the seconds since the
            // crit.
            bar->SetCritCurve(engine::AnimationCurve::Linear(0, 0, 2, 2));
        });
    }

    View MakeView(const std::string& name, const Vector3& at) {
        View view;
        view.player = MakePlayer(name, at);
        engine::GameObject* cameraObject = engine::GameObject::Create(name + " camera");
        // The camera stays where it is put and does not follow the player, which lets a test move
        // it without changing any aggro distance.
        cameraObject->transform().SetPosition(at);
        view.camera = cameraObject->AddComponent<engine::Camera>();
        engine::GameObject* root = engine::GameObject::Create(name + " HUD");
        auto* canvas = root->AddComponent<engine::RectTransform>();
        canvas->SetAnchorMax({0, 0});
        canvas->SetSizeDelta({kWidth, kHeight});
        HUD* hud = root->AddComponent<HUD>();
        engine::GameObject* layer = engine::GameObject::Create("Health bars");
        layer->transform().SetParent(&root->transform(), false);
        view.bars = layer->AddComponent<HUD_EnemyHealthBars>();
        view.bars->SetHealthBarPrefab(barTemplate);
        view.bars->SetEliteHealthBarPrefab(eliteTemplate);
        view.bars->SetParent(canvas);
        // The HUD and its layer run for a frame before the actor and camera are assigned; until
        // then the layer has no player to serve.
        StepFrames(1);
        hud->AssignToActor(view.player.actor());
        hud->AssignToCamera(view.camera);
        return view;
    }

    static void Hit(TestEnemy& enemy, float amount, bool crit = false) {
        // The hit has no attacker, and the crit flag is set by hand, so the outcome does not
        // depend on a weapon.
        DamageInfo hit = HitFrom(nullptr, amount);
        hit.crit = crit;
        enemy.health->DamageReceived(hit);
    }
    // The bar value expected for a living enemy: 100 health gives 1, 60 gives 0.6 + 0.4 * kSliver,
    // and health near 0 approaches kSliver instead of 0. A dead enemy is outside this formula, as
    // its bar reads 0.
    static float Shown(float health) { return kSliver + (1 - kSliver) * health / 100; }

    engine::Prefab* barTemplate = nullptr;
    engine::Prefab* eliteTemplate = nullptr;
};

TEST_F(HUDEnemyHealthBarsTest, OnlyAggroedEnemiesGetABarShownOnceHit) {
    View view = MakeView("Lead", {0, 1.1f, 0});
    TestEnemy near = MakeEnemy("Near", {0, 1.1f, 10});
    TestEnemy far = MakeEnemy("Far", {0, 1.1f, 80});  // beyond the aggro distance
    // Set before any frame is stepped, because the template is chosen when aggro creates the bar.
    near.enemy->SetElite(true);
    StepFrames(3);
    ASSERT_TRUE(near.enemy->aggroed());
    ASSERT_FALSE(far.enemy->aggroed());
    ASSERT_EQ(view.bars->currentHealthBars().size(), 1u);
    HUD_EnemyHealthBar* bar = view.bars->BarFor(near.actor());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(view.bars->BarFor(far.actor()), nullptr);
    EXPECT_NE(bar->gameObject().name().find("Elite bar"), std::string::npos);

    StepSeconds(1);
    EXPECT_FALSE(bar->IsVisible());  // never hit
    EXPECT_EQ(bar->alpha(), 0);
    EXPECT_FLOAT_EQ(bar->barValue(), 1);

    Hit(near, 40);
    StepSeconds(0.1f);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_NEAR(bar->alpha(), 0.4f, 0.1f);  // 4 per second
    EXPECT_FLOAT_EQ(bar->barValue(), Shown(60));
    // 0.3 s at 4 per second would be 1.2, so the value has to be capped at exactly 1.
    StepSeconds(0.2f);
    EXPECT_EQ(bar->alpha(), 1);
    // The bar sits over the enemy: straight ahead is the canvas centre, 2 m up is above it.
    const engine::Vector2 at = bar->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition();
    EXPECT_NEAR(at.x, 0, 1);
    EXPECT_GT(at.y, 0);

    // 7.6 s after the hit, so the fade has run for about 0.1 s and alpha is near 0.8. The further
    // 0.6 s below is more than the rest of the fade needs.
    StepSeconds(7.3f);  // 7.5 s after the hit it fades out at 2 per second
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_GT(bar->alpha(), 0.5f);
    StepSeconds(0.6f);
    EXPECT_EQ(bar->alpha(), 0);
    EXPECT_EQ(view.bars->BarFor(near.actor()), bar);  // it stays with its enemy
}

TEST_F(HUDEnemyHealthBarsTest, TheDamageBarHoldsThroughABurstThenDrains) {
    View view = MakeView("Lead", {0, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 10});
    StepFrames(3);
    HUD_EnemyHealthBar* bar = view.bars->BarFor(grunt.actor());
    ASSERT_NE(bar, nullptr);

    Hit(grunt, 20);
    StepSeconds(0.3f);
    Hit(grunt, 20);  // within the hold: the burst keeps the health before its first hit
    // 0.8 s after the first hit but 0.5 s after the second. The damage bar still stands at full,
    // so the second hit must have restarted the hold without replacing the remembered health.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(bar->barValue(), Shown(60));
    EXPECT_FLOAT_EQ(bar->damageValue(), 1);
    StepSeconds(0.2f);  // 0.6 s after the second hit
    EXPECT_LT(bar->damageValue(), 1);
    StepSeconds(1);
    // The drain ends 0.01 below the health bar's value, not level with it.
    EXPECT_NEAR(bar->damageValue(), Shown(60) - 0.01f, 1e-3f);

    Hit(grunt, 10);  // a new burst starts from the health before it
    StepFrames(1);
    // Back at the health before this hit, slightly above where the drain had left it.
    EXPECT_FLOAT_EQ(bar->damageValue(), Shown(60));
    EXPECT_FLOAT_EQ(bar->barValue(), Shown(50));

    StepSeconds(1);
    // Goes through ChangeHealth() and not through a received hit, so the bar has to notice the
    // lower health itself.
    grunt.health->ChangeHealth(-5);  // damage over time starts a burst too, from the health before the tick
    StepFrames(1);
    EXPECT_FLOAT_EQ(bar->damageValue(), Shown(50));
    EXPECT_FLOAT_EQ(bar->barValue(), Shown(45));
}

TEST_F(HUDEnemyHealthBarsTest, ACriticalHitPopsTheMarkerAlongItsCurve) {
    View view = MakeView("Lead", {0, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 10});
    StepFrames(3);
    HUD_EnemyHealthBar* bar = view.bars->BarFor(grunt.actor());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->critScale(), 0);

    Hit(grunt, 5);  // an ordinary hit leaves it alone
    StepSeconds(0.5f);
    EXPECT_EQ(bar->critScale(), 0);

    Hit(grunt, 5, true);
    StepSeconds(1);
    EXPECT_NEAR(bar->critScale(), 1, 0.05f);
    StepSeconds(1.5f);
    // 2.5 s after the crit, yet the scale reads 2 and not 2.5, since the curve ends there.
    EXPECT_NEAR(bar->critScale(), 2, 0.05f);  // past 2 s the marker stays as its curve left it
}

TEST_F(HUDEnemyHealthBarsTest, AKilledEnemyShowsAnEmptyBarAndTakesItAlongWhenItGoes) {
    View view = MakeView("Lead", {0, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 10});
    TestEnemy other = MakeEnemy("Other", {2, 1.1f, 10});
    StepFrames(3);
    HUD_EnemyHealthBar* bar = view.bars->BarFor(grunt.actor());
    HUD_EnemyHealthBar* otherBar = view.bars->BarFor(other.actor());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(otherBar, nullptr);

    // Leaves 0.01 health, so the bar should read kSliver plus less than 0.0001, within the
    // tolerance used below.
    Hit(other, 99.99f);  // nearly dead keeps a sliver
    Hit(grunt, 100);
    StepFrames(1);
    ASSERT_TRUE(grunt.health->dead());
    EXPECT_EQ(bar->barValue(), 0);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_NEAR(otherBar->barValue(), kSliver, 1e-4f);

    // Taken while the bar exists, so that its removal can be seen through the reference; the plain
    // bar pointer must not be used after the enemy is destroyed.
    engine::Ref<engine::GameObject> barObject(&bar->gameObject());
    engine::Destroy(grunt.body.object);
    // Destruction is deferred, so the enemy and then its bar need frames to go.
    StepFrames(2);
    EXPECT_EQ(view.bars->currentHealthBars().size(), 1u);
    EXPECT_EQ(view.bars->BarFor(other.actor()), otherBar);
    EXPECT_FALSE(barObject);
}

TEST_F(HUDEnemyHealthBarsTest, EachPlayerSeesTheBarsOfItsOwnEnemies) {
    View lead = MakeView("Lead", {-15, 1.1f, 0});
    View second = MakeView("Second", {15, 1.1f, 0});
    // Each enemy is 10 m from its own player and about 31.6 m from the other, the root of 30 * 30
    // + 10 * 10. Both players are therefore within the 50 m aggro range, and being nearest is what
    // decides.
    TestEnemy mine = MakeEnemy("Mine", {-15, 1.1f, 10});
    TestEnemy theirs = MakeEnemy("Theirs", {15, 1.1f, 10});
    StepFrames(3);
    ASSERT_EQ(theirs.enemy->aggroTarget(), second.player.actor());
    ASSERT_EQ(lead.bars->currentHealthBars().size(), 1u);
    ASSERT_EQ(second.bars->currentHealthBars().size(), 1u);
    EXPECT_NE(lead.bars->BarFor(mine.actor()), nullptr);
    EXPECT_NE(second.bars->BarFor(theirs.actor()), nullptr);

    Hit(theirs, 10);
    StepSeconds(0.5f);
    EXPECT_EQ(lead.bars->BarFor(mine.actor())->alpha(), 0);
    EXPECT_EQ(second.bars->BarFor(theirs.actor())->alpha(), 1);
}

TEST_F(HUDEnemyHealthBarsTest, BehindTheCameraTheBarVanishesAtOnceAndFarAwayItFades) {
    View view = MakeView("Lead", {0, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 10});
    StepFrames(3);
    HUD_EnemyHealthBar* bar = view.bars->BarFor(grunt.actor());
    ASSERT_NE(bar, nullptr);
    Hit(grunt, 10);
    StepSeconds(0.5f);
    ASSERT_EQ(bar->alpha(), 1);

    // Only the camera moves, to z = 20 with the enemy at z = 10; the player stays, so the aggro
    // and the bar remain.
    view.camera->transform().SetPosition({0, 1.1f, 20});  // the enemy is now behind it
    StepFrames(1);
    EXPECT_TRUE(bar->behindCamera());
    // Zero after a single frame, where the ordinary fade of 2 per second would take half a second.
    EXPECT_EQ(bar->alpha(), 0);
    view.camera->transform().SetPosition({0, 1.1f, 0});
    // Fading in from 0 at 4 per second takes 0.25 s, and the hit is still recent enough for the
    // bar to show.
    StepSeconds(0.5f);
    EXPECT_FALSE(bar->behindCamera());
    EXPECT_EQ(bar->alpha(), 1);

    view.camera->transform().SetPosition({0, 1.1f, -25});  // 35 m off: out of range, still in front
    // A quarter of a second at 2 per second takes alpha from 1 to 0.5: distance fades the bar
    // where being behind the camera cuts it.
    StepSeconds(0.25f);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_NEAR(bar->alpha(), 0.5f, 0.05f);  // 2 per second
}

TEST_F(HUDEnemyHealthBarsTest, ALostAggroKeepsTheBarAndAStoppedGameplayHidesTheLayer) {
    View view = MakeView("Lead", {0, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 10});
    StepFrames(3);
    HUD_EnemyHealthBar* bar = view.bars->BarFor(grunt.actor());
    ASSERT_NE(bar, nullptr);
    Hit(grunt, 10);
    StepFrames(1);
    EXPECT_TRUE(view.bars->CanDisplay());

    veyran::testing::StartConversation(*view.player.conversation);  // the enemy lets go
    StepFrames(2);
    EXPECT_FALSE(grunt.enemy->aggroed());
    EXPECT_FALSE(view.bars->CanDisplay());
    EXPECT_EQ(view.bars->BarFor(grunt.actor()), bar);
    // The bar itself still counts as visible, so during the conversation it is the layer's
    // CanDisplay() that hides it.
    EXPECT_TRUE(bar->IsVisible());
}

}  // namespace
}  // namespace enemy_test
