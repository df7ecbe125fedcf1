/*
 * Drives the on-screen button prompt from the outside: a test adds prompts to the actor, steps
 * frames so the widget picks one, and then reads the scene objects the widget changed. The fixture
 * wires actor, camera, canvas and widget together, and its helpers turn world points into expected
 * canvas positions. Prompts belong to the test that made them, so ending a prompt's life is one of
 * the ways to take it off the screen. The tests step a frame before reading button, icon or arrow,
 * while press feedback and CanDisplay are read at once.
 */
#include "story/interaction/hud_button_prompt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/heroes/hero_builder.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/hud_interaction.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"

namespace {

using veyran::testing::PrintTo;

// A HUD over a camera at the origin looking along +z, on a 1000 x 600 canvas, for an actor with a
// prompt group.
class HUDButtonPromptTest : public veyran::testing::RuntimeTest {
public:
    HUDButtonPromptTest() {
        // The keyboard shows its own icon for each action.
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        auto* keyboard = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        // Each icon's sprite is named after its action, so the icon test can tell which action is
        // shown by comparing the sprite's name with the action string.
        for (const char* action : {"Character.Interact", "Character.AlienAbility1"})
            keyboard->AddDeviceButtonIcon({action, engine::Assets::Create<engine::Sprite>(action), ""});
        globals->keyboardDevice = keyboard;
        engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);

        engine::GameObject* actorObject = engine::GameObject::Create("Jory");
        {
            // The braces end this batch right after the behaviour list is set, before the camera
            // and the HUD are made.
            engine::CreationBatch batch(world());
            actor = actorObject->AddComponent<Actor>();
            prompts = actorObject->AddComponent<Actor_ButtonPrompt>();
            conversation = actorObject->AddComponent<Actor_Conversation>();
            ActorBehaviour* input = veyran::content::AddHeroInput(*actorObject, false).input;
            actor->SetActorBehaviours({input, prompts, conversation});
        }
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        auto* canvas = canvasObject->AddComponent<engine::RectTransform>();
        canvas->SetAnchorMax({0, 0});
        // The same 1000 and 600 are written out again in Projected, so a change here needs a
        // change there.
        canvas->SetOffsetMax({1000, 600});

        engine::GameObject* hudObject = engine::GameObject::Create("HUD");
        // Lives until the constructor returns, so all the widget's references, the actor and the
        // camera are set before the batch ends.
        engine::CreationBatch batch(world());
        hud = hudObject->AddComponent<HUD>();
        engine::GameObject* widgetObject = Child(hudObject, "ButtonPrompt");
        widget = widgetObject->AddComponent<HUD_ButtonPrompt>();
        shown = Child(widgetObject, "Shown");
        widget->SetParentObject(shown);
        button = Image(shown, "Button");
        arrow = Image(shown, "Arrow");
        animator = shown->AddComponent<engine::Animator>();
        normal = engine::Assets::Create<engine::AnimatorController>("Prompt");
        spam = engine::Assets::Create<engine::AnimatorController>("Prompt Spam");
        widget->SetButtonImage(button);
        widget->SetArrowImage(arrow);
        widget->SetAnimator(animator);
        widget->SetAnimationControllers(normal, spam);
        widget->SetCanvasRectTransform(canvas);
        hud->SetCurrentActor(actor);
        hud->AssignToCamera(camera);
    }

    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent->transform(), false);
        return child;
    }
    static engine::Image* Image(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* object = Child(parent, name);
        object->AddComponent<engine::RectTransform>();
        return object->AddComponent<engine::Image>();
    }

    // The caller must keep the returned pointer: the actor's list gets only a raw pointer, and
    // destroying the prompt takes it off the screen. A test that dropped the result would have no
    // prompt left to show.
    std::unique_ptr<ButtonPrompt> Add(const std::string& tag, ButtonPromptPriorityLevel level,
                                      const engine::Vector3& at, bool spammer = false, bool edge = false,
                                      const std::string& button = "Character.Interact") {
        auto prompt = std::make_unique<ButtonPrompt>(tag, level, button, at, spammer, edge);
        prompts->AddButtonPrompt(prompt.get());
        return prompt;
    }

    engine::Vector2 ButtonAt() const {
        return button->GetComponent<engine::RectTransform>()->anchoredPosition();
    }
    void ExpectButtonAt(const engine::Vector2& expected) const {
        EXPECT_NEAR(ButtonAt().x, expected.x, 1e-2);
        EXPECT_NEAR(ButtonAt().y, expected.y, 1e-2);
    }
    bool ArrowShown() const { return arrow->gameObject().activeSelf(); }
    float ArrowAngle() const { return arrow->transform().localEulerAngles().z; }
    // Where the camera puts a world point, in canvas units from the centre.
    engine::Vector2 Projected(const engine::Vector3& at) const {
        const engine::Vector3 v = camera->WorldToViewportPoint(at);
        // Viewport coordinates run from 0 to 1 with the middle at 0.5, so a point at (0.75, 0.5)
        // comes out at (250, 0).
        return {(v.x - 0.5f) * 1000, (v.y - 0.5f) * 600};
    }

    Actor* actor = nullptr;
    Actor_ButtonPrompt* prompts = nullptr;
    Actor_Conversation* conversation = nullptr;
    engine::Camera* camera = nullptr;
    HUD* hud = nullptr;
    HUD_ButtonPrompt* widget = nullptr;
    engine::GameObject* shown = nullptr;
    engine::Image* button = nullptr;
    engine::Image* arrow = nullptr;
    engine::Animator* animator = nullptr;
    engine::AnimatorController* normal = nullptr;
    engine::AnimatorController* spam = nullptr;
};

