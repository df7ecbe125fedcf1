/*
 * Runs one set of typed tests over two button-mashing abilities, the smash and the overload; a
 * twin struct for each maps its names, timings and setup onto common names. The fixture builds a
 * floor, a hero and one object within his reach. From there a test presses Start, lets the glide
 * onto the mark finish, and presses jump until the fifteenth hit raises the effect. The object
 * turns done after a delay, and the ability lets go after a longer hold. Other tests break into
 * that path with a dodge press, outside events, an object already in use or a running dash.
 */
#include "forms/abilities/actor_smashing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "content/heroes/hero_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/abilities/actor_overload.h"
#include "forms/ability_objects/overloadable.h"
#include "forms/ability_objects/smashable.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_death_reset.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_grapple.h"
#include "progression/application_config_data.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/missions/missions.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::EventRecorder;

// What the shared tests need of each twin: how to build its object and reach its names.
struct SmashingTwin {
    using Ability = Actor_Smashing;
    using Object = Smashable;
    static constexpr const char* kLayer = "Smashable";
    // Seconds from the fifteenth press until the object counts as done. It has to stay well below
    // kHold, because the long test steps kHold - kEffectDelay - 0.1 in between, here 1.05 s.
    static constexpr float kEffectDelay = 0.5f;
    // Comes to 1.65 s from the fifteenth press. The 0.4 has to match the SetExtraCameraHoldTime
    // call in Make; changing one alone moves the release out of the window the long test checks.
    static constexpr float kHold = 0.4f + 1.25f;  // the wall's extra hold, then the release
    static constexpr CameraPriorityLevel kCamera = CameraPriorityLevel::Smashing;
    static constexpr ButtonPromptPriorityLevel kPrompt = ButtonPromptPriorityLevel::Smashing;
    static constexpr const char* kBeginTag = "Start Smash";
    static constexpr const char* kMashTag = "Smashing";

    // The marks are taken by index: 0 is where the player stands, 1 the start prompt, 2 the
    // mashing prompt, 3 the camera. MakeObject lists its poses in this order.
    static Object* Make(engine::GameObject& root, engine::GameObject& obstacle,
                        const std::vector<engine::GameObject*>& marks) {
        auto* s = root.AddComponent<Smashable>();
        s->SetSmashableObject(&obstacle);
        s->SetSmashParticles(root.AddComponent<engine::ParticleSystem>());
        s->SetPlayerPosition(marks[0]);
        s->SetStartButtonPromptPosition(marks[1]);
        s->SetSmashButtonPromptPosition(marks[2]);
        s->SetCameraPosition(marks[3]);
        s->SetExtraCameraHoldTime(0.4f);
        return s;
    }
    static bool Idle(const Object& o) { return o.currentState() == Smashable::SmashableState::Idle; }
    static bool InProgress(const Object& o) {
        return o.currentState() == Smashable::SmashableState::Smashing;
    }
    static bool Done(const Object& o) { return o.currentState() == Smashable::SmashableState::Smashed; }
    // Starts the object's own sequence without going through the ability, so the object is in
    // progress while the hero's ability is not busy.
    static void StartOnIt(Object& o) { o.BeginSmashing(); }
    static bool Busy(const Ability& a) { return a.smashing(); }
    static constexpr GateState kBusyState = GateState::Smashing;
    static Object* Current(const Ability& a) { return a.currentSmashable(); }
    static Object* Hover(const Ability& a) { return a.hoverSmashable(); }
    static auto& BeginEvent(Ability& a) { return a.smashBeginEvent(); }
    static auto& HitEvent(Ability& a) { return a.smashHitEvent(); }
    static auto& EffectEvent(Ability& a) { return a.smashSmashEvent(); }
    static auto& CancelEvent(Ability& a) { return a.smashCancelEvent(); }
    static float Amount(const Ability& a) { return a.smashAmount(); }
};

// Has to offer the same names as SmashingTwin, because the typed tests reach both abilities
// through them. The object turns done 1.25 s after the last counted press instead of 0.5 s, and
// with no extra hold the release comes at a plain 2 s.
struct OverloadTwin {
    using Ability = Actor_Overload;
    using Object = Overloadable;
    static constexpr const char* kLayer = "Overloadable";
    static constexpr float kEffectDelay = 1.25f;
    static constexpr float kHold = 2;
    static constexpr CameraPriorityLevel kCamera = CameraPriorityLevel::Overloading;
    static constexpr ButtonPromptPriorityLevel kPrompt = ButtonPromptPriorityLevel::Overloading;
    static constexpr const char* kBeginTag = "Start Overload";
    static constexpr const char* kMashTag = "Overload";

