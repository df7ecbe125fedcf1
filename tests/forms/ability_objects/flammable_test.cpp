/*
 * Checks how a burnable object goes between normal, on fire and burnt, and what follows a change:
 * events, particles, colliders, the dissolve value and removal. Tests make crates through
 * MakeCrate, light them directly or by a global game event, and step game time to just short of a
 * limit and then just past it. A burn lasts one second unless a test says otherwise, so step
 * lengths read as parts of a burn. The last tests wire two adapters that turn a fire's start and
 * end into game events; they need their flammable before their first frame.
 */
#include "forms/ability_objects/flammable.h"

#include "forms/ability_objects/burn_trigger_game_event.h"
#include "forms/ability_objects/burn_trigger_multi_game_event.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "support/event_recorder.h"
#include "support/game_event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using veyran::testing::EventRecorder;
using veyran::testing::GameEventRecorder;
using veyran::testing::PrintTo;

// A crate on "Ground" with a collider on itself and on a child, fire and smoke particles (the smoke
// on a child, as authored) and one renderer whose material has the dissolve property.
struct Crate {
    engine::GameObject* object = nullptr;
    Flammable* flammable = nullptr;
    engine::ParticleSystem* fire = nullptr;
    engine::ParticleSystem* smoke = nullptr;
    engine::BoxCollider* collider = nullptr;
    engine::BoxCollider* childCollider = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::Renderer* plainRenderer = nullptr;  // its material has no "_Dissolve"
};

class FlammableTest : public veyran::testing::RuntimeTest {
protected:
    static constexpr float kBurnTime = 1;  // seconds

    FlammableTest() {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->lightFlammableEvent = engine::Assets::Create<GameEventData>("LightFlammable");
        globals->putOutFlammableEvent = engine::Assets::Create<GameEventData>("PutOutFlammable");
        dissolving = engine::Assets::Create<engine::Material>("Burnable");
        // Setting a value gives this material the property; the plain one is left without it to
        // show that such a renderer is passed over.
        dissolving->SetFloat(Flammable::kDissolveProperty, 0);
        plain = engine::Assets::Create<engine::Material>("Plain");
    }

    // `author` runs after the common wiring and before the first frame, so it can override the
    // burn time and set what takes effect at the start, such as lighting on start. The crate has
    // already started when this returns.
    Crate MakeCrate(const std::string& name, const std::function<void(Flammable&)>& author = {}) {
        Crate c;
        c.object = engine::GameObject::Create(name);
        c.object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        c.collider = c.object->AddComponent<engine::BoxCollider>();
        // The child carries a second collider and the material without the dissolve property, so
        // tests can see that colliders below the root are switched off as well.
        engine::GameObject* part = engine::GameObject::Create(name + " Lid");
        part->transform().SetParent(&c.object->transform(), false);
        c.childCollider = part->AddComponent<engine::BoxCollider>();
        c.fire = c.object->AddComponent<engine::ParticleSystem>();
        engine::GameObject* smoke = engine::GameObject::Create(name + " Smoke");
        smoke->transform().SetParent(&c.object->transform(), false);
        c.smoke = smoke->AddComponent<engine::ParticleSystem>();
        c.renderer = c.object->AddComponent<engine::Renderer>();
        c.renderer->SetSharedMaterial(dissolving);
        c.plainRenderer = part->AddComponent<engine::Renderer>();
        c.plainRenderer->SetSharedMaterial(plain);
        c.flammable = c.object->AddComponent<Flammable>();
        c.flammable->SetBurnTime(kBurnTime);
        c.flammable->SetFireParticles(c.fire);
        c.flammable->SetSmokeParticles(c.smoke);
        c.flammable->AddRenderer(c.renderer);
        c.flammable->AddRenderer(c.plainRenderer);
        if (author) author(*c.flammable);
        StepFrames(1);  // starts it
        return c;
    }