TEST_F(HUDButtonPromptTest, ShowsTheHighestPromptWithItsAnimationAndPressFeedback) {
    StepFrames(1);
    EXPECT_FALSE(animator->GetBool("Present"));
    const engine::Vector3 lever(1, 0.5f, 5);
    auto interact = Add("Interaction", ButtonPromptPriorityLevel::Interaction, lever);
    StepFrames(1);
    EXPECT_TRUE(animator->GetBool("Present"));
    EXPECT_EQ(animator->runtimeAnimatorController(), normal);
    ExpectButtonAt(Projected(lever));
    EXPECT_FALSE(ArrowShown());

    const engine::Vector3 hole(-2, 0, 4);
    auto dig = Add("Dig", ButtonPromptPriorityLevel::Dig, hole, true);
    StepFrames(1);
    EXPECT_EQ(animator->runtimeAnimatorController(), spam);
    ExpectButtonAt(Projected(hole));
    // A prompt with the spammer flag gives no press feedback even while it is the one shown, so
    // the single check after both calls covers two cases.
    dig->ButtonPressed();
    interact->ButtonPressed();  // not shown: no feedback either
    EXPECT_FALSE(animator->GetTrigger("Press"));

    dig.reset();  // the ability lets go of its prompt: the interaction's shows again
    StepFrames(1);
    EXPECT_EQ(animator->runtimeAnimatorController(), normal);
    ExpectButtonAt(Projected(lever));
    interact->ButtonPressed();
    EXPECT_TRUE(animator->GetTrigger("Press"));

    interact->Destroy();  // present for a moment after the last prompt goes, then gone
    // One frame must be too short for the hold to run out, and six frames in all must be enough,
    // so the hold's length has to lie between the two.
    StepFrames(1);
    EXPECT_TRUE(animator->GetBool("Present"));
    StepFrames(5);
    EXPECT_FALSE(animator->GetBool("Present"));
    EXPECT_FALSE(ArrowShown());
}

