/*
 * Checks which voice line a pedestrian picks for the form watching it, how long it then keeps
 * silent, and how it dresses when switched on. The fixture makes the form records, the voice data
 * and an audio catalog first, then the hero and the pedestrian. The voice tests call PlayIdleSound
 * and read the paths of the audio instances that appear, while the silence test moves the clock
 * and asks canPlay. The clothing test builds a second body of its own.
 */
#include "world/crowds/ambient_npc.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_catalog.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "forms/transformation/alien_data.h"
#include "foundation/utility/global_references.h"
#include "story/conversations/actor_conversation.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::CaseName;

// A pedestrian with a voice line per form, the seven form records, and the lead player with a
// conversation behaviour.
class AmbientNPCTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        // Pointers to members let one loop create each record and store it in its own field of the
        // globals. Jory's record has no matching line in the voice data below, so it serves as the
        // form that gets the idle line.
        for (auto [field, name] :
             std::vector<std::pair<engine::Ref<AlienData> GlobalReferences::*, const char*>>{
                 {&GlobalReferences::joryAlien, "Jory"},
                 {&GlobalReferences::cinderjawAlien, "Cinderjaw"},
                 {&GlobalReferences::brawnoxAlien, "Brawnox"},
                 {&GlobalReferences::groltAlien, "Grolt"},
                 {&GlobalReferences::glasshornAlien, "Glasshorn"},
                 {&GlobalReferences::zipwingAlien, "Zipwing"},
                 {&GlobalReferences::voltgritAlien, "Voltgrit"}})
            globals->*field = engine::Assets::Create<AlienData>(name);
        vo = engine::Assets::Create<NPCVOData>("Townsperson VO");
        vo->idleEvent = "event:/NPC/Idle";
        vo->seeCinderjawEvent = "event:/NPC/SeeCinderjaw";
        vo->seeBrawnoxEvent = "event:/NPC/SeeBrawnox";
        vo->seeGroltEvent = "event:/NPC/SeeGrolt";
        vo->seeGlasshornEvent = "event:/NPC/SeeGlasshorn";
        vo->seeZipwingEvent = "event:/NPC/SeeZipwing";
        vo->seeVoltgritEvent = "event:/NPC/SeeVoltgrit";
        vo->seeSablefinEvent = "event:/NPC/SeeSablefin";
        engine::AudioCatalog catalog;
        // The paths are read back from the voice data, so the catalog holds the same strings. A
        // line added to the data has to be added to this list as well.
        for (const std::string* path :
             {&vo->idleEvent, &vo->seeCinderjawEvent, &vo->seeBrawnoxEvent, &vo->seeGroltEvent,
              &vo->seeGlasshornEvent, &vo->seeZipwingEvent, &vo->seeVoltgritEvent, &vo->seeSablefinEvent})
            catalog.events.push_back({*path, 500});
        engine::Audio::LoadCatalog(catalog);

        veyran::content::HeroOptions options;
        options.camera = false;
        options.forms = false;
        options.extra = [this](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
            // The member stays null until BuildHero runs this callback, so tests can use it once
            // SetUp is done.
            conversation = hero.AddComponent<Actor_Conversation>();
            behaviours.push_back(conversation);
        };
        veyran::content::BuildHero(options);

        npc = engine::GameObject::Create("Townsperson")->AddComponent<AmbientNPC>();
        npc->SetVOData(vo);
        StepFrames(1);
    }
    // The paths played by `attempts` reactions to `form`, 16 s apart.
    std::set<std::string> Heard(AlienData* form, bool lead, int attempts = 40) {
        std::set<std::string> heard;
        for (int i = 0; i < attempts; ++i) {
            // The count taken before the call marks where new instances begin, which relies on
            // them being appended at the end. An attempt that plays nothing inserts nothing, so
            // silence leaves no trace in the set.
            const size_t before = engine::Audio::instances().size();
            npc->PlayIdleSound(form, lead);
            const auto after = engine::Audio::instances();
            for (size_t j = before; j < after.size(); ++j) heard.insert(after[j]->path);
            StepFrames(1);
        }
        return heard;
    }

    GlobalReferences* globals = nullptr;
    NPCVOData* vo = nullptr;
    Actor_Conversation* conversation = nullptr;
    AmbientNPC* npc = nullptr;
};

struct VoiceCase {
    const char* name;
    // A member pointer and not a record, because the cases are built before SetUp has made the
    // globals. Each test resolves it against its own globals.
    engine::Ref<AlienData> GlobalReferences::*form;
    bool lead;
    std::set<std::string> heard;
};