    // The obstacle goes unnamed because an Overloadable is given no separate object here; the
    // parameter stays so that MakeObject can call either twin the same way.
    static Object* Make(engine::GameObject& root, engine::GameObject&,
                        const std::vector<engine::GameObject*>& marks) {
        auto* o = root.AddComponent<Overloadable>();
        o->SetOverloadParticles(root.AddComponent<engine::ParticleSystem>());
        o->SetPlayerPosition(marks[0]);
        o->SetStartButtonPromptPosition(marks[1]);
        o->SetOverchargeButtonPromptPosition(marks[2]);
        o->SetCameraPosition(marks[3]);
        return o;
    }
    static bool Idle(const Object& o) { return o.currentState() == Overloadable::OverloadableState::Idle; }
    static bool InProgress(const Object& o) {
        return o.currentState() == Overloadable::OverloadableState::Overloading;
    }
    static bool Done(const Object& o) {
        return o.currentState() == Overloadable::OverloadableState::Overloaded;
    }
    static void StartOnIt(Object& o) { o.BeginOverloading(); }
    static bool Busy(const Ability& a) { return a.overloading(); }
    static constexpr GateState kBusyState = GateState::Overloading;
    static Object* Current(const Ability& a) { return a.currentOverloadable(); }
    static Object* Hover(const Ability& a) { return a.hoverOverloadable(); }
    static auto& BeginEvent(Ability& a) { return a.overloadBeginEvent(); }
    static auto& HitEvent(Ability& a) { return a.overloadHitEvent(); }
    static auto& EffectEvent(Ability& a) { return a.overloadOverloadEvent(); }
    static auto& CancelEvent(Ability& a) { return a.overloadCancelEvent(); }
    static float Amount(const Ability& a) { return a.overchargeAmount(); }
};

// A player at the origin facing +z, and in front of him an object whose collider (on its layer)
// reaches into his 1 m search sphere. The marks: he is to stand at (0.4, 0, 0.3) facing 30 degrees;
// the prompts at 2 m and 1.5 m up; the camera 3 m behind and 2 m up.
template <class Twin>
class MashAbilityTest : public veyran::testing::RuntimeTest {
protected:
    using Ability = typename Twin::Ability;
    using Object = typename Twin::Object;

    // Leaves each test with the hero settled and already hovering the object. The object is made
    // last, and the frames after it give the ability time to find it; tests read the start prompt
    // straight away and rely on this.
    MashAbilityTest() {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Assets::Create<GlobalReferences>("GlobalReferences");
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 m high and centred at -0.5, so its top lies at y = 0. At 40 m across it
        // still reaches under the hero when a test moves him to x = 6.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});

        veyran::content::HeroOptions options;
        options.player = false;
        // Running this is what fills the fixture's component pointers, which are null until then.
        // The player goes to the front of the list and the others are appended, with the ability
        // under test last.
        options.extra = [this](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.insert(behaviours.begin(), object.AddComponent<Actor_Player>());
            const veyran::content::HeroInput input = veyran::content::AddHeroInput(object, false);
            character = input.character;
            behaviours.push_back(input.input);
            behaviours.push_back(prompts = object.AddComponent<Actor_ButtonPrompt>());
            behaviours.push_back(health = object.AddComponent<Actor_HealthAndDeath>());
            behaviours.push_back(dodge = object.AddComponent<Actor_Dodge>());
            behaviours.push_back(teleport = object.AddComponent<Actor_Teleport>());
            behaviours.push_back(object.AddComponent<Actor_DeathReset>());
            behaviours.push_back(pickUp = object.AddComponent<Actor_HeavyPickUp>());
            behaviours.push_back(grapple = object.AddComponent<Actor_Grapple>());
            behaviours.push_back(ability = object.AddComponent<Ability>());
        };
        hero = veyran::content::BuildHero(options);
        // The collider is 0.4 m deep around z = 1, so its near face is at 0.8, inside the 1 m
        // search sphere.
        object = MakeObject({0, 1, 1.0f});
        StepFrames(5);  // settled on the floor
    }

