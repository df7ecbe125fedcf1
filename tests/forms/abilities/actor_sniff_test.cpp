/*
 * Tests the beast form's ability button, which digs at a dig spot and sniffs away from one, and
 * the particle trails laid along a path. A sniff holds him still for 1.8 s while the scent sense
 * lasts 10 s. The fixture reads the scent's shader globals in his own camera's pre-render, because
 * they are expected back at zero between frames. A dig gives its reward about half a second in and
 * ends after about 2.2 s. Parameterised suites check which states refuse a sniff and what has to
 * be cleaned up when the ability ends midway.
 */
#include "forms/abilities/actor_sniff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ability_world.h"
#include "engine/core/bezier_path.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/shader.h"
#include "engine/scene/path_component.h"
#include "forms/ability_objects/dig_spot.h"
#include "forms/ability_objects/sniff_line.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using ::testing::Contains;
using ::testing::Not;
using veyran::testing::EventRecorder;

// The beast form, which sniffs and digs, with the scent values as its own camera's render sees them.
class SniffTest : public ability_test::AbilityWorld {
public:
    // The ability is fetched after Become, since it comes with the form he turns into.
    SniffTest() {
        Become("Grolt");
        sniff = Ability<Actor_Sniff>();
        engine::Camera* camera = hero.cameraRig->camera();
        // Copies the globals while his camera is about to draw, when they hold the scent values.
        // Each draw overwrites the last copy, so a test has to step a frame to get a fresh one.
        camera->preRender().Add(nullptr, [this](engine::Camera&) {
            seenAlpha = engine::Shader::GetGlobalFloat(Actor_Sniff::kAlphaName);
            seenPosition = engine::Shader::GetGlobalVector(Actor_Sniff::kPositionName);
        });
    }

    // A spot whose 3 m volume stands around `at`; digging it up raises "Treasure".
    DigSpot* MakeSpot(const engine::Vector3& at) {
        // With the spot at (0, 1, 0), as the tests place it, the box covers 1.5 m to each side of
        // the origin and y from -1 to 3, so the hero is inside without moving.
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create("Dig Spot");
        object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        object->transform().SetPosition(at);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({3, 4, 3});
        auto* spot = object->AddComponent<DigSpot>();
        marking = object->AddComponent<engine::ParticleSystem>();
        marking->Play();
        spot->SetParticles(marking);
        GameEventData* treasure = engine::Assets::Create<GameEventData>("Treasure");
        GameEventManager::AddListener(treasure, [this](const GameEventInfo&) { ++rewards; });
        spot->SetGameEvents({GameEventTrigger(treasure)});
        return spot;
    }

    // The value left between frames, expected to be 0 even in mid-sniff; seenAlpha is the value
    // during his camera's draw.
    float Alpha() const { return engine::Shader::GetGlobalFloat(Actor_Sniff::kAlphaName); }

    Actor_Sniff* sniff = nullptr;
    engine::ParticleSystem* marking = nullptr;
    int rewards = 0;
    // Starts outside the 0 to 1 range, so a later 0 can only come from a draw.
    float seenAlpha = -1;
    engine::Vector4 seenPosition{0, 0, 0, 0};
};

TEST_F(SniffTest, APressStandsHimStillForTheSniffAndFadesTheScentInAndOutInHisView) {
    EventRecorder sniffed(sniff->sniffEvent());
    Ability2();
    EXPECT_EQ(sniffed.count(), 1u);
    EXPECT_TRUE(sniff->sniffAnimationPlaying());
    EXPECT_TRUE(sniff->sniffSenseActive());
    EXPECT_TRUE(hero.actor->gates().Holds(GateState::Sniffing));
    ASSERT_NE(sniff->movementSource(), nullptr);
    EXPECT_EQ(sniff->movementSource()->priorityLevel(), MovementPriorityLevel::Sniff);
    EXPECT_EQ(sniff->movementSource()->motionType(), MovementSource::MotionType::Override);
    EXPECT_EQ(sniff->movementSource()->tag(), Actor_Sniff::kSniffTag);
    ASSERT_NE(sniff->rotationSource(), nullptr);
    EXPECT_EQ(sniff->rotationSource()->priorityLevel(), RotationPriorityLevel::Sniff);

    // The fade-in takes 0.5 s: a quarter second gives 0.5, and the frame stepped by the press adds
    // about 0.05.
    StepSeconds(0.25f);
    EXPECT_NEAR(seenAlpha, 0.55f, 0.02f);  // half way through the fade-in (and the press's frame)
    EXPECT_NEAR(seenPosition.x, hero.position().x, 1e-3f);
    EXPECT_NEAR(seenPosition.z, hero.position().z, 1e-3f);
    EXPECT_FLOAT_EQ(Alpha(), 0);  // after his camera has drawn, the world is back to no scent
    StepSeconds(0.5f);
    EXPECT_NEAR(seenAlpha, 1, 1e-4f);

    // 0.25 + 0.5 + 1.1 makes 1.85 s since the press, just past the end of the sniff.
    StepSeconds(1.1f);  // the sniff's 1.8 s are over: he moves again, the sense stays
    EXPECT_FALSE(sniff->sniffAnimationPlaying());
    EXPECT_EQ(sniff->movementSource(), nullptr);
    EXPECT_THAT(HeldTags(), Not(Contains(Actor_Sniff::kSniffTag)));
    EXPECT_TRUE(sniff->sniffSenseActive());

    // Steps 9.15 s, which brings the total to 11 s. The sense ended at 10 s, and one of the fade's
    // two seconds leaves 0.5; the next 1.1 s pass the fade's end at 12 s.
    StepSeconds(10 - 1.85f + 1);  // a second into the 2 s fade-out
    EXPECT_FALSE(sniff->sniffSenseActive());
    EXPECT_NEAR(seenAlpha, 0.5f, 0.05f);
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(seenAlpha, 0);
}

