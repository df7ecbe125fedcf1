/*
 * Builds a cooking mission: its data, its giver, its conversations and the kitchen where it is
 * played. BuildMountainCooking registers the mission, hangs BuildKitchen on its one step as a
 * template and places the giver; BuildKitchen finds that giver by name and lays everything out
 * from his position, so he has to be in the world first. Stations, pot and closing conversation
 * send their news through three shared events that the BoglingsMonsterMash game is also given, and
 * a reporting component polls the game and its fire. Templates and events are looked up by name
 * before being made.
 */
#include "content/overworld/mountain_cooking.h"

#include <array>
#include <string>
#include <vector>

#include "content/assets/conversation_nodes.h"
#include "content/assets/mission_offer.h"
#include "content/sandbox/sandbox_warden.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "forms/ability_objects/flammable.h"
#include "forms/ability_objects/heavy_pick_up.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_data.h"
#include "progression/economy/coin_explosion.h"
#include "story/activities/boglings_mm_bucket.h"
#include "story/activities/boglings_monster_mash.h"
#include "story/conversations/character_data.h"
#include "story/conversations/con_act_choice.h"
#include "story/conversations/con_act_custom_value_conditional.h"
#include "story/conversations/con_act_game_event.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/conversation.h"
#include "story/conversations/interactable_talk.h"
#include "story/interaction/interactable_boglings_mm.h"
#include "story/interaction/interactable_player_based.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_step_data.h"
#include "story/missions/mission_step_instance.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::Vector3;

constexpr const char* kStepTemplate = "Missions/BoglingsStew/Kitchen";
constexpr const char* kBucketTemplate = "Missions/BoglingsStew/Bucket";
constexpr const char* kCoinTemplate = "Missions/BoglingsStew/Coin";
constexpr const char* kReactions = "Conversations/BoglingsStew/Reactions";
constexpr const char* kClosing = "Conversations/BoglingsStew/Closing";
constexpr const char* kGiverCharacter = "Characters/Grubble";
constexpr const char* kHeroCharacter = "PlayerJory";
constexpr float kBucketSize = 0.5f;     // metres, a cube
constexpr float kPotSize = 1.2f;        // metres, a cube across the path's end
constexpr float kFireSize = 1.0f;       // metres: the fire's box, inside the pot's
constexpr float kCoinSize = 0.15f;      // metres
constexpr float kFireBurnSeconds = 1;   // then it goes out, ready for the next recipe
constexpr float kCoinsStaySeconds = 4;  // after the pot lets them go
constexpr float kSecondPlayerDelay = 0.1f;

// One station's data. An entry's position in kIngredients is its identity: the same index goes out
// as "colorIndex" in the station's event and is its place in the lists of stations and colours
// given to the game.
struct Ingredient {
    const char* name;
    Vector3 offset;
    engine::Color colour;
};
const std::array<Ingredient, 2> kIngredients{{
    {"Berry Bush", kCookingBerriesOffset, {0.55f, 0.1f, 0.45f, 1}},
    {"Toadstool Patch", kCookingToadstoolsOffset, {0.85f, 0.3f, 0.1f, 1}},
}};
// One reward per new recipe in the order cooked; a fourth and later new ones get the last.
constexpr std::array<int, 3> kRewardCoins{3, 5, 8};

// The giver's name matters beyond the dialogue: BuildKitchen finds Grubble in the world by the
// same constant, and the win trigger is made from it.
MissionOffer GrubblesOffer() {
    MissionOffer offer;
    offer.conversation = "Conversations/BoglingsStew/Offer";
    offer.giverCharacter = kGiverCharacter;
    offer.giverName = kMountainCookingGiverName;
    offer.mission = kMountainCookingMission;
    offer.greeting = "Glorp! The clan is hungry and my arms are too short for the big pot.";
    offer.question = "Will you cook three new stews for us?";
    offer.refused = "Then we'll chew bark again.";
    offer.thanks = "Fill the bucket at the bush and the patch, pour it in, and light the fire!";
    return offer;
}