    Object* MakeObject(const engine::Vector3& position) {
        engine::CreationBatch batch(world());
        engine::GameObject* root = engine::GameObject::Create("Object");
        root->transform().SetPosition(position);
        obstacle = engine::GameObject::Create("Obstacle");
        obstacle->transform().SetParent(&root->transform(), false);
        // Layer and collider sit on this child while Twin::Make adds the component to the root, so
        // hovering has to lead from the collider to the component above it.
        obstacle->SetLayer(engine::LayerMask::NameToLayer(Twin::kLayer));
        obstacle->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 0.4f});
        std::vector<engine::GameObject*> marks;
        // These are world positions that take no account of `position`. They fit an object one
        // metre in front of the origin; one made elsewhere would still send the hero to the same
        // mark.
        const std::vector<std::pair<engine::Vector3, float>> poses = {
            {{0.4f, 0, 0.3f}, 30}, {{0, 2, 1}, 0}, {{0, 1.5f, 1}, 0}, {{0, 2, -3}, 0}};
        for (const auto& [at, yaw] : poses) {
            engine::GameObject* mark = engine::GameObject::Create("Mark");
            marks.push_back(mark);
            mark->transform().SetPosition(at);
            mark->transform().SetRotation(engine::math::YawRotation(yaw));
        }
        return Twin::Make(*root, *obstacle, marks);
    }

    using InputButtonRef = Corvo::Common::Input::InputButton InputSystem_Character::*;
    // Holds the button down for one frame and then lets go. Consecutive calls leave no frame
    // between the release and the next press, and the mashing loop counts on each call still being
    // heard as a new press.
    void Press(InputButtonRef button) {
        (character->*button).UpdateButton(true);
        StepFrames(1);
        (character->*button).UpdateButton(false);
    }
    void Start() { Press(&InputSystem_Character::alienAbility2); }
    void Jump() { Press(&InputSystem_Character::jump); }
    void Dodge() { Press(&InputSystem_Character::dodge); }
    ButtonPrompt* prompt() const { return prompts->currentButtonPrompt(); }
    engine::Vector3 Feet() const { return hero.position(); }

    veyran::content::Hero hero;
    Ability* ability = nullptr;
    InputSystem_Character* character = nullptr;
    Actor_ButtonPrompt* prompts = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_HeavyPickUp* pickUp = nullptr;
    Actor_Grapple* grapple = nullptr;
    Object* object = nullptr;
    engine::GameObject* obstacle = nullptr;
};

using Twins = ::testing::Types<SmashingTwin, OverloadTwin>;
// Gives the suites readable names in place of the indices 0 and 1. Any type other than
// SmashingTwin is called Overload, so a third twin would need its own branch.
class TwinNames {
public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, SmashingTwin> ? "Smashing" : "Overload";
    }
};
TYPED_TEST_SUITE(MashAbilityTest, Twins, TwinNames);

