// The mountain's lumber yard as shipped: bundles brought into the chipper's mouth are chipped and
// spit out as a burst of chips that land on a ring about its spout, bales tossed onto the wagon
// load it, each once, and the log tells each.

#include "content/overworld/mountain_lumber_yard.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "support/runtime_fixture.h"
#include "world/setpieces/bounce_items.h"

namespace {

using engine::LogLevel;
using engine::Vector3;
using veyran::content::kMountainLumberYardPlace;

class MountainLumberYardTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        {
            engine::CreationBatch batch(world());  // as the mountain's scene build wakes its objects
            veyran::content::BuildMountainLumberYard();
        }
        StepFrames(2);
    }
    static engine::GameObject* Find(const char* name) { return engine::GameObject::Find(name); }
    // Puts the load `name` into the mouth of the machine `machine`.
    void Feed(const char* name, const char* machine) {
        Find(name)->transform().SetPosition(Find(machine)->transform().position());
        StepFrames(1);
    }
};

TEST_F(MountainLumberYardTest, ABundleInTheChipperIsChippedAndSpitOutAsChipsThatLandRoundTheSpout) {
    EXPECT_EQ(log.Count(LogLevel::Message, "Lumber yard"), 0) << "nothing lies in a mouth at the start";
    Feed("Wood Bundle 1", "Wood Chipper");
    EXPECT_EQ(log.Count(LogLevel::Message, "Lumber yard: bundle 1 chipped"), 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "Lumber yard: the chipper spits its chips"), 1);
    EXPECT_EQ(Find("Wood Chipper Particles")->GetComponent<engine::ParticleSystem>()->playCount(), 1);
    ASSERT_NE(Find("Chip Burst"), nullptr);
    StepSeconds(2);
    EXPECT_EQ(Find("Chip Burst"), nullptr) << "the burst goes once its chips have landed";
    const Vector3 spout = kMountainLumberYardPlace + Vector3{0, 0, -3};
    for (int i = 1; i <= veyran::content::kLumberYardChips; ++i) {
        const engine::GameObject* chip = Find(("Wood Chip " + std::to_string(i)).c_str());
        ASSERT_NE(chip, nullptr) << "the chips stay where they land";
        const float out = glm::distance(chip->transform().position(), spout);
        EXPECT_GT(out, 2.5f * 0.6f - 0.3f);
        EXPECT_LT(out, 2.5f * 1.2f + 0.3f);
    }
    Feed("Wood Bundle 2", "Wood Chipper");
    EXPECT_EQ(log.Count(LogLevel::Message, "Lumber yard: bundle 2 chipped"), 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "Lumber yard: bundle"), 2)
        << "the first bundle, still in, is not fed twice";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MountainLumberYardTest, EachBaleOnTheWagonLoadsItOnceWithItsParticles) {
    Feed("Hay Bale 1", "Harvest Wagon");
    Feed("Hay Bale 2", "Harvest Wagon");
    StepFrames(5);
    EXPECT_EQ(log.Count(LogLevel::Message, "Lumber yard: bale 1 on the wagon"), 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "Lumber yard: bale 2 on the wagon"), 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "Lumber yard: bale"), 2);
    EXPECT_EQ(Find("Harvest Wagon Particles")->GetComponent<engine::ParticleSystem>()->playCount(), 2);
    EXPECT_EQ(log.Count(LogLevel::Message, "chipped"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