// Finds an event by name or makes it on first use. The stations, the pot, the closing conversation
// and the game thus hold the same object, which is what ties a sender to its receiver.
GameEventData* Event(const char* name) {
    if (auto* found = engine::Assets::Find<GameEventData>(name)) return found;
    return engine::Assets::Create<GameEventData>(name);
}
GameEventData* MixEvent() {
    return Event("BoglingsStew/Mix");
}
GameEventData* PourEvent() {
    return Event("BoglingsStew/Pour");
}
GameEventData* ContinueEvent() {
    return Event("BoglingsStew/Continue");
}

// Makes an object under `parent` at a world position. The parent is set first and the position
// second, so `world` is where the child ends up whatever the parent's own position is.
engine::GameObject* Child(const std::string& name, engine::GameObject& parent, const Vector3& world) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetPosition(world);
    return child;
}

engine::BoxCollider* GroundBox(engine::GameObject& object, float size) {
    object.SetLayer(engine::LayerMask::NameToLayer("Ground"));
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetSize({size, size, size});
    return box;
}

// The pivot offset is half the cube, 0.25, and kCookingBucketOffset raises the spawn point by the
// same 0.25, so the bucket's underside starts level with the place. The pickup has to exist before
// BoglingsMM_Bucket is given it.
engine::Prefab* BucketTemplate() {
    if (auto* found = engine::Assets::Find<engine::Prefab>(kBucketTemplate)) return found;
    return engine::Assets::Create<engine::Prefab>(kBucketTemplate, [](engine::GameObject& root) {
        GroundBox(root, kBucketSize);
        root.AddComponent<engine::Rigidbody>()->SetMass(20);
        auto* pickup = root.AddComponent<HeavyPickUp>();
        pickup->SetPivotOffset(kBucketSize / 2);
        root.AddComponent<BoglingsMM_Bucket>()->SetPickup(pickup);
    });
}

// The one coin body shared by the reward templates, which differ in how many of it they ask for.
engine::Prefab* CoinTemplate() {
    if (auto* found = engine::Assets::Find<engine::Prefab>(kCoinTemplate)) return found;
    return engine::Assets::Create<engine::Prefab>(kCoinTemplate, [](engine::GameObject& root) {
        root.AddComponent<engine::BoxCollider>()->SetSize({kCoinSize, kCoinSize, kCoinSize});
        root.AddComponent<engine::Rigidbody>()->SetMass(0.1f);
    });
}

// The reward by zero-based order, while the asset names count from one: index 0 is "Reward1" with
// 3 coins, index 2 is "Reward3" with 8. The index must be below the size of kRewardCoins.
engine::Prefab* RewardTemplate(size_t index) {
    const std::string name = "Missions/BoglingsStew/Reward" + std::to_string(index + 1);
    if (auto* found = engine::Assets::Find<engine::Prefab>(name)) return found;
    const int coins = kRewardCoins[index];
    // The count is captured by value, so the builder does not depend on this function's locals.
    return engine::Assets::Create<engine::Prefab>(name, [coins](engine::GameObject& root) {
        auto* burst = root.AddComponent<CoinExplosion>();
        burst->SetCoinPrefab(CoinTemplate());
        burst->SetNumCoins(coins);
    });
}