    float Dissolve(const Crate& c) const {
        return c.renderer->material()->GetFloat(Flammable::kDissolveProperty);
    }

    // The payload's "Flammable" entry decides which object answers; a null `named` sends the event
    // with nobody chosen.
    void Send(GameEventData* event, const Flammable* named) {
        GameEventInfo payload;
        payload.PutObject("Flammable", named);
        GameEventManager::Invoke(event, payload);
    }

    GlobalReferences* globals = nullptr;
    engine::Material* dissolving = nullptr;
    engine::Material* plain = nullptr;
};

// ---- lighting -------------------------------------------------------------------------------------

TEST_F(FlammableTest, OnlyANormalOneCatchesFireAndEachLightingRunsItsEvents) {
    GameEventTrigger lit(engine::Assets::Create<GameEventData>("CrateLit"));
    int sends = 0;
    GameEventManager::AddListener(lit.gameEventData.Get(), [&sends](const GameEventInfo&) { ++sends; });
    Crate c = MakeCrate("Crate", [&](Flammable& f) { f.SetLightEvents({lit}); });
    EventRecorder started(c.flammable->burnStartEvent());

    // A length given here replaces the crate's own burn time of 1 s for this fire alone; the call
    // without a length further down goes back to 1.
    c.flammable->SetOnFire(3);
    EXPECT_EQ(c.flammable->flammableState(), FlammableState::OnFire);
    EXPECT_FLOAT_EQ(c.flammable->currentBurnLength(), 3);
    EXPECT_TRUE(c.fire->isPlaying());
    EXPECT_EQ(started.count(), 1u);
    EXPECT_EQ(sends, 1);

    c.flammable->SetOnFire(10);  // already burning: nothing changes
    EXPECT_FLOAT_EQ(c.flammable->currentBurnLength(), 3);
    EXPECT_EQ(started.count(), 1u);
    EXPECT_EQ(c.fire->playCount(), 1);

    c.flammable->PutOutFire();
    EXPECT_EQ(c.flammable->flammableState(), FlammableState::Normal);
    EXPECT_FALSE(c.fire->isPlaying());
    c.flammable->SetOnFire();  // the second lighting: its own burn time, the events again
    EXPECT_FLOAT_EQ(c.flammable->currentBurnLength(), kBurnTime);
    EXPECT_EQ(started.count(), 2u);
    EXPECT_EQ(sends, 2);
}

// The timer stands at 0.6 s after putting out. Had it run on from there, the second fire would end
// 0.4 s in; instead it still burns at 0.8 s and is burnt at 0.8 + 0.3 = 1.1 s, past its own full
// second.
TEST_F(FlammableTest, PuttingOutKeepsTheTimerUntilTheNextLightingRestartsIt) {
    Crate c = MakeCrate("Crate");
    c.flammable->SetOnFire();
    StepSeconds(0.6f);
    c.flammable->PutOutFire();
    StepSeconds(0.2f);
    EXPECT_NEAR(c.flammable->burnTimer(), 0.6f, 0.03f);  // stopped, not reset
    c.flammable->SetOnFire();
    StepSeconds(0.8f);  // 1.4 s of fire in all, but only 0.8 s of this one
    EXPECT_EQ(c.flammable->flammableState(), FlammableState::OnFire);
    StepSeconds(0.3f);
    EXPECT_EQ(c.flammable->flammableState(), FlammableState::Burnt);
}

// The state alone would not show a stray side effect, so the end event and the smoke are checked
// as well.
TEST_F(FlammableTest, PutOutAndBurnUpDoNothingUnlessItBurns) {
    Crate c = MakeCrate("Crate");
    EventRecorder ended(c.flammable->burnEndEvent());
    c.flammable->BurnUp();
    c.flammable->PutOutFire();
    EXPECT_EQ(c.flammable->flammableState(), FlammableState::Normal);
    EXPECT_EQ(ended.count(), 0u);
    EXPECT_EQ(c.smoke->playCount(), 0);
}