TEST_F(SniffTest, ASecondSniffWaitsOnlyForTheAnimationAndRestartsTheSense) {
    EventRecorder sniffed(sniff->sniffEvent());
    Ability2();
    // One second is still within the 1.8 s animation, so the second press is refused. At two
    // seconds the third is taken, although the sense from the first is still active.
    StepSeconds(1);
    Ability2();
    EXPECT_EQ(sniffed.count(), 1u);  // still sniffing
    StepSeconds(1);
    Ability2();
    EXPECT_EQ(sniffed.count(), 2u);
    StepSeconds(9);  // 11 s after the first press, 9 after the second
    // Without a restart the sense would have ended 10 s after the first press, a second before
    // this check.
    EXPECT_TRUE(sniff->sniffSenseActive());
}

TEST_F(SniffTest, OnlyTheSniffersViewShowsTheScentWhicheverViewDrawsFirst) {
    float before = -1, after = -1;
    // Puts one extra view on each side of his camera in drawing order, so a scent value set too
    // early or left behind too long would show in one of them.
    for (float depth : {-1.0f, 1.0f}) {
        engine::Camera* other = engine::GameObject::Create("Other View")->AddComponent<engine::Camera>();
        other->SetDepth(depth);
        other->preRender().Add(nullptr, [&before, &after, depth](engine::Camera&) {
            (depth < 0 ? before : after) = engine::Shader::GetGlobalFloat(Actor_Sniff::kAlphaName);
        });
    }
    Ability2();
    StepSeconds(1);
    EXPECT_NEAR(seenAlpha, 1, 1e-4f);
    // Both began at -1, so a 0 also shows that each view was drawn.
    EXPECT_FLOAT_EQ(before, 0);
    EXPECT_FLOAT_EQ(after, 0);
}

// ---- digging ----------------------------------------------------------------------------------------

TEST_F(SniffTest, AtADigSpotTheButtonDigsAndTheSpotGivesUpItsRewardOnceWithinTheDig) {
    DigSpot* spot = MakeSpot({0, 1, 0});
    StepFrames(2);
    ASSERT_EQ(sniff->currentDigSpot(), spot);
    ButtonPrompt* prompt = prompts->currentButtonPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->tag(), Actor_Sniff::kDigTag);
    EXPECT_EQ(prompt->priorityLevel(), ButtonPromptPriorityLevel::Dig);
    EXPECT_EQ(prompt->buttonID(), "Character.AlienAbility2");
    EXPECT_NEAR(prompt->position().y, 1, 1e-4f);

    EventRecorder dug(sniff->digEvent());
    EventRecorder sniffed(sniff->sniffEvent());
    Ability2();
    EXPECT_EQ(dug.count(), 1u);
    EXPECT_EQ(sniffed.count(), 0u);  // at a spot the button never sniffs
    EXPECT_TRUE(sniff->digging());
    EXPECT_TRUE(hero.actor->gates().Holds(GateState::Digging));
    EXPECT_EQ(sniff->movementSource()->tag(), Actor_Sniff::kDigTag);
    StepFrames(1);
    EXPECT_EQ(sniff->digButtonPrompt(), nullptr);  // the prompt goes while he digs
    EXPECT_EQ(prompts->currentButtonPrompt(), nullptr);

    // The reward falls between this step and the next: none after 0.4 s, one after 0.55 s, counted
    // on top of the frames already stepped. The spot counts as dug and its marking has stopped by
    // the same check.
    StepSeconds(0.4f);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(spot->dug());
    StepSeconds(0.15f);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(spot->dug());
    EXPECT_FALSE(marking->isPlaying());
    StepSeconds(1.7f);
    EXPECT_FALSE(sniff->digging());  // 2.2 s after the press
    EXPECT_EQ(sniff->movementSource(), nullptr);
    EXPECT_EQ(rewards, 1);

    // Still standing in it: the button does nothing at all now.
    Ability2();
    // Until he leaves it, the dug spot still keeps the button from sniffing, and it cannot be dug
    // twice.
    EXPECT_EQ(dug.count(), 1u);
    EXPECT_EQ(sniffed.count(), 0u);
    EXPECT_EQ(prompts->currentButtonPrompt(), nullptr);

    // Back in it later it is no spot of his any more: the button sniffs there.
    spot->ResetTrigger(hero.actor);
    // The reset lets the spot meet him afresh without moving him; once dug, it must not become his
    // current spot again.
    StepFrames(2);
    EXPECT_EQ(sniff->currentDigSpot(), nullptr);
    Ability2();
    EXPECT_EQ(sniffed.count(), 1u);
    EXPECT_EQ(rewards, 1);
}