TYPED_TEST(MashAbilityTest, AWholeSequenceGlidesOntoTheMarkCountsPressesAndReleasesAfterTheHold) {
    using Twin = TypeParam;
    auto& a = *this->ability;
    EXPECT_EQ(Twin::Hover(a), this->object);
    ASSERT_NE(this->prompt(), nullptr);
    EXPECT_EQ(this->prompt()->tag(), Twin::kBeginTag);
    EXPECT_EQ(this->prompt()->buttonID(), "Character.AlienAbility2");
    EXPECT_EQ(this->prompt()->priorityLevel(), Twin::kPrompt);
    EXPECT_NEAR(this->prompt()->position().y, 2, 1e-4f);

    EventRecorder began(Twin::BeginEvent(a));
    EventRecorder hits(Twin::HitEvent(a));
    EventRecorder effect(Twin::EffectEvent(a));
    EventRecorder cancelled(Twin::CancelEvent(a));
    this->Start();
    EXPECT_TRUE(Twin::Busy(a));
    EXPECT_TRUE(a.actor()->gates().Holds(Twin::kBusyState));
    EXPECT_EQ(Twin::Current(a), this->object);
    EXPECT_TRUE(Twin::InProgress(*this->object));
    EXPECT_EQ(began.count(), 1u);
    ASSERT_NE(a.cameraSource(), nullptr);
    EXPECT_EQ(a.cameraSource()->priorityLevel(), Twin::kCamera);
    EXPECT_TRUE(a.cameraSource()->fadingIn());

    // The glide: presses of jump and dodge go unheard.
    this->Jump();
    this->Dodge();
    // The glide is over by the end of this step. Had the jump been heard, hits would be 1; had the
    // dodge been heard, the sequence would have been given up, as the next test shows.
    this->StepSeconds(0.3f);
    EXPECT_EQ(hits.count(), 0u);
    EXPECT_TRUE(Twin::Busy(a));
    EXPECT_NEAR(this->Feet().x, 0.4f, 0.05f);
    EXPECT_NEAR(this->Feet().z, 0.3f, 0.05f);
    ASSERT_NE(a.rotationSource(), nullptr);
    EXPECT_NEAR(a.rotationSource()->rotation(), 30, 0.5f);

    ASSERT_NE(this->prompt(), nullptr);
    EXPECT_EQ(this->prompt()->tag(), Twin::kMashTag);
    EXPECT_EQ(this->prompt()->buttonID(), "Character.Jump");
    EXPECT_TRUE(this->prompt()->spammer());
    EXPECT_NEAR(this->prompt()->position().y, 1.5f, 1e-4f);

    for (int i = 0; i < 14; ++i) this->Jump();
    EXPECT_EQ(effect.count(), 0u);
    EXPECT_NEAR(Twin::Amount(a), 14.0f / 15, 1e-5f);
    this->Jump();
    EXPECT_EQ(hits.count(), 15u);
    EXPECT_EQ(effect.count(), 1u);  // the fifteenth press raises both
    this->Jump();                   // more presses count for nothing now
    EXPECT_EQ(hits.count(), 15u);

    // Steps to just before and just after the delay: 0.44 s and 0.52 s around 0.5 for the smash,
    // 1.19 s and 1.27 s around 1.25 for the overload. The frames of the last presses come on top,
    // so the early margin has to cover them.
    this->StepSeconds(Twin::kEffectDelay - 0.06f);
    EXPECT_FALSE(Twin::Done(*this->object));
    this->StepSeconds(0.08f);
    EXPECT_TRUE(Twin::Done(*this->object));
    EXPECT_TRUE(Twin::Busy(a));

    // Goes on to 0.08 s short of the hold and then 0.06 s past it: 1.57 s and 1.71 s around 1.65
    // for the smash, 1.92 s and 2.06 s around 2 for the overload.
    this->StepSeconds(Twin::kHold - Twin::kEffectDelay - 0.1f);
    EXPECT_EQ(cancelled.count(), 0u);
    this->StepSeconds(0.14f);
    EXPECT_FALSE(Twin::Busy(a));
    EXPECT_EQ(cancelled.count(), 1u);  // the end of a success is a cancel too
    EXPECT_TRUE(Twin::Done(*this->object));
    EXPECT_EQ(a.cameraSource(), nullptr);
    EXPECT_EQ(a.movementSource(), nullptr);

    this->StepFrames(2);  // a done object offers no new start
    EXPECT_EQ(this->prompt(), nullptr);
    this->Start();
    EXPECT_FALSE(Twin::Busy(a));
}

TYPED_TEST(MashAbilityTest, ADodgePressWhileMashingGivesUpAndTheObjectCanBeStartedAgain) {
    using Twin = TypeParam;
    auto& a = *this->ability;
    EventRecorder cancelled(Twin::CancelEvent(a));
    this->Start();
    // A dodge press is ignored during the glide, so the test waits until the glide is over.
    this->StepSeconds(0.4f);
    this->Jump();
    // Shares ownership of the camera source so that its fade can still be read after the ability
    // has dropped it.
    std::shared_ptr<CameraSource> shot = a.cameraSource()->shared_from_this();
    this->Dodge();
    EXPECT_FALSE(Twin::Busy(a));
    EXPECT_TRUE(Twin::Idle(*this->object));
    EXPECT_EQ(cancelled.count(), 1u);
    EXPECT_TRUE(shot->fadingOut());  // blended back, not cut
    EXPECT_EQ(a.movementSource(), nullptr);

    this->StepFrames(1);
    ASSERT_NE(this->prompt(), nullptr);
    EXPECT_EQ(this->prompt()->tag(), Twin::kBeginTag);
    this->Start();
    EXPECT_TRUE(Twin::Busy(a));
    // One hit was made before the dodge; a new start must not carry it over.
    EXPECT_EQ(a.hits(), 0);
}