// No step is needed after MakeCrate, since its one frame is the one that starts and lights the
// torch.
TEST_F(FlammableTest, LightOnStartBurnsFromTheFirstFrame) {
    Crate c = MakeCrate("Torch", [](Flammable& f) { f.SetLightOnStart(true); });
    EXPECT_EQ(c.flammable->flammableState(), FlammableState::OnFire);
    EXPECT_FLOAT_EQ(c.flammable->currentBurnLength(), kBurnTime);
}

TEST_F(FlammableTest, InfiniteBurnTimeBurnsUntilPutOut) {
    Crate c = MakeCrate("Brazier", [](Flammable& f) { f.SetInfiniteBurnTime(true); });
    c.flammable->SetOnFire();
    StepSeconds(10 * kBurnTime);
    EXPECT_EQ(c.flammable->flammableState(), FlammableState::OnFire);
    c.flammable->PutOutFire();
    EXPECT_EQ(c.flammable->flammableState(), FlammableState::Normal);
}

// Both crates hear the same global event. A null name must light nobody rather than everybody, so
// the crate that is not yet burning is checked after it.
TEST_F(FlammableTest, TheGlobalEventsLightAndPutOutOnlyTheNamedFlammable) {
    Crate named = MakeCrate("Named");
    Crate other = MakeCrate("Other");
    Send(globals->lightFlammableEvent.Get(), named.flammable);
    EXPECT_EQ(named.flammable->flammableState(), FlammableState::OnFire);
    EXPECT_FLOAT_EQ(named.flammable->currentBurnLength(), kBurnTime);
    EXPECT_EQ(other.flammable->flammableState(), FlammableState::Normal);
    Send(globals->lightFlammableEvent.Get(), nullptr);
    EXPECT_EQ(other.flammable->flammableState(), FlammableState::Normal);

    // Lit directly, so that a burning crate is there to be wrongly put out by an event that names
    // the other.
    other.flammable->SetOnFire();
    Send(globals->putOutFlammableEvent.Get(), named.flammable);
    EXPECT_EQ(named.flammable->flammableState(), FlammableState::Normal);
    EXPECT_EQ(other.flammable->flammableState(), FlammableState::OnFire);
}

// ---- burning up -----------------------------------------------------------------------------------

TEST_F(FlammableTest, BurningUpAndBeingDestroyedDetachesTheSmokeAndRemovesTheRootAfterTheDelay) {
    // Burning takes 1 s and removal another 1.5 s, so the crate should go at about 2.5 s.
    Crate c = MakeCrate("Crate", [](Flammable& f) { f.SetDestroyOnBurn(true, 1.5f); });
    EventRecorder ended(c.flammable->burnEndEvent());
    // These turn false once their object is destroyed; the raw pointers in `c` do not, and must
    // not be followed after that.
    engine::Ref<engine::GameObject> crate = c.object;
    engine::Ref<engine::GameObject> smoke = &c.smoke->gameObject();
    c.flammable->SetOnFire();
    StepSeconds(kBurnTime - 0.1f);
    EXPECT_EQ(ended.count(), 0u);
    StepSeconds(0.15f);
    EXPECT_EQ(c.flammable->flammableState(), FlammableState::Burnt);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_FALSE(c.fire->isPlaying());
    EXPECT_TRUE(c.smoke->isPlaying());
    // Without a parent the smoke is not taken along when the crate is destroyed.
    EXPECT_EQ(smoke->transform().parent(), nullptr);

    // Leads to 0.9 + 0.15 + 1.3 = 2.35 s, before the removal; the 0.3 s after it lead to 2.65 s,
    // past it.
    StepSeconds(1.3f);
    EXPECT_TRUE(crate);
    StepSeconds(0.3f);
    EXPECT_FALSE(crate);
    EXPECT_TRUE(smoke);  // it outlives the crate, for its own ten seconds
    StepSeconds(Flammable::kSmokeLifetime);
    EXPECT_FALSE(smoke);
}

