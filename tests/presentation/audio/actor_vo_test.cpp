#include "presentation/audio/actor_vo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_catalog.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/global_references.h"
#include "support/runtime_fixture.h"
#include "world/crowds/ambient_npc.h"
#include "world/crowds/npc_vo_data.h"

namespace {

constexpr const char* kIdle = "event:/NPC/Idle";

// The lead player with his voice, and pedestrians placed around him that say the idle line.
class ActorVOTownsfolkTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Assets::Create<GlobalReferences>("GlobalReferences");
        vo = engine::Assets::Create<NPCVOData>("Townsperson VO");
        vo->idleEvent = kIdle;
        engine::AudioCatalog catalog;
        catalog.events.push_back({kIdle, 500});
        engine::Audio::LoadCatalog(catalog);
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
        veyran::content::HeroOptions options;
        options.camera = false;
        options.forms = false;
        options.extra = [this](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.push_back(voice = hero.AddComponent<Actor_VO>());
        };
        veyran::content::BuildHero(options);
        StepFrames(1);
    }
    AmbientNPC* Townsperson(const std::string& name, const engine::Vector3& at) {
        engine::GameObject* body = engine::GameObject::Create(name);
        body->SetLayer(engine::LayerMask::NameToLayer("Actor"));
        body->transform().SetPosition(at);
        body->AddComponent<engine::CapsuleCollider>();
        auto* npc = body->AddComponent<AmbientNPC>();
        npc->SetVOData(vo);
        return npc;
    }
    static size_t Lines() { return engine::Audio::InstancesOf(kIdle).size(); }

    NPCVOData* vo = nullptr;
    Actor_VO* voice = nullptr;
};

TEST_F(ActorVOTownsfolkTest, OnlyAPedestrianWithinTenMetresWhoMaySpeakRestartsTheWait) {
    EXPECT_GE(voice->timeUntilAmbientNPCSound(), 4);  // 5 to 14 when he was made, one frame gone
    EXPECT_LE(voice->timeUntilAmbientNPCSound(), 14);
    StepSeconds(15);
    EXPECT_EQ(voice->timeUntilAmbientNPCSound(), -1);  // nobody near: it keeps looking

    Townsperson("Far", {12, 0, 0});
    AmbientNPC* hoarse = Townsperson("Hoarse", {0, 0, 40});
    StepFrames(1);
    hoarse->PlaySound("");  // just tried: silent for 15 s from its next frame
    StepFrames(1);
    hoarse->transform().SetPosition({0, 0, 4});
    StepFrames(3);
    EXPECT_EQ(voice->timeUntilAmbientNPCSound(), -1);

    AmbientNPC* near = Townsperson("Near", {3, 0, 0});
    StepFrames(2);
    const float wait = voice->timeUntilAmbientNPCSound();
    EXPECT_GE(wait, 7.9f);
    EXPECT_LE(wait, 29);
    EXPECT_NEAR(wait, std::round(wait), 0.05f);  // a whole number, one frame gone
    // The reaction went to the one who may speak: the idle line, or nothing for a form without one.
    EXPECT_TRUE(near->timeSincePlay() < 1 || near->timeSincePlay() == AmbientNPC::kTimeSincePlayCap);
    EXPECT_LE(Lines(), 1u);
}

}  // namespace