TEST_F(HUDButtonPromptTest, ShowsTheIconOfThePromptsActionOnThePlayersDevice) {
    auto interact = Add("Interaction", ButtonPromptPriorityLevel::Interaction, {0, 0, 5});
    StepFrames(1);
    ASSERT_NE(button->sprite().Get(), nullptr);
    EXPECT_EQ(button->sprite()->name(), "Character.Interact");
    // Placed at the same point as the first prompt, so only the icon can tell the two apart.
    auto smash =
        Add("Smash", ButtonPromptPriorityLevel::Smashing, {0, 0, 5}, false, false, "Character.AlienAbility1");
    StepFrames(1);
    EXPECT_EQ(button->sprite()->name(), "Character.AlienAbility1");
    smash.reset();
    StepFrames(1);
    EXPECT_EQ(button->sprite()->name(), "Character.Interact");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(HUDButtonPromptTest, APromptBehindTheCameraLeavesTheButtonWhereItWas) {
    auto prompt = Add("Interaction", ButtonPromptPriorityLevel::Interaction, {1, 0, 5});
    StepFrames(1);
    const engine::Vector2 before = ButtonAt();
    // Moves the prompt from 5 in front of the camera to 5 behind it, without the edge flag. With
    // that flag the widget shows an arrow instead, as the table test below covers.
    prompt->UpdatePosition({1, 0, -5});
    StepFrames(1);
    // Exact equality, without the tolerance of ExpectButtonAt, because the old position has to
    // stay as it was.
    EXPECT_EQ(ButtonAt(), before);
    EXPECT_FALSE(ArrowShown());
}

// One row of the edge table. Angles count from straight up: 0 is up, -90 is right and 180 is down.
// The angle is read only when arrow is true, so its value in the row without an arrow has no
// effect.
struct EdgeCase {
    std::string name;
    engine::Vector3 at;        // world position of the prompt
    bool arrow;                // the arrow shows
    float angle;               // degrees about the view axis, when it shows
    engine::Vector2 expected;  // where the button sits, canvas units from the centre
};

class HUDStuckPromptTest : public HUDButtonPromptTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(HUDStuckPromptTest, StaysWithinTheRingAndPointsTowardItsPosition) {
    auto prompt = Add("Grapple", ButtonPromptPriorityLevel::Grapple, GetParam().at, false, true);
    StepFrames(1);
    EXPECT_EQ(ArrowShown(), GetParam().arrow);
    if (GetParam().arrow) {
        // std::remainder folds whole turns away: a reported 270 against an expected -90 differs by
        // 360, which becomes 0.
        EXPECT_NEAR(std::remainder(ArrowAngle() - GetParam().angle, 360.0f), 0, 1e-3);
    }
    // Points far to the right and far up both end 175 units from the centre, although the canvas
    // is wider than it is high, so the limit is a circle and not the canvas's own shape. A point
    // straight behind has no sideways direction, and there the button stays at the centre with the
    // arrow pointing down.
    ExpectButtonAt(GetParam().expected);
    EXPECT_EQ(button->transform().localScale(), engine::Vector3(1, 1, 1));  // no pulse at the edge
}

// Straight behind, and behind to the right: the arrow points down and right, never toward the lower
// left, where negating the raw viewport coordinates would send both.
INSTANTIATE_TEST_SUITE_P(Places, HUDStuckPromptTest,
                         ::testing::Values(EdgeCase{"InFrontAtTheCentre", {0, 0, 10}, false, 0, {0, 0}},
                                           EdgeCase{"FarRight", {20, 0, 10}, true, -90, {175, 0}},
                                           EdgeCase{"FarUp", {0, 20, 10}, true, 0, {0, 175}},
                                           EdgeCase{"StraightBehind", {0, 0, -10}, true, 180, {0, 0}},
                                           EdgeCase{"BehindToTheRight", {30, 0, -10}, true, -90, {175, 0}}),
                         veyran::testing::CaseName());

TEST_F(HUDButtonPromptTest, TheFrontWidgetsHideWhileAConversationStopsGameplay) {
    StepFrames(1);  // the HUD starts and binds its widgets to the actor
    engine::GameObject* markerObject = engine::GameObject::Create("Marker");
    auto* marker = markerObject->AddComponent<engine::RectTransform>();
    // This widget is not a child of the HUD, so the test makes the two set-up calls itself,
    // Initialize first to give it the HUD and then the one for the actor's behaviours.
    auto* interaction = engine::GameObject::Create("Interaction")->AddComponent<HUD_Interaction>();
    interaction->SetMarker(marker);
    interaction->Initialize(*hud);
    interaction->AssignActorBehaviours();

    veyran::testing::StartConversation(
        *conversation, Conversation::ConversationType::MissionQuip);  // a quip: gameplay goes on
    EXPECT_TRUE(widget->CanDisplay());
    EXPECT_TRUE(interaction->CanDisplay());
    // Started over the quip without stopping it first, and with the default type, which does halt
    // gameplay.
    veyran::testing::StartConversation(*conversation);
    EXPECT_FALSE(widget->CanDisplay());
    EXPECT_FALSE(interaction->CanDisplay());
    // CanDisplay has already changed its answer without a frame; the objects get a frame to follow
    // before activeSelf is read.
    StepFrames(1);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FALSE(markerObject->activeSelf());  // the marker never shows
    veyran::testing::StopConversation(*conversation);
    // No prompt was added in this test, so an active shown object means that the widget may
    // display again, not that a button is visible.
    StepFrames(1);
    EXPECT_TRUE(shown->activeSelf());
}

}  // namespace