// With the reset, burning up raises the end event but leaves the bush normal again: the dissolve
// target is back at 0 and no smoke plays, so it can be lit at once.
TEST_F(FlammableTest, AFlammableThatResetsCanBeLitAgainRightAfterBurningUp) {
    Crate c = MakeCrate("Bush", [](Flammable& f) { f.SetResetOnBurn(true); });
    EventRecorder ended(c.flammable->burnEndEvent());
    c.flammable->SetOnFire();
    StepSeconds(kBurnTime + 0.05f);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_EQ(c.flammable->flammableState(), FlammableState::Normal);
    EXPECT_FLOAT_EQ(c.flammable->targetBurnShaderValue(), 0);
    EXPECT_FALSE(c.smoke->isPlaying());

    c.flammable->SetOnFire();
    EXPECT_EQ(c.flammable->flammableState(), FlammableState::OnFire);
    StepSeconds(kBurnTime + 0.05f);  // and burns up a second time, on its full time
    EXPECT_EQ(ended.count(), 2u);
    // Longer than the two thirds of a second after which a burnt object loses its colliders, so a
    // shut-off left over from either fire would show here.
    StepSeconds(1);
    EXPECT_TRUE(c.collider->enabled());
}

// The fire ends at about 1 s, so the colliders go off at about 1.67 s. The checks stand either
// side: 1.02 + 0.6 = 1.62 s, still on, and 1.72 s, off, on the child as well.
TEST_F(FlammableTest, ABurntFlammableLeftStandingTurnsItsCollidersOffAfterTwoThirdsOfASecond) {
    Crate c = MakeCrate("Fence");
    c.flammable->SetOnFire();
    StepSeconds(kBurnTime + 0.02f);
    ASSERT_EQ(c.flammable->flammableState(), FlammableState::Burnt);
    EXPECT_TRUE(c.smoke->isPlaying());
    StepSeconds(0.6f);
    EXPECT_TRUE(c.collider->enabled());
    StepSeconds(0.1f);
    EXPECT_FALSE(c.collider->enabled());
    EXPECT_FALSE(c.childCollider->enabled());

    c.flammable->SetOnFire();  // burnt for good
    EXPECT_EQ(c.flammable->flammableState(), FlammableState::Burnt);
    EXPECT_FALSE(c.flammable->IsValidTarget());
}

// ---- the dissolve ---------------------------------------------------------------------------------

TEST_F(FlammableTest, TheDissolveIsWrittenOnceAFireHasOccurredAndEasesTowardItsTarget) {
    Crate c = MakeCrate("Crate");
    StepFrames(3);
    // Passes if the property is missing or is still 0; either shows that nothing has dissolved
    // before a fire.
    EXPECT_FALSE(c.renderer->material()->HasProperty("_Dissolve") && Dissolve(c) != 0);

    c.flammable->SetOnFire();
    StepFrames(1);
    // After one frame the value has left 0 but not reached 0.1, which shows that it eases and does
    // not jump.
    const float early = Dissolve(c);
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 0.1f);
    // Still inside the one-second burn, so the target is the burning value and not yet 1.
    StepSeconds(0.9f);
    EXPECT_NEAR(Dissolve(c), 0.1f, 0.01f);  // the mid value while burning
    EXPECT_FALSE(c.plainRenderer->material()->HasProperty(Flammable::kDissolveProperty));

    StepSeconds(kBurnTime);  // burnt: it dissolves toward 1, more slowly
    EXPECT_GT(Dissolve(c), 0.4f);
    EXPECT_LT(Dissolve(c), 1);
    StepSeconds(5);
    EXPECT_NEAR(Dissolve(c), 1, 0.01f);
}

// ---- the adapters that send game events on a fire ------------------------------------------------