// Grubble's comment on each step, the branch chosen by the game's quip value.
engine::Prefab* ReactionsTemplate() {
    if (auto* found = engine::Assets::Find<engine::Prefab>(kReactions)) return found;
    return engine::Assets::Create<engine::Prefab>(kReactions, [](engine::GameObject& root) {
        CharacterData* grubble = ConversationCharacter(kGiverCharacter, kMountainCookingGiverName);
        CharacterData* hero = ConversationCharacter(kHeroCharacter, "Jory");
        auto* conversation = root.AddComponent<Conversation>();
        conversation->SetConversationType(Conversation::ConversationType::MissionQuip);
        // A comment while he cooks leaves him in the form he cooks in.
        conversation->SetForceTransformToJory(false);
        AddSandboxConversationReport(root);
        struct Quip {
            int index;
            const char* line;
        };
        // Three indices are named by the game and 3, 4 and 5 are written out, so a change of
        // numbering in the game has to be matched here. The order of the entries does not affect
        // the result as long as no index appears twice.
        const std::array<Quip, 6> quips{{
            {BoglingsMonsterMash::kQuipSingleKind, "Just the one flavour? Boring! Mix it up."},
            {BoglingsMonsterMash::kQuipPoured, "In it goes! Now the fire, quick!"},
            {3, "Mmm, it bubbles!"},
            {4, "Smells like a wet toad. Lovely!"},
            {5, "The clan will sing of this one."},
            {BoglingsMonsterMash::kQuipAfterWin, "Cook all you like, friend!"},
        }};
        // Links the checks into an if/else chain: output 0 leads to the line, output 1 to the next
        // check. With the value at 4 the first three checks fail in turn and the fourth speaks the
        // wet toad line. A value of 6 fails all the checks and falls through to the last line, as
        // would a number the list does not hold.
        ConversationAction* previousFail = nullptr;
        for (const Quip& quip : quips) {
            auto* check = AddConversationNode<ConAct_CustomValueConditional>(
                root, "Quip " + std::to_string(quip.index) + "?");
            check->SetConditionalExpression(std::string(BoglingsMonsterMash::kQuipValue) +
                                            " == " + std::to_string(quip.index));
            ConAct_Speak* line =
                ConversationLine(root, "Quip " + std::to_string(quip.index), grubble, hero, quip.line);
            check->Connect(0, line);
            if (previousFail) previousFail->Connect(1, check);
            previousFail = check;
        }
        // The last cooked quip (6) is what no other branch took.
        previousFail->Connect(1, ConversationLine(root, "Quip 6", grubble, hero, "Burp. Again!"));
    });
}

// Grubble's thanks after the third new recipe and his question: done, or cooking on.
engine::Prefab* ClosingTemplate() {
    // The kitchen uses this conversation twice, as the game's own dialogue and as the helper's
    // talk, so both ways of asking send the same answer event.
    if (auto* found = engine::Assets::Find<engine::Prefab>(kClosing)) return found;
    return engine::Assets::Create<engine::Prefab>(kClosing, [](engine::GameObject& root) {
        CharacterData* grubble = ConversationCharacter(kGiverCharacter, kMountainCookingGiverName);
        CharacterData* hero = ConversationCharacter(kHeroCharacter, "Jory");
        auto* conversation = root.AddComponent<Conversation>();
        conversation->SetConversationType(Conversation::ConversationType::MissionDialogue);
        conversation->SetFadeToBlack(false);
        AddSandboxConversationReport(root);
        ConAct_Speak* thanks =
            ConversationLine(root, "Thanks", grubble, hero, "Three new stews! The whole bog eats tonight.");
        auto* question = AddConversationNode<ConAct_Choice>(root, "Question");
        question->SetCharacters(grubble, hero);
        question->SetText("Will you cook on?");
        question->SetChoiceList({"I'm done", "Cook on"});
        for (const bool carryOn : {false, true}) {
            GameEventTrigger answer(ContinueEvent());
            // Both answers travel on the same event and differ in this bool alone, so the
            // "Continue" key is part of the contract with whoever reads the event.
            answer.bools.push_back({"Continue", carryOn});
            auto* send = AddConversationNode<ConAct_GameEvent>(root, carryOn ? "Cook On" : "Done");
            send->SetGameEventTrigger(answer);
            question->Connect(carryOn ? 1 : 0, send);
        }
        thanks->Connect(0, question);
    });
}

