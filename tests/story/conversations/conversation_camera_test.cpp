/*
 * Runs conversation graphs in a test world and checks which camera requests they place on the lead
 * player's rig and what the rig's camera then shows. A started run asks for a framing computed
 * from the speaker; a node that carries a shot adds a second request ranked above it, and the
 * free-roam camera stays underneath as the fallback. Requests change as nodes begin or the run
 * stops, while the camera itself is read after frames have been stepped. The later tests cover the
 * shared fill-light rig, reached through static functions, and drive the older camera rig through
 * its own behaviours.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "conversation_world.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/transform.h"
#include "foundation/flow/quitting.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "player/camera/legacy_rig_world.h"
#include "story/conversations/cam_behav_conversation.h"
#include "story/conversations/cam_behav_convo_custom.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/con_act_wait.h"
#include "story/conversations/conversation_camera_shot.h"
#include "story/conversations/conversation_lighting_rig.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace conversation_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using ::testing::ElementsAre;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A quaternion and its negation describe the same rotation, so the dot product may come out as 1
// or -1 for equal rotations. Taking its absolute value accepts both signs, where comparing
// component by component would reject one of them.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

ConAct_Speak::Staging ReturnToNormalCamera() {
    ConAct_Speak::Staging staging;
    staging.returnToNormalCamera = true;
    return staging;
}

// A lead player with the camera rig and the free-roam camera, and characters to frame.
class ConversationCameraTest : public ConversationWorld {
protected:
    void SetUp() override {
        veyran::content::HeroOptions options;
        options.position = {20, 0, -20};  // away from whoever is framed
        // BuildHero runs this hook while it assembles the hero, and it is the one place where
        // `player` is set. Adding the component is not the whole job: the list is how BuildHero
        // learns of the behaviour.
        options.extra = [this](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
            player = hero.AddComponent<Actor_Conversation>();
            player->SetCharacterData(engine::Assets::Create<CharacterData>("Player1"));
            behaviours.push_back(player);
        };
        hero = veyran::content::BuildHero(options);
        rig = hero.cameraRig;
        // A fatal failure in SetUp makes GoogleTest skip the test body, which matters because the
        // helpers below dereference `rig` without checking it.
        ASSERT_NE(rig, nullptr);
    }

    // A character standing at `feet`, turned to `yaw`, who has no camera.
    Actor_Conversation* MakeCharacter(const std::string& asset, const Vector3& feet, float yaw,
                                      float headHeight = 1.5f) {
        Speaker s = MakeSpeaker(asset, engine::Assets::Create<CharacterData>(asset), false);
        // The object's origin is the character's feet and the head height is measured up from
        // there. Both camera rigs work from a point 0.25 m under the head, so feet at 0 with a 1.5
        // m head put that point at 1.25.
        s.object->transform().SetPositionAndRotation(feet, engine::math::YawRotation(yaw));
        s.conversation->SetHeadHeight(headHeight);
        return s.conversation;
    }

    // A shot's own transform and field of view are the view it asks for. Tests keep the returned
    // pointer so that they can move the shot afterwards and see whether the camera comes along.
    ConversationCameraShot* MakeShot(const Vector3& position, const Quaternion& rotation, float fov) {
        auto* shot = engine::GameObject::Create("Shot")->AddComponent<ConversationCameraShot>();
        shot->transform().SetPositionAndRotation(position, rotation);
        shot->SetFov(fov);
        return shot;
    }

    // The line is addressed to the lead player and is not linked to other nodes until the caller
    // chains it. It takes the character from an actor, so a line for a character nobody plays has
    // to be built by hand.
    ConAct_Speak* Line(Conversation* conversation, Actor_Conversation* speaker, const std::string& text) {
        auto* line = AddNode<ConAct_Speak>(conversation, "Line");
        line->SetCharacters(speaker->characterData(), player->characterData());
        line->SetText(text);
        return line;
    }

    // The rig's requests by tag, highest first.
    std::vector<std::string> Requests() const {
        std::vector<std::string> tags;
        for (const CameraSource* request : rig->cameraSources()) tags.push_back(request->tag);
        return tags;
    }
    // These three read what the rig has applied to its holder and camera rather than what a
    // request asks for. Step frames before using them, or they may still show the view from before
    // the last change.
    Vector3 CameraPosition() const { return rig->cameraHolder()->position(); }
    Quaternion CameraRotation() const { return rig->cameraHolder()->rotation(); }
    float CameraFov() const { return rig->camera()->fieldOfView(); }

    veyran::content::Hero hero;
    Actor_Conversation* player = nullptr;
    Actor_Camera2* rig = nullptr;
};

// ---- speaker framing -----------------------------------------------------------------------------

struct FramingCase {
    const char* name;
    // The side from which the speaker is filmed follows from this asset: the cases for Player2 and
    // Elder at the origin have the same pose and height, yet expect mirrored cameras.
    const char* asset;  // the speaker's character asset
    Vector3 feet;
    float yaw;
    float headHeight;
    Vector3 camera;
    float cameraYaw;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class ConversationFramingTest : public ConversationCameraTest,
                                public ::testing::WithParamInterface<FramingCase> {};

TEST_P(ConversationFramingTest, ASpokenLineIsFramedBesideItsSpeakerThroughTheRig) {
    const FramingCase& c = GetParam();
    Actor_Conversation* speaker = MakeCharacter(c.asset, c.feet, c.yaw, c.headHeight);
    Conversation* conversation = MakeConversation(Type::MissionDialogue, false);
    Chain({Line(conversation, speaker, "Well met."), AddNode<HoldNode>(conversation)});
    conversation->StartConversation(hero.actor);

    ASSERT_NE(player->cameraSourceConvo(), nullptr);
    // Checked before any frame has been stepped: the request has to be complete when
    // StartConversation returns. The rig's own output is compared further down, once it has had
    // frames in which to apply the request.
    const CameraSource& request = *player->cameraSourceConvo();
    EXPECT_EQ(request.priorityLevel(), CameraPriorityLevel::Conversation);
    EXPECT_EQ(request.tag, "Conversation");
    EXPECT_TRUE(request.raycastBlocking);
    EXPECT_FALSE(request.raycastSmoothing);
    ExpectNear(request.position, c.camera);
    ExpectSameRotation(request.rotation, engine::math::YawRotation(c.cameraYaw));
    EXPECT_FLOAT_EQ(request.fov, 25);

    StepFrames(2);
    EXPECT_THAT(Requests(), ElementsAre("Conversation", "FreeRoam")) << "above the free-roam camera";
    ExpectNear(CameraPosition(), c.camera);
    ExpectSameRotation(CameraRotation(), engine::math::YawRotation(c.cameraYaw));
    EXPECT_NEAR(CameraFov(), 25, 1e-4f);
}

// At yaw 0 the camera stands 4 m from the speaker, swung 30 degrees aside: x = 4 sin 30 = 2 and z
// = 4 cos 30 = 3.4641. The nudge takes 0.32 off x, leaving 1.68, and the camera looks back at yaw
// 180 + 32 = 212; the other side mirrors this to -1.68 and 148. Turning the speaker by 90 maps (x,
// z) to (z, -x), hence 10 + 3.4641 and -1.68. For the tall speaker the height is 2 + 2 - 0.25 =
// 3.75.
INSTANTIATE_TEST_SUITE_P(
    Speakers, ConversationFramingTest,
    ::testing::Values(
        FramingCase{"PlayerAtOrigin", "Player2", {0, 0, 0}, 0, 1.5f, {1.68f, 1.25f, 3.4641f}, 212},
        FramingCase{"OtherAtOrigin", "Elder", {0, 0, 0}, 0, 1.5f, {-1.68f, 1.25f, 3.4641f}, 148},
        // Facing +x, the swing and the sideways nudge turn with him.
        FramingCase{"PlayerFacingEast", "Player2", {10, 0, 0}, 90, 1.5f, {13.4641f, 1.25f, -1.68f}, 302},
        FramingCase{"OtherFacingEastTall", "Elder", {10, 2, 0}, 90, 2.0f, {13.4641f, 3.75f, 1.68f}, 238}),
    veyran::testing::CaseName());

TEST_F(ConversationCameraTest, TheFramingFollowsTheSpeakerAndHoldsWhenNoActorPlaysHim) {
    Actor_Conversation* elder = MakeCharacter("Elder", {0, 0, 0}, 0);
    auto* ghost = engine::Assets::Create<CharacterData>("Ghost");  // nobody plays him
    Conversation* conversation = MakeConversation(Type::Cutscene, false);
    ConAct_Speak* first = Line(conversation, elder, "First.");
    ConAct_Speak* unplayed = AddNode<ConAct_Speak>(conversation, "Unplayed");
    unplayed->SetCharacters(ghost, player->characterData());
    unplayed->SetText("Who speaks?");
    Chain({first, unplayed, AddNode<HoldNode>(conversation)});
    conversation->StartConversation(hero.actor);
    ASSERT_EQ(conversation->currentConversationAction(), first);

    elder->actor()->transform().SetPosition({0, 0, 10});
    StepFrames(1);
    ExpectNear(player->cameraSourceConvo()->position, {-1.68f, 1.25f, 13.4641f});

    ASSERT_EQ(veyran::testing::AdvanceConversation(*conversation), unplayed);
    // Elder moves again although he no longer speaks. If the framing still followed him, z would
    // read 33.4641; staying at 13.4641 shows that a speaker without an actor leaves the last
    // framing in place.
    elder->actor()->transform().SetPosition({0, 0, 30});
    StepFrames(1);
    ExpectNear(player->cameraSourceConvo()->position, {-1.68f, 1.25f, 13.4641f});
}

TEST_F(ConversationCameraTest, EachStartReplacesTheFramingAndTheStopTakesBothRequestsAway) {
    Actor_Conversation* elder = MakeCharacter("Elder", {0, 0, 0}, 0);
    ConversationCameraShot* shot = MakeShot({5, 5, 5}, engine::math::YawRotation(45), 40);
    Conversation* first = MakeConversation(Type::MissionDialogue, false);
    ConAct_Speak* line = Line(first, elder, "Hold there.");
    line->SetCameraShot(shot);
    Chain({line, AddNode<HoldNode>(first)});
    first->StartConversation(hero.actor);
    EXPECT_THAT(Requests(), ElementsAre("ConversationCustom", "Conversation", "FreeRoam"));

    Conversation* second = MakeConversation(Type::Cutscene, false);
    Chain({Line(second, elder, "Again."), AddNode<HoldNode>(second)});
    // The first run has not been stopped by hand, so this start has to clear both of its requests.
    // A leftover would show as a second Conversation tag or as ConversationCustom at the front.
    second->StartConversation(hero.actor);
    ASSERT_NE(player->cameraSourceConvo(), nullptr);
    EXPECT_THAT(Requests(), ElementsAre("Conversation", "FreeRoam"))
        << "one framing; the first run's shot went";

    // The stop is announced while the run's framing still holds the camera, and taken away after.
    std::vector<std::string> heldAtTheStop;
    // Added after the second start, so a stop announced for the first run cannot fill the list.
    // The requests are copied inside the callback because they are gone by the time
    // StopConversation returns.
    player->stopConversationEvent().AddListener(
        Corvo::Common::Utility::Listener<Conversation*>([&](Conversation*) { heldAtTheStop = Requests(); }));
    second->StopConversation();
    EXPECT_THAT(heldAtTheStop, ElementsAre("Conversation", "FreeRoam"));
    EXPECT_EQ(player->cameraSourceConvo(), nullptr);
    EXPECT_THAT(Requests(), ElementsAre("FreeRoam"));
    StepFrames(2);
    EXPECT_NEAR(CameraFov(), 60, 1e-3f) << "the free-roam camera has it back";
}

// ---- custom shots --------------------------------------------------------------------------------

TEST_F(ConversationCameraTest, AShotOutlivesItsWaitUntilALineReturnsToTheSpeaker) {
    Actor_Conversation* elder = MakeCharacter("Elder", {0, 0, 0}, 0);
    ConversationCameraShot* shot = MakeShot({3, 4, 5}, engine::math::Euler(10, 70, 0), 35);
    Conversation* conversation = MakeConversation(Type::Cutscene, false);
    auto* wait = AddNode<ConAct_Wait>(conversation, "Wait");
    wait->SetWaitTime(10);
    wait->SetCameraShot(shot);
    ConAct_Speak* plain = Line(conversation, elder, "Plain.");
    ConAct_Speak* back = Line(conversation, elder, "Back.");
    back->SetStaging(ReturnToNormalCamera());
    Chain({wait, plain, back, AddNode<HoldNode>(conversation)});
    conversation->StartConversation(hero.actor);

    ASSERT_EQ(conversation->currentConversationAction(), wait);
    ASSERT_NE(player->cameraSourceCustom(), nullptr);
    EXPECT_EQ(player->cameraSourceCustom()->priorityLevel(), CameraPriorityLevel::CustomConvoShot);
    EXPECT_FALSE(player->cameraSourceCustom()->raycastBlocking);
    StepFrames(2);
    ExpectNear(CameraPosition(), {3, 4, 5});
    ExpectSameRotation(CameraRotation(), engine::math::Euler(10, 70, 0));
    EXPECT_NEAR(CameraFov(), 35, 1e-4f);

    // An animated shot carries the camera while its node runs...
    shot->transform().SetPosition({3, 6, 5});
    shot->SetFov(50);
    StepFrames(2);
    ExpectNear(CameraPosition(), {3, 6, 5});
    EXPECT_NEAR(CameraFov(), 50, 1e-4f);

    // ...and no longer once a line without a shot runs, which keeps the shot.
    ASSERT_EQ(veyran::testing::AdvanceConversation(*conversation), plain);
    // Moving the shot now must have no effect. The view stays at {3, 6, 5}, the last pose taken
    // while the wait was running, even though the custom request itself is still in place.
    shot->transform().SetPosition({9, 9, 9});
    StepFrames(2);
    EXPECT_THAT(Requests(), ElementsAre("ConversationCustom", "Conversation", "FreeRoam"));
    ExpectNear(CameraPosition(), {3, 6, 5});

    ASSERT_EQ(veyran::testing::AdvanceConversation(*conversation), back);
    // The custom request goes as the line begins, before any frame is stepped. The speaker framing
    // was requested beneath it all along, so the camera then lands on the Elder values for yaw 0.
    EXPECT_EQ(player->cameraSourceCustom(), nullptr);
    StepFrames(2);
    EXPECT_THAT(Requests(), ElementsAre("Conversation", "FreeRoam"));
    ExpectNear(CameraPosition(), {-1.68f, 1.25f, 3.4641f});
    EXPECT_NEAR(CameraFov(), 25, 1e-4f);
}

TEST_F(ConversationCameraTest, ALineThatReturnsAndNamesAShotTakesTheNewShot) {
    Actor_Conversation* elder = MakeCharacter("Elder", {0, 0, 0}, 0);
    ConversationCameraShot* oldShot = MakeShot({1, 1, 1}, engine::math::Identity(), 40);
    ConversationCameraShot* newShot = MakeShot({-2, 3, 7}, engine::math::YawRotation(-90), 55);
    Conversation* conversation = MakeConversation(Type::MissionDialogue, false);
    ConAct_Speak* first = Line(conversation, elder, "Look.");
    first->SetCameraShot(oldShot);
    ConAct_Speak* second = Line(conversation, elder, "Now here.");
    // Both settings sit on one line, so the return has to drop the old shot before the new one is
    // requested. In the reverse order the line would remove its own shot and the camera would fall
    // back to the speaker.
    second->SetStaging(ReturnToNormalCamera());
    second->SetCameraShot(newShot);
    Chain({first, second, AddNode<HoldNode>(conversation)});
    conversation->StartConversation(hero.actor);
    ASSERT_EQ(conversation->currentConversationAction(), first);
    ASSERT_EQ(veyran::testing::AdvanceConversation(*conversation), second);
    ASSERT_NE(player->cameraSourceCustom(), nullptr);
    EXPECT_THAT(Requests(), ElementsAre("ConversationCustom", "Conversation", "FreeRoam"))
        << "the old shot left";
    StepFrames(2);
    ExpectNear(CameraPosition(), {-2, 3, 7});
    ExpectSameRotation(CameraRotation(), engine::math::YawRotation(-90));
    EXPECT_NEAR(CameraFov(), 55, 1e-4f);
}

struct LightTypeCase {
    const char* name;
    Type type;
    // The first three cases leave this on, so there it is the type that rules the framing out. The
    // last uses MissionDialogue, which is framed in the tests above, and loses the framing through
    // this switch.
    bool useConversationCamera;
};

class ConversationCameraTypeTest : public ConversationCameraTest,
                                   public ::testing::WithParamInterface<LightTypeCase> {};

TEST_P(ConversationCameraTypeTest, WithoutTheFramingAShotStillTakesTheCameraUntilTheEnd) {
    const LightTypeCase& c = GetParam();
    Actor_Conversation* elder = MakeCharacter("Elder", {0, 0, 0}, 0);
    ConversationCameraShot* shot = MakeShot({0, 2, -6}, engine::math::Identity(), 45);
    Conversation* conversation = MakeConversation(c.type, false);
    conversation->SetUseConversationCamera(c.useConversationCamera);
    ConAct_Speak* line = Line(conversation, elder, "Over here!");
    line->SetCameraShot(shot);
    Chain({line, AddNode<HoldNode>(conversation)});
    conversation->StartConversation(hero.actor);
    StepFrames(3);

    EXPECT_EQ(player->cameraSourceConvo(), nullptr);
    EXPECT_THAT(Requests(), ElementsAre("ConversationCustom", "FreeRoam"));
    ExpectNear(CameraPosition(), {0, 2, -6});

    conversation->StopConversation();
    EXPECT_THAT(Requests(), ElementsAre("FreeRoam"));
}

INSTANTIATE_TEST_SUITE_P(Types, ConversationCameraTypeTest,
                         ::testing::Values(LightTypeCase{"Tutorial", Type::Tutorial, true},
                                           LightTypeCase{"CombatGrunt", Type::CombatGrunt, true},
                                           LightTypeCase{"MissionQuip", Type::MissionQuip, true},
                                           LightTypeCase{"DialogueWithoutIt", Type::MissionDialogue, false}),
                         veyran::testing::CaseName());

TEST_F(ConversationCameraTest, CharactersWithoutACameraGetNoRequests) {
    Actor_Conversation* elder = MakeCharacter("Elder", {0, 0, 0}, 0);
    Conversation* conversation = MakeConversation(Type::MissionDialogue, false);
    ConAct_Speak* line = Line(conversation, elder, "Hm.");
    line->SetCameraShot(MakeShot({1, 2, 3}, engine::math::Identity(), 30));
    // Started without a lead actor, so nobody with a camera rig takes part. The line carries a
    // shot and its type allows framing, which leaves the lack of a camera as the reason why both
    // requests stay null.
    conversation->StartConversation(nullptr);
    ASSERT_EQ(conversation->currentConversationAction(), line);
    ASSERT_NE(elder->currentConversation(), nullptr) << "his line brought him in";
    EXPECT_EQ(elder->cameraSourceConvo(), nullptr);
    EXPECT_EQ(elder->cameraSourceCustom(), nullptr);
}

TEST_F(ConversationCameraTest, AShotDropsItsPreviewCameraWhenItStarts) {
    ConversationCameraShot* shot = MakeShot({0, 0, 0}, engine::math::Identity(), 60);
    engine::GameObject* preview = engine::GameObject::Create("Preview Cam");
    // Parenting order matters here: the preview is attached first and so becomes the first child,
    // the one that the shot destroys when it starts.
    preview->transform().SetParent(&shot->transform(), false);
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    marker->transform().SetParent(&shot->transform(), false);
    // The refs are taken before the frames run because they turn false once their object is
    // destroyed; the raw pointer to the preview would dangle by then.
    const engine::Ref<engine::GameObject> previewRef(preview), markerRef(marker);
    StepFrames(2);
    EXPECT_FALSE(previewRef) << "only the first child is the preview";
    EXPECT_TRUE(markerRef);
}

// ---- lighting rig --------------------------------------------------------------------------------

TEST_F(ConversationCameraTest, TheLightingRigIsPlacedAndSwitchedOffWhenTheRunMovesOnAndOnQuit) {
    // Without a rig nothing happens.
    ConversationLightingRig::PlaceLightingRig({1, 2, 3}, engine::math::Identity());
    ConversationLightingRig::DisableLightingRig();
    EXPECT_EQ(ConversationLightingRig::lightingRig(), nullptr);

    engine::GameObject* lights = engine::GameObject::Create("Fill Lights");
    lights->SetActive(false);
    engine::GameObject* holder = engine::GameObject::Create("Lighting");
    holder->SetActive(false);  // so it wakes with its reference set, as a loaded scene's would
    holder->AddComponent<ConversationLightingRig>()->SetLightingRigReference(lights);
    holder->SetActive(true);
    ASSERT_EQ(ConversationLightingRig::lightingRig(), lights);

    ConversationLightingRig::PlaceLightingRig({1, 2, 3}, engine::math::YawRotation(30));
    EXPECT_TRUE(lights->activeSelf());
    ExpectNear(lights->transform().position(), {1, 2, 3});
    ExpectSameRotation(lights->transform().rotation(), engine::math::YawRotation(30));

    // The runner switches it off as it moves past a finished node.
    Conversation* conversation = MakeConversation(Type::CombatGrunt, false);
    auto* first = AddNode<HoldNode>(conversation, "First");
    auto* second = AddNode<HoldNode>(conversation, "Second");
    Chain({first, second});
    conversation->StartConversation(hero.actor);
    StepFrames(3);
    // Lit while the first node is still holding. The release then lets that node finish, so the
    // light going out can be put down to the runner's step to the second node.
    ConversationLightingRig::PlaceLightingRig({4, 5, 6}, engine::math::Identity());
    first->release = true;
    StepFrames(2);
    ASSERT_EQ(conversation->currentConversationAction(), second);
    EXPECT_FALSE(lights->activeSelf());

    // Lit again because the runner has just switched it off; without this the last check would
    // hold even if quitting did nothing.
    ConversationLightingRig::PlaceLightingRig({4, 5, 6}, engine::math::Identity());
    ConversationLightingRig::Initialize();
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_FALSE(lights->activeSelf());
}

// ---- the older camera rig ------------------------------------------------------------------------

class LegacyConversationCameraTest : public ConversationCameraTest {
protected:
    // The base SetUp comes first because `player`, which Line uses, is set there. The older rig is
    // then added beside the hero's and is driven by camera behaviours rather than by requests.
    void SetUp() override {
        ConversationCameraTest::SetUp();
        legacy = camera_test::MakeLegacyRig(world(), "Legacy");
    }
    camera_test::LegacyRig legacy;
};

TEST_F(LegacyConversationCameraTest, TheConversationBehaviourFramesTheSpeakerAndLightsHim) {
    Actor_Conversation* speaker = MakeCharacter("Player2", {0, 0, 0}, 0);
    engine::GameObject* lights = engine::GameObject::Create("Fill Lights");
    lights->SetActive(false);
    engine::GameObject* holder = engine::GameObject::Create("Lighting");
    holder->SetActive(false);
    holder->AddComponent<ConversationLightingRig>()->SetLightingRigReference(lights);
    holder->SetActive(true);

    Conversation* conversation = MakeConversation(Type::Cutscene, false);
    ConAct_Speak::Staging staging;
    staging.useFillLight = true;
    ConAct_Speak* first = Line(conversation, speaker, "Light me first.");
    first->SetStaging(staging);
    ConAct_Speak* line = Line(conversation, speaker, "Light me.");
    line->SetStaging(staging);
    Chain({first, line, AddNode<HoldNode>(conversation)});

    auto* behaviour = engine::GameObject::Create("Convo Cam")->AddComponent<CamBehav_Conversation>();
    // Ties the behaviour to the run before it starts, yet the first line goes unnoticed because
    // the behaviour is not on a rig. That is why two lines are needed: the second begins after
    // AddCameraBehaviour and is the one taken up.
    behaviour->InitializeConversation(conversation);
    conversation->StartConversation(nullptr);
    ASSERT_EQ(conversation->currentConversationAction(), first);
    EXPECT_EQ(behaviour->speakingActor(), nullptr) << "without priority it ignores lines";

    legacy.rig->AddCameraBehaviour(behaviour);
    ASSERT_EQ(veyran::testing::AdvanceConversation(*conversation), line);
    EXPECT_EQ(behaviour->speakingActor(), speaker);
    const Actor_Camera::CameraState& state = legacy.rig->currentCameraState();
    EXPECT_FLOAT_EQ(state.fieldOfView, 30);
    EXPECT_TRUE(state.raycastBlocking);
    EXPECT_FALSE(state.raycastBlockingSmoothing);
    EXPECT_TRUE(lights->activeSelf());
    ExpectNear(lights->transform().position(), {0, 1.5f, 0});
    ExpectSameRotation(lights->transform().rotation(), engine::math::YawRotation(210));

    // Worked out: 4 m at 8 degrees gives 3.9611 level and 0.5567 up, so the height is 1.25 +
    // 0.5567 = 1.8067. Going back along yaw 210 adds 1.9805 to x and 3.4304 to z, and the step
    // aside changes them by about -0.288 and +0.167, which gives 1.692 and 3.597.
    StepFrames(2);
    // 4 m back and 8 degrees down from 0.25 m below his head, a third of a metre aside, turned 210.
    ExpectNear(legacy.holder->transform().position(), {1.6921f, 1.8067f, 3.5968f});
    // The older rig shows its state 2.5 degrees wider while no hit has just landed.
    EXPECT_NEAR(legacy.camera->fieldOfView(), 30 + Actor_Camera::kRestFovWidening, 1e-4f);

    speaker->actor()->transform().SetPosition({0, 0, 10});
    StepFrames(2);
    ExpectNear(legacy.holder->transform().position(), {1.6921f, 1.8067f, 13.5968f});
}

TEST_F(LegacyConversationCameraTest, TheCustomBehaviourHoldsTheRigOnTheShotAndFollowsIt) {
    Actor_Conversation* speaker = MakeCharacter("Elder", {0, 0, 0}, 0);
    ConversationCameraShot* shot = MakeShot({2, 3, 4}, engine::math::YawRotation(120), 45);
    Conversation* conversation = MakeConversation(Type::Cutscene, false);
    auto* wait = AddNode<ConAct_Wait>(conversation, "Wait");
    wait->SetCameraShot(shot);
    ConAct_Speak* plain = Line(conversation, speaker, "No shot.");

    auto* behaviour = engine::GameObject::Create("Custom Cam")->AddComponent<CamBehav_ConvoCustom>();
    legacy.rig->AddCameraBehaviour(behaviour);
    behaviour->InitializeConversationAction(plain);
    EXPECT_EQ(behaviour->camShot(), nullptr);
    behaviour->InitializeConversationAction(wait);
    EXPECT_EQ(behaviour->camShot(), shot);
    EXPECT_FALSE(legacy.rig->currentCameraState().raycastBlocking);

    StepFrames(2);
    ExpectNear(legacy.holder->transform().position(), {2, 3, 4});
    ExpectSameRotation(legacy.holder->transform().rotation(), engine::math::YawRotation(120));
    EXPECT_NEAR(legacy.camera->fieldOfView(), 45 + Actor_Camera::kRestFovWidening, 1e-4f);

    // The behaviour keeps reading the shot: one step is enough for both the new position and the
    // new angle, which shows as 20 + 2.5 = 22.5 degrees.
    shot->transform().SetPosition({2, 5, 4});
    shot->SetFov(20);
    StepFrames(1);
    ExpectNear(legacy.holder->transform().position(), {2, 5, 4});
    EXPECT_NEAR(legacy.camera->fieldOfView(), 20 + Actor_Camera::kRestFovWidening, 1e-4f);
}

}  // namespace
}  // namespace conversation_test