struct Interruption {
    std::string name;
    // Takes the components as arguments because the list is shared while each test has its own
    // hero. The mission cases ignore both, as their events are raised on the class.
    std::function<void(Actor_HealthAndDeath&, Actor_Teleport&)> happen;
};

const std::vector<Interruption>& Interruptions() {
    static const std::vector<Interruption> cases = {
        {"Death", [](Actor_HealthAndDeath& h, Actor_Teleport&) { h.Die(DamageInfo{}); }},
        {"Teleport", [](Actor_HealthAndDeath&, Actor_Teleport& t) { t.teleportStartEvent().Invoke(); }},
        {"MissionQuit",
         [](Actor_HealthAndDeath&, Actor_Teleport&) { Missions::missionQuitEvent().Invoke(nullptr); }},
        {"MissionFail",
         [](Actor_HealthAndDeath&, Actor_Teleport&) { Missions::missionFailEvent().Invoke(nullptr); }},
    };
    return cases;
}

// The cases run one after another on the same fixture, so each new start also shows that the case
// before it left the ability and the object fit to use again.
TYPED_TEST(MashAbilityTest, DeathATeleportOrAMissionQuitReturnsTheObjectAndCutsTheCameraAtOnce) {
    using Twin = TypeParam;
    for (const Interruption& c : Interruptions()) {
        SCOPED_TRACE(c.name);
        auto& a = *this->ability;
        // Only the death case leaves him dead, and he has to be alive again before the next one
        // presses Start.
        if (this->health->dead()) this->health->Revive();
        this->StepFrames(1);
        this->Start();
        this->StepSeconds(0.5f);
        ASSERT_TRUE(Twin::Busy(a));
        std::shared_ptr<CameraSource> shot = a.cameraSource()->shared_from_this();
        c.happen(*this->health, *this->teleport);
        // No frame is stepped between the interruption and these checks, so the cleanup has to
        // happen while the event is being handled. The camera source must be destroyed here, where
        // a dodge only fades it out.
        EXPECT_FALSE(Twin::Busy(a));
        EXPECT_TRUE(Twin::Idle(*this->object));
        EXPECT_TRUE(shot->destroyed());
        EXPECT_EQ(this->prompt(), nullptr);
        EXPECT_EQ(a.movementSource(), nullptr);
    }
}

TYPED_TEST(MashAbilityTest, AnObjectAlreadyInProgressOffersNoStartAndLeavesItsPromptWhereItWas) {
    using Twin = TypeParam;
    ASSERT_NE(this->prompt(), nullptr);
    const engine::Vector3 where = this->prompt()->position();
    Twin::StartOnIt(*this->object);  // someone else's sequence
    this->StepFrames(1);
    ASSERT_NE(this->prompt(), nullptr);
    EXPECT_EQ(this->prompt()->position(), where);
    this->Start();
    EXPECT_FALSE(Twin::Busy(*this->ability));

    // The collider reaches only to x = 0.5, so from x = 6 it lies far outside the search sphere.
    this->hero.object->transform().SetPosition({6, 0, 0});  // out of reach: the prompt goes
    this->StepFrames(3);
    EXPECT_EQ(Twin::Hover(*this->ability), nullptr);
    EXPECT_EQ(this->prompt(), nullptr);
}

// Each kind's set of states is checked state by state with every other gate's; this shows the gate
// is asked, with a dash the dodge really runs.
TYPED_TEST(MashAbilityTest, TheGateRefusesWhileDodging) {
    using Twin = TypeParam;
    auto& a = *this->ability;
    // A real dash in place: the dodge says frame by frame whether it dashes.
    this->dodge->SetDodge(0.5f, 0, engine::AnimationCurve::Constant(0, 1, 1), 0, 0);
    // Called directly and with no frame before the press, so the dash is still running when the
    // gate is asked.
    this->dodge->Dodge();
    this->Start();
    EXPECT_FALSE(Twin::Busy(a));
}

}  // namespace