// Tells the log how the cooking goes: each bucket, each ingredient, each pour, the fire, the coins
// and the win.
class CookingReport : public engine::Component {
public:
    // Has to be called before anything can be reported: until then the game reference is empty and
    // Update returns at once.
    void Watch(BoglingsMonsterMash* game, Flammable* fire) {
        game_ = game;
        fire_ = fire;
    }

private:
    // Compares the game with what was seen at the previous update and logs the differences. The
    // stored values follow the game even when nothing is logged, because a stale one would hide
    // the next change.
    void Update() override {
        const BoglingsMonsterMash* game = game_.Get();
        if (!game || !game->running()) return;
        BoglingsMM_Bucket* bucket = game->bucket(0);
        // A different bucket, or none, starts the record afresh, so the next bucket's lift and
        // contents are reported even when they equal the last one's.
        if (bucket != bucket_.Get()) {
            bucket_ = bucket;
            held_ = false;
            mixture_.clear();
            if (bucket) engine::Log::Message("Cooking: a bucket waits");
        }
        // Setting the bucket down is stored but not logged; without storing it, the next lift
        // would look like no change.
        if (bucket && bucket->IsHeld() != held_) {
            held_ = bucket->IsHeld();
            if (held_) engine::Log::Message("Cooking: the bucket is lifted");
        }
        // Compared as recipe text, so a change in the mixture that leaves its text the same is not
        // reported.
        if (bucket && BoglingsMonsterMash::RecipeText(bucket->mixture) != mixture_) {
            mixture_ = BoglingsMonsterMash::RecipeText(bucket->mixture);
            if (!mixture_.empty()) engine::Log::Message("Cooking: the bucket holds \"{}\"", mixture_);
        }
        // An emptied pot is remembered without a message, so the same recipe poured again after
        // that gives a second line.
        if (game->currentMixture() != pot_) {
            pot_ = game->currentMixture();
            if (!pot_.empty()) engine::Log::Message("Cooking: \"{}\" is poured into the pot", pot_);
        }
        // Other states are stored silently. Once the fire has left OnFire, lighting it again for
        // the next recipe is a new change and is logged again.
        if (const Flammable* fire = fire_.Get(); fire && fire->flammableState() != fireState_) {
            fireState_ = fire->flammableState();
            if (fireState_ == FlammableState::OnFire) engine::Log::Message("Cooking: the pot's fire is lit");
        }
        // recipes_ starts at zero, so the first difference means the list has an entry and back()
        // is valid. Growth from one to two logs the newest recipe with the count 2.
        if (game->mixturesUsed().size() != recipes_) {
            recipes_ = game->mixturesUsed().size();
            engine::Log::Message("Cooking: a new recipe \"{}\", {} of {}", game->mixturesUsed().back(),
                                 recipes_, BoglingsMonsterMash::kRecipesToWin);
        }
        ReportCoins(*game);
        // won_ latches, so the win is logged once even if missionComplete stays true over many
        // updates.
        if (game->missionComplete() && !won_) {
            won_ = true;
            engine::Log::Message("Cooking: won");
        }
    }

    // Searches for coin bursts under the game's object and logs those not seen before. A burst
    // whose coins are missing or still empty is passed over without being recorded, so it is
    // looked at again at the next update and reported once it has some.
    void ReportCoins(const BoglingsMonsterMash& game) {
        std::vector<CoinExplosion*> bursts;
        game.gameObject().GetComponentsInChildren(bursts);
        for (CoinExplosion* burst : bursts) {
            if (!burst->coins() || burst->coins()->empty()) continue;
            bool known = false;
            // Bursts are told apart by identity, not by amount, so two bursts of 8 coins each get
            // their own line.
            for (const auto& seen : bursts_) known = known || seen.Get() == burst;
            if (known) continue;
            bursts_.emplace_back(burst);
            engine::Log::Message("Cooking: the pot gives {} coins", burst->coins()->size());
        }
    }

    engine::Ref<BoglingsMonsterMash> game_;
    engine::Ref<Flammable> fire_;
    engine::Ref<BoglingsMM_Bucket> bucket_;
    std::vector<engine::Ref<CoinExplosion>> bursts_;
    // held_ and mixture_ describe the bucket in bucket_ and are reset with it; pot_ belongs to the
    // game and survives a change of bucket.
    bool held_ = false;
    std::string mixture_, pot_;
    FlammableState fireState_ = FlammableState::Normal;
    size_t recipes_ = 0;
    bool won_ = false;
};