TEST_F(SniffTest, AwayFromAnySpotTheButtonSniffsAndDigsNothing) {
    EventRecorder dug(sniff->digEvent());
    EXPECT_FALSE(sniff->CanDig());
    Ability2();
    EXPECT_EQ(dug.count(), 0u);
    EXPECT_FALSE(sniff->digging());
    EXPECT_TRUE(sniff->sniffAnimationPlaying());
}

TEST_F(SniffTest, TheDigPromptGoesInTheAir) {
    MakeSpot({0, 1, 0});
    StepFrames(2);
    ASSERT_NE(sniff->digButtonPrompt(), nullptr);
    hero.mover->Jump(6);
    // Only being in the air stops the dig here: the spot is still undug, and the prompt returns
    // after the landing without a new spot.
    StepFrames(3);
    EXPECT_EQ(sniff->digButtonPrompt(), nullptr);
    Ability2();
    EXPECT_FALSE(sniff->digging());
    StepSeconds(1);  // landed
    EXPECT_NE(sniff->digButtonPrompt(), nullptr);
}

// ---- the gate -------------------------------------------------------------------------------------

struct GateCase {
    std::string name;
    std::function<void(SniffTest&)> set;  // puts the state on; nothing when the sniff is allowed
    // True for the free case alone, which shows that the bare fixture does sniff and that the
    // other cases are refused for the state they set.
    bool sniffs;
};

class SniffGateTest : public SniffTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(SniffGateTest, AnswersAPressAwayFromAndAtADigSpot) {
    GetParam().set(*this);
    Ability2();
    EXPECT_EQ(sniff->sniffAnimationPlaying(), GetParam().sniffs);
    // A refused press must not leave a movement request behind either, so the held tags are
    // checked as well as the animation flag.
    EXPECT_EQ(Holding(Actor_Sniff::kSniffTag) > 0, GetParam().sniffs);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, SniffGateTest,
    ::testing::Values(
        GateCase{"Free", [](SniffTest&) {}, true},
        GateCase{"InAConversation",
                 [](SniffTest& t) { veyran::testing::SetConversing(*t.conversation, true); }, false},
        GateCase{"Dead", [](SniffTest& t) { t.SetDead(true); }, false},
        GateCase{"Teleporting", [](SniffTest& t) { veyran::testing::StartTeleport(*t.teleport); }, false},
        GateCase{"Dodging", [](SniffTest& t) { veyran::testing::StartDodge(*t.Ability<Actor_Dodge>()); },
                 false},
        GateCase{"InTheAir",
                 [](SniffTest& t) {
                     // The three frames get him off the ground before the test presses the button.
                     t.hero.mover->Jump(6);
                     t.StepFrames(3);
                 },
                 false}),
    veyran::testing::CaseName());

// ---- the end of the form ----------------------------------------------------------------------------

struct EndCase {
    std::string name;
    std::function<void(SniffTest&)> end;
};