TEST_F(FlammableTest, BurnAdaptersSendOnEachLightingAndTheListAdapterOnEachBurnUp) {
    // Resetting lets one bush burn again and again, so the counts can show that the adapters
    // answer each fire and not just the first.
    Crate c = MakeCrate("Bush", [](Flammable& f) { f.SetResetOnBurn(true); });
    GameEventRecorder alarm("Alarm");
    GameEventRecorder smoke("Smoke");
    GameEventRecorder ash("Ash");
    engine::GameObject* wiring = engine::GameObject::Create("Wiring");
    auto* single = wiring->AddComponent<BurnTriggerGameEvent>();
    single->SetFlammable(c.flammable);
    // This alarm waits 0.25 s while the list's goes out at once, which is how the two can be told
    // apart by count.
    GameEventTrigger alarmSend = alarm.Send(0.25f);
    alarmSend.delayType = Corvo::Common::GameEvents::TimeType::Scaled;
    alarmSend.floats.push_back({"Amount", 2.5f});
    single->SetTrigger(alarmSend);
    auto* multi = wiring->AddComponent<BurnTriggerMultiGameEvent>();
    multi->SetFlammable(c.flammable);
    GameEventTrigger smokeSend = smoke.Send();
    smokeSend.objects.push_back({"PositionObject", c.object});
    multi->SetBurnTrigger({smokeSend, alarm.Send()});
    multi->SetBurnEndTrigger({ash.Send()});
    StepFrames(1);  // they start

    Send(globals->lightFlammableEvent.Get(), c.flammable);
    ASSERT_EQ(smoke.count(), 1u);
    EXPECT_EQ(smoke.last().GetObject("PositionObject"), c.object);
    EXPECT_EQ(alarm.count(), 1u);  // the list's, at once; the single one waits its game seconds
    StepSeconds(0.3f);
    ASSERT_EQ(alarm.count(), 2u);
    EXPECT_FLOAT_EQ(alarm.last().GetFloat("Amount"), 2.5f);
    EXPECT_TRUE(ash.empty());

    c.flammable->PutOutFire();  // put out is no burn end
    EXPECT_TRUE(ash.empty());
    c.flammable->SetOnFire();
    // The second fire adds one smoke and two alarms, the delayed one included since 1.05 s is
    // longer than 0.25 s. It is the first to burn up, so ash goes to 1.
    StepSeconds(kBurnTime + 0.05f);
    EXPECT_EQ(smoke.count(), 2u);
    EXPECT_EQ(alarm.count(), 4u);
    EXPECT_EQ(ash.count(), 1u);

    c.flammable->SetOnFire();  // reset on burning up: it burns, and sends, a third time
    StepSeconds(kBurnTime + 0.05f);
    EXPECT_EQ(smoke.count(), 3u);
    EXPECT_EQ(ash.count(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

// A flammable given after the start is refused with one error from each adapter, hence two.
// Lighting both crates then shows that neither adapter has taken one up.
TEST_F(FlammableTest, BurnAdaptersTakeTheirFlammableOnlyBeforeTheyStart) {
    Crate first = MakeCrate("First");
    Crate second = MakeCrate("Second");
    GameEventRecorder alarm("Alarm");
    engine::GameObject* wiring = engine::GameObject::Create("Wiring");
    auto* single = wiring->AddComponent<BurnTriggerGameEvent>();
    single->SetTrigger(alarm.Send());
    auto* multi = wiring->AddComponent<BurnTriggerMultiGameEvent>();
    multi->SetBurnTrigger({alarm.Send()});
    StepFrames(1);  // started without one: they never send

    single->SetFlammable(second.flammable);
    multi->SetFlammable(second.flammable);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the flammable is taken when it starts"), 2);
    second.flammable->SetOnFire();
    first.flammable->SetOnFire();
    EXPECT_TRUE(alarm.empty());
}

}  // namespace