// The kitchen, laid out from where Grubble stands: the bucket's place, the stations, the pot with
// its fire, and the game that ends the mission.
void BuildKitchen(engine::GameObject& root) {
    // Added before Grubble is looked up, so the step's root carries its instance component even
    // when the kitchen stays empty.
    root.AddComponent<MissionStepInstance>();
    engine::GameObject* giver = engine::GameObject::Find(kMountainCookingGiverName);
    if (!giver) {
        engine::Log::Error("The Boglings' kitchen: \"{}\" is not in the world; the kitchen is empty.",
                           kMountainCookingGiverName);
        return;
    }
    // Takes off the offset that BuildMountainCooking added, to recover the place: (-31, 0, 196.5)
    // less (1, 0, 1.5) gives (-32, 0, 195). The whole kitchen therefore follows Grubble when the
    // mission is built at another place.
    const Vector3 place = giver->transform().position() - kCookingGiverOffset;
    engine::GameObject* kitchen = Child("Kitchen", root, place);
    engine::GameObject* spawn = Child("Bucket Place", *kitchen, place + kCookingBucketOffset);

    std::vector<engine::Ref<engine::GameObject>> stations;
    for (size_t i = 0; i < kIngredients.size(); ++i) {
        engine::GameObject* object = Child(kIngredients[i].name, *kitchen, place + kIngredients[i].offset);
        object->SetActive(false);  // the game opens it while the bucket is carried
        // Lifted by half its size, so the box stands from the ground up to 0.6 m instead of
        // sinking halfway into it.
        GroundBox(*object, 0.6f)->SetCenter({0, 0.3f, 0});
        auto* station = object->AddComponent<Interactable_BoglingsMM>();
        station->SetUIOffset({0, 1, 0});
        // Each station gets one trigger per player. They differ in playerIndex and in the delay, 0
        // against 0.1 seconds, so two events fired together are not sent at the same moment.
        for (int player = 0; player < 2; ++player) {
            GameEventTrigger add(MixEvent(), player == 0 ? 0 : kSecondPlayerDelay);
            // colorIndex is the station's place in kIngredients, so the toadstool patch sends 1.
            // The colour list below is filled in the same order.
            add.ints = {{"playerIndex", player}, {"colorIndex", static_cast<int>(i)}};
            player == 0 ? station->SetP1Trigger(add) : station->SetP2Trigger(add);
        }
        stations.emplace_back(object);
    }

    // Closed at first like the stations, and handed to the game as its pour interactable. With the
    // place at height 0, the box is centred 0.5 m up and reaches from -0.1 to 1.1 m.
    engine::GameObject* pot = Child("Pot", *kitchen, place + kCookingPotOffset);
    pot->SetActive(false);
    GroundBox(*pot, kPotSize);
    auto* pour = pot->AddComponent<Interactable_PlayerBased>();
    pour->SetUIOffset({0, 1, 0});
    pour->SetGameEventsToTrigger({GameEventTrigger(PourEvent())});

    // A sibling of the pot and not its child, because the pot's object is switched off above and
    // would take its children with it. The 1.0 m fire box shares the pot's centre, which leaves
    // 0.1 m of pot around it on each side.
    engine::GameObject* fireObject = Child("Pot Fire", *kitchen, place + kCookingPotOffset);
    GroundBox(*fireObject, kFireSize);
    auto* fire = fireObject->AddComponent<Flammable>();
    fire->SetBurnTime(kFireBurnSeconds);
    // One Flammable serves recipe after recipe, so it has to return to its unburnt state after
    // each burn.
    fire->SetResetOnBurn(true);
    fire->SetFireParticles(
        Child("Pot Flames", *fireObject, place + kCookingPotOffset)->AddComponent<engine::ParticleSystem>());

    // After the win, with the game going on, Grubble's helper asks the question again.
    engine::GameObject* helper =
        Child("Grubble's Helper", *kitchen, giver->transform().position() + Vector3(0.8f, 0, 0));
    // Starts hidden; the game receives this object through SetBoglingInteractable below.
    helper->SetActive(false);
    helper->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    helper->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 1.0f, 0.5f});
    auto* talk = helper->AddComponent<Interactable_Talk>();
    talk->SetUIOffset({0, 1.3f, 0});
    talk->SetConversationPrefab(ClosingTemplate());

    // The game comes after the stations, pot, fire and helper because its setters take them.
    auto* game = kitchen->AddComponent<BoglingsMonsterMash>();
    game->SetBucketPrefab(BucketTemplate());
    game->SetBucketSpawn(&spawn->transform());
    game->SetMixEvent(MixEvent());
    game->SetPourEvent(PourEvent());
    game->SetContinueEvent(ContinueEvent());
    game->SetFlammableObject(fire);
    game->SetMixInteractables(stations);
    game->SetPourInteractable(pot);
    game->SetBoglingInteractable(helper);
    game->SetBoglingDialogue(ClosingTemplate());
    game->SetBoglingReactions(ReactionsTemplate());
    game->SetEventsOnWin({QuietGiverTrigger(kMountainCookingGiverName),
                          SharedEventTrigger("MissionComplete", "Mission", MountainCookingMission())});
    // Filled by walking kIngredients, as the stations are, so a new entry there brings its station
    // and colour at matching indices.
    std::vector<engine::Color> colours;
    for (const Ingredient& ingredient : kIngredients) colours.push_back(ingredient.colour);
    game->SetColors(colours);
    std::vector<engine::Ref<engine::Prefab>> rewards;
    for (size_t i = 0; i < kRewardCoins.size(); ++i) rewards.emplace_back(RewardTemplate(i));
    game->SetSpawnables(rewards);
    game->SetSpawnDestroyDelay(kCoinsStaySeconds);
    kitchen->AddComponent<CookingReport>()->Watch(game, fire);
}