class AmbientNPCVoiceTest : public AmbientNPCTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(AmbientNPCVoiceTest, ReactsToTheWatchersFormOrWithItsIdleLine) {
    // A fixed seed makes the forty draws repeat from run to run. The sets are compared whole: each
    // listed line must turn up at least once, and no other line may.
    engine::Random::Seed(7);
    EXPECT_EQ(Heard((globals->*GetParam().form).Get(), GetParam().lead), GetParam().heard);
}

// The two Voltgrit cases pass the same record and differ in the lead flag: true brings
// SeeVoltgrit, false brings SeeSablefin. Grolt runs with the flag false and still gets the line of
// its own form.
INSTANTIATE_TEST_SUITE_P(
    Forms, AmbientNPCVoiceTest,
    ::testing::Values(
        VoiceCase{"Human", &GlobalReferences::joryAlien, true, {"event:/NPC/Idle"}},
        VoiceCase{"Cinderjaw",
                  &GlobalReferences::cinderjawAlien,
                  true,
                  {"event:/NPC/Idle", "event:/NPC/SeeCinderjaw"}},
        VoiceCase{"Grolt", &GlobalReferences::groltAlien, false, {"event:/NPC/Idle", "event:/NPC/SeeGrolt"}},
        VoiceCase{"VoltgritLead",
                  &GlobalReferences::voltgritAlien,
                  true,
                  {"event:/NPC/Idle", "event:/NPC/SeeVoltgrit"}},
        VoiceCase{"VoltgritSecond",
                  &GlobalReferences::voltgritAlien,
                  false,
                  {"event:/NPC/Idle", "event:/NPC/SeeSablefin"}}),
    CaseName());

TEST_F(AmbientNPCTest, AnAttemptRestartsTheSilenceEvenWhenAConversationKeepsItQuiet) {
    EXPECT_TRUE(npc->canPlay());
    veyran::testing::StartConversation(*conversation, Conversation::ConversationType::MissionQuip);
    npc->PlayIdleSound(globals->joryAlien.Get(), true);
    EXPECT_TRUE(engine::Audio::InstancesOf("event:/NPC/Idle").empty());
    StepFrames(1);
    EXPECT_FALSE(npc->canPlay());
    // One frame plus 14.9 s is still short of the 15 s of silence; the 0.2 s that follow bring the
    // total to just over 15.1 s.
    StepSeconds(14.9f);
    EXPECT_FALSE(npc->canPlay());
    StepSeconds(0.2f);
    EXPECT_TRUE(npc->canPlay());  // more than 15 s since the attempt

    veyran::testing::StopConversation(*conversation);
    npc->PlayIdleSound(globals->joryAlien.Get(), true);
    EXPECT_EQ(engine::Audio::InstancesOf("event:/NPC/Idle").size(), 1u);
}

TEST_F(AmbientNPCTest, AFormWithoutALineOfItsOwnGetsTheIdleLineOrSilence) {
    engine::Random::Seed(3);
    // This record is in none of the fields of the globals, so it matches no known form.
    EXPECT_EQ(Heard(engine::Assets::Create<AlienData>("Unknown form"), true),
              std::set<std::string>{"event:/NPC/Idle"});
}

TEST_F(AmbientNPCTest, EverySwitchOnPutsOnOneClothingMaterialAndEndsTheSilence) {
    engine::GameObject* body = engine::GameObject::Create("Walker");
    engine::Renderer* shirt = body->AddComponent<engine::Renderer>();
    engine::Renderer* trousers = body->AddComponent<engine::Renderer>();
    // Switched off before the walker is added, so that its clothing is already set at the first
    // switch-on in the loop.
    body->SetActive(false);
    auto* walker = body->AddComponent<AmbientNPC>();
    engine::Material* red = engine::Assets::Create<engine::Material>("Red");
    engine::Material* blue = engine::Assets::Create<engine::Material>("Blue");
    walker->SetClothing({shirt, trousers}, {red, blue});
    std::set<engine::Material*> worn;
    for (int i = 0; i < 20; ++i) {
        body->SetActive(true);
        // Equal materials show one draw shared by both renderers. Two nulls would pass here too,
        // but the set compared after the loop would then hold a null and fail.
        EXPECT_EQ(shirt->sharedMaterial(), trousers->sharedMaterial());
        worn.insert(shirt->sharedMaterial());
        walker->PlaySound("");
        body->SetActive(false);
    }
    EXPECT_EQ(worn, (std::set<engine::Material*>{red, blue}));
    body->SetActive(true);
    // The test steps no frame, so the timer reaches its cap through the switch-on and not through
    // time passing.
    EXPECT_EQ(walker->timeSincePlay(), AmbientNPC::kTimeSincePlayCap);
}

}  // namespace