class SniffEndTest : public SniffTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SniffEndTest, MidSniffLeavesNoRequestOrScentBehind) {
    Ability2();
    StepSeconds(0.3f);
    ASSERT_TRUE(sniff->sniffAnimationPlaying());
    // From here on the checks go through the hero, the held tags and the scent values but not
    // `sniff`, which may no longer belong to him.
    GetParam().end(*this);
    EXPECT_THAT(HeldTags(), Not(Contains(Actor_Sniff::kSniffTag)));
    EXPECT_FALSE(hero.actor->gates().Holds(GateState::Sniffing));
    // seenAlpha still holds the value of the last draw in mid-sniff, so a new frame has to be
    // drawn before it is read.
    StepFrames(1);
    EXPECT_FLOAT_EQ(seenAlpha, 0);
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_P(SniffEndTest, MidDigLeavesNoRequestOrPromptAndGivesNoReward) {
    DigSpot* spot = MakeSpot({0, 1, 0});
    StepFrames(2);
    Ability2();
    ASSERT_TRUE(sniff->digging());
    GetParam().end(*this);
    EXPECT_THAT(HeldTags(), Not(Contains(Actor_Sniff::kDigTag)));
    EXPECT_FALSE(hero.actor->gates().Holds(GateState::Digging));
    // Longer than a whole dig, so a reward still pending from the broken-off one would have come
    // by now.
    StepSeconds(2.5f);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(spot->dug());
    EXPECT_THAT(HeldTags(), Not(Contains(Actor_Sniff::kDigTag)));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SniffEndTest,
    ::testing::Values(EndCase{"FormSwitchedAway", [](SniffTest& t) { t.Become("Jory"); }},
                      EndCase{"BehaviourRemoved",
                              [](SniffTest& t) { t.hero.actor->RemoveBehaviour(t.sniff); }}),
    veyran::testing::CaseName());

// ---- scent trails -----------------------------------------------------------------------------------

// A trail laid from (2, 0, 0) to a spot at (2, 0, 7.5): its emission points lead there a metre
// apart, in the trail's own space; its event lets only the trail it names die out.
class SniffLineTest : public veyran::testing::RuntimeTest {};

TEST_F(SniffLineTest, GeneratedAlongItsPathToTheSpotAndDisabledByItsOwnEvent) {
    GameEventData* disable = engine::Assets::Create<GameEventData>("DisableSniffLine");
    // Both trails get the same disable event, so the payload alone decides which of them dies out.
    std::vector<SniffLine*> lines;
    for (const char* name : {"Trail", "Other Trail"}) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetPosition({2, 0, 0});
        auto* path = object->AddComponent<engine::PathComponent>();
        path->SetPath(engine::BezierPath::Through({{0, 0, 0}, {0, 0, 7.5f}}));
        auto* particles = object->AddComponent<engine::ParticleSystem>();
        particles->Play();
        auto* line = object->AddComponent<SniffLine>();
        line->SetPath(path);
        line->SetParticleSystem(particles);
        line->SetDisableSniffLineEvent(disable);
        lines.push_back(line);
    }
    SniffLine* trail = lines[0];
    engine::ParticleSystem* particles = trail->particleSystem();
    trail->Generate();
    // Holding the mesh keeps its address from being reused, so the comparison after the second
    // Generate really shows the same object.
    const std::shared_ptr<engine::Mesh> mesh = particles->shapeMesh();
    ASSERT_NE(mesh, nullptr);
    // Each metre point gets one triangle of three vertices. A path of 7.5 m has the points 0 to 7,
    // and the half metre left over gets none, which makes 24 vertices and 24 indices.
    ASSERT_EQ(mesh->vertexCount(), 8 * 3);  // metres 0 to 7
    ASSERT_EQ(mesh->triangles().size(), 8u * 3);
    // The first vertex of each triangle lies on the path, the second 0.3 m to the side in x, the
    // third 0.3 m further along z. The trail stands at x = 2, so an x of 0 shows that the points
    // are in its own space.
    for (int metre = 0; metre < 8; ++metre) {
        const engine::Vector3& p = mesh->vertices()[metre * 3];
        EXPECT_NEAR(p.x, 0, 1e-4f);
        EXPECT_NEAR(p.z, metre, 1e-3f);
        EXPECT_NEAR(mesh->vertices()[metre * 3 + 1].x, 0.3f, 1e-4f);
        EXPECT_NEAR(mesh->vertices()[metre * 3 + 2].z, metre + 0.3f, 1e-3f);
    }
    // The rate follows the true length and not the number of points: 0.666 times 7.5 is 4.995,
    // where eight points would give 5.328.
    EXPECT_NEAR(particles->rateOverTimeMultiplier(), 0.666f * 7.5f, 1e-3f);
    trail->Generate();  // again: the same mesh, rebuilt
    EXPECT_EQ(particles->shapeMesh(), mesh);
    // A rebuild that appended to the old vertices would give 48.
    EXPECT_EQ(mesh->vertexCount(), 8 * 3);

    StepFrames(1);  // started: listening
    GameEventInfo other;
    other.PutObject(SniffLine::kPayloadName, &lines[1]->gameObject());
    // Only the second trail is named, so the first has to go on playing although it listens to the
    // same event.
    GameEventManager::Invoke(disable, other);
    EXPECT_TRUE(particles->isPlaying());  // another trail's
    EXPECT_FALSE(lines[1]->particleSystem()->isPlaying());
    GameEventInfo named;
    named.PutObject(SniffLine::kPayloadName, &trail->gameObject());
    GameEventManager::Invoke(disable, named);
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_FLOAT_EQ(particles->startLifetimeMultiplier(), 0.5f);
}

}  // namespace