// The mission loads with the game, as the table that names it does (see the forest's story).
const engine::PreloadedAsset kMountainCookingMissionAsset([] {
    // Registers the mission at load, before a scene is built. Its step has no template until
    // BuildMountainCooking sets one.
    AddToMissionDatabase(MountainCookingMission(), "BoglingsStew");
});

}  // namespace

// The step is made and appended only on the call that creates the mission. Later calls return the
// found asset before reaching that point, so they do not append a second step.
MissionData* MountainCookingMission() {
    if (auto* found = engine::Assets::Find<MissionData>(kMountainCookingMission)) return found;
    auto* mission = engine::Assets::Create<MissionData>(kMountainCookingMission, MissionType::Main);
    mission->missionName = "The Boglings' stew";
    mission->description = "Grubble the Bogling cook asked for three new stews for his hungry clan.";
    auto* step = engine::Assets::Create<MissionStepData>("Missions/BoglingsStew/Cook");
    mission->missionSteps.push_back(step);
    return mission;
}

// Gives the mission's step its kitchen and then places Grubble. If the mission has no steps the
// kitchen is skipped, but Grubble and his offer are still built.
void BuildMountainCooking(const engine::Vector3& place) {
    MissionData* mission = MountainCookingMission();
    AddToMissionDatabase(mission, "BoglingsStew");
    if (MissionStepData* step = mission->missionSteps.empty() ? nullptr : mission->missionSteps[0].Get()) {
        // MountainCookingMission leaves this field unset, so it is filled here, with a template
        // made earlier if there is one. BuildKitchen receives just a root object and no place,
        // which is why it works the place out from Grubble.
        step->missionStepPrefab = engine::Assets::Find<engine::Prefab>(kStepTemplate);
        if (!step->missionStepPrefab.Get())
            step->missionStepPrefab = engine::Assets::Create<engine::Prefab>(kStepTemplate, &BuildKitchen);
    }
    // He faces south, down the path the hero comes up.
    BuildMissionGiver(kMountainCookingGiverName, GrubblesOffer(), place + kCookingGiverOffset, 180);
}

}  // namespace veyran::content
