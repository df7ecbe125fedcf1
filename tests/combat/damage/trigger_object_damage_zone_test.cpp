/*
 * Checks the zones that hurt whoever walks into them, either once per entry or repeatedly on a
 * timer. A walker is moved in and out of a volume at the origin, and a recorder on its health's
 * damage event counts what arrives. The damage goes straight to the health, with no hitbox or team
 * rule in between. Frames have to be stepped after each move before its effect is checked.
 */
#include "combat/damage/trigger_object_damage_zone.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/damage/actor_health_and_death.h"
#include "foundation/gameevents/trigger_world.h"
#include "support/event_recorder.h"

namespace {

using engine::Vector3;
using veyran::testing::EventRecorder;

// A zone at the origin and walkers with a health each, stepped in and out of it.
class DamageZoneTest : public trigger_test::TriggerWorld {
protected:
    struct Victim {
        trigger_test::Walker walker;
        Actor_HealthAndDeath* health = nullptr;
        // Made after the health exists, and held by pointer so that a Victim can be moved without
        // the recorder changing its address.
        std::unique_ptr<EventRecorder<DamageInfo>> hits;
    };

    TriggerObject_DamageZone* Zone(bool overTime, float interval = 1, DamageTeam team = DamageTeam::Neutral) {
        auto* zone = Volume<TriggerObject_DamageZone>({0, 1, 0}, {2, 2, 2}, "Spikes");
        zone->_damage = 2;
        zone->_isDamageOverTime = overTime;
        zone->_damageOverTimeInterval = interval;
        zone->_damageTeam = team;
        return zone;
    }

    Victim MakeVictim(const std::string& name, const Vector3& position = {10, 0, 0}) {
        Victim v;
        v.walker = MakeWalker(
            position,
            [&v](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                // Fills v.health while MakeWalker runs, which is why the lines after that call can
                // use it.
                list.push_back(v.health = o.AddComponent<Actor_HealthAndDeath>());
            },
            {1, 2, 1}, name);
        v.health->SetMaxHealth(100);
        v.hits = std::make_unique<EventRecorder<DamageInfo>>(v.health->damageEvent());
        return v;
    }
};

TEST_F(DamageZoneTest, AOneOffZoneHurtsOnEachEntryStraightThroughTheHealthWhateverItsTeam) {
    for (const DamageTeam team : {DamageTeam::Neutral, DamageTeam::Enemy, DamageTeam::Player1}) {
        SCOPED_TRACE(static_cast<int>(team));
        TriggerObject_DamageZone* zone = Zone(false, 1, team);
        Victim v = MakeVictim("Grunt");
        StepFrames(1);
        v.walker.MoveTo({0, 0, 0});
        // Two seconds inside still give one hit, so a one-off zone repeats for a new entry and not
        // for staying.
        StepSeconds(2);
        ASSERT_EQ(v.hits->count(), 1u);
        const DamageInfo& hit = v.hits->last();
        EXPECT_EQ(hit.amount, 2);
        EXPECT_EQ(hit.damageTeam, team);
        EXPECT_EQ(hit.damageType, DamageType::Physical);
        EXPECT_FALSE(hit.source);
        EXPECT_EQ(v.health->currentHealth(), 98);

        v.walker.MoveTo({10, 0, 0});
        StepFrames(2);
        v.walker.MoveTo({0, 0, 0});
        StepFrames(2);
        EXPECT_EQ(v.hits->count(), 2u);
        // The next team's zone goes to the same place. If this one were left, both would hurt the
        // next walker and the counts would be wrong.
        engine::Destroy(&zone->gameObject());
        engine::Destroy(v.walker.object);
        StepFrames(1);
    }
}

TEST_F(DamageZoneTest, ADamageOverTimeZoneHurtsAtOnceThenEveryIntervalWhileTheActorStays) {
    Zone(true, 0.5f);
    Victim v = MakeVictim("Grunt");
    StepFrames(1);
    v.walker.MoveTo({0, 0, 0});
    StepFrames(1);
    EXPECT_EQ(v.hits->count(), 1u);
    StepSeconds(0.45f);
    EXPECT_EQ(v.hits->count(), 1u);
    StepSeconds(0.1f);
    EXPECT_EQ(v.hits->count(), 2u);
    // The ticks fall 0.5, 1 and 1.5 s after the entry. By now about 1.55 s have passed, which
    // makes the entry hit plus three.
    StepSeconds(1);
    EXPECT_EQ(v.hits->count(), 4u);

    v.walker.MoveTo({10, 0, 0});
    StepSeconds(2);
    EXPECT_EQ(v.hits->count(), 4u);
}

// One timer for the whole zone: with two inside, each tick hurts only one of them, and a newcomer
// starts the interval over for both.
TEST_F(DamageZoneTest, TheIntervalIsSharedByEveryoneInsideAndEveryEntryRestartsIt) {
    TriggerObject_DamageZone* zone = Zone(true, 1);
    Victim first = MakeVictim("First");
    Victim second = MakeVictim("Second", {-10, 0, 0});
    StepFrames(1);
    first.walker.MoveTo({0, 0, 0});
    StepSeconds(0.8f);
    second.walker.MoveTo({0.2f, 0, 0});
    StepFrames(1);
    EXPECT_EQ(first.hits->count(), 1u);
    EXPECT_EQ(second.hits->count(), 1u);
    // The timer counts down from the interval of 1, so a value this high shows that the second
    // entry has just reset it.
    EXPECT_GT(zone->timer(), 0.9f);

    StepSeconds(0.5f);  // the first's tick was due here, but the entry restarted the timer
    EXPECT_EQ(first.hits->count(), 1u);
    StepSeconds(3);
    // About 3.5 s after the second entry the timer has run out three times. Each tick hurts one of
    // the two, so there are 2 entry hits + 3 ticks = 5; hurting both each time would give 8.
    EXPECT_EQ(first.hits->count() + second.hits->count(), 2u + 3u);
}

TEST_F(DamageZoneTest, AnActorWithoutAHealthSetsItOffUnharmed) {
    TriggerObject_DamageZone* zone = Zone(true, 0.2f);
    trigger_test::Walker crate = MakeWalker({0, 0, 0}, {}, {1, 2, 1}, "Crate");
    // Long enough for several ticks of 0.2 s, so the missing health is met on repeats as well as
    // on entry.
    StepSeconds(1);
    EXPECT_TRUE(zone->HasTriggeredFor(crate.actor));
}

}  // namespace
