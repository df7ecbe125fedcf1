#include "content/overworld/mountain_fountain.h"

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/event_receiver_custom_value_assignment.h"
#include "foundation/gameevents/event_receiver_enable_object.h"
#include "foundation/gameevents/event_trigger_custom_value_conditional.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/distance_checker.h"
#include "story/activities/event_receiver_symbol_door.h"
#include "story/activities/event_receiver_symbol_ui.h"
#include "story/activities/fountain_symbol_object.h"
#include "story/activities/fountain_waypoint_controller.h"
#include "story/activities/interactable_fountain_object.h"
#include "story/activities/interactable_frog.h"
#include "story/activities/symbol_holder_controller.h"
#include "story/activities/symbol_hunt_prompt_controller.h"
#include "story/activities/symbol_ui_item.h"
#include "story/interaction/interactable_game_event.h"

namespace veyran::content {
namespace {

using namespace Corvo::Common::GameEvents;

constexpr float kBasinRadius = 3;  // metres from the centre to each block
constexpr const char* kDoorID = "Fountain.Door";
constexpr const char* kHuntID = "Fountain";

GameEventData* Event(const char* name) {
    if (auto* found = engine::Assets::Find<GameEventData>(name)) return found;
    return engine::Assets::Create<GameEventData>(name);
}

GameEventTrigger Assign(const std::string& assignment) {
    GameEventTrigger trigger(Event("Fountain/AssignCustomValue"));
    trigger.strings.push_back({"Assignment", assignment});
    return trigger;
}

engine::GameObject* Place(const std::string& name, const engine::Vector3& at, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name);
    if (parent) object->transform().SetParent(&parent->transform(), false);
    object->transform().SetPosition(at);
    return object;
}

// A block's stone turns about the vertical a quarter at a time; its right face differs block to block.
void BuildBlock(int index, engine::GameObject& fountain) {
    const float yaw = 90.0f * static_cast<float>(index);
    const engine::Vector3 at =
        kMountainFountainPlace + engine::math::YawRotation(yaw) * engine::Vector3(0, 0, kBasinRadius);
    engine::GameObject* object = Place("Fountain Block " + std::to_string(index + 1), at, &fountain);
    object->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    object->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
    auto* block = object->AddComponent<FountainSymbolObject>();
    engine::GameObject* stone = Place("Stone", at, object);
    stone->AddComponent<FountainSymbolRotateObject>();
    block->SetObjectToRotate(stone);
    block->SetRotationAngles({{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, 270, 0}});
    block->SetRotationSpeed(6);
    block->SetCorrectIndex(index % 2 == 0 ? 0 : 2);
    const std::string shown = kMountainFountainBlock + std::to_string(index + 1);
    block->SetCorrectSymbol(Assign(shown + "=1"));
    block->SetIncorrectSymbol(Assign(shown + "=0"));
    block->SetUIOffset({0, 1, 0});

    // The lever stands a step out from the block, down the slope.
    const engine::Vector3 out = engine::math::YawRotation(yaw) * engine::Vector3(0, 0, 1.5f);
    engine::GameObject* leverObject =
        Place("Fountain Lever " + std::to_string(index + 1), at + out, &fountain);
    leverObject->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    leverObject->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 1, 0.4f});
    auto* lever = leverObject->AddComponent<Interactable_FountainObject>();
    lever->SetSymbolCube(block);
    lever->SetUIOffset({0, 1.2f, 0});
}

// The basin's door: its passage (a trigger volume) switched on and its waypoint shown by the symbol
// event, which goes out once every block shows its right face.
void BuildDoor(engine::GameObject& fountain) {
    engine::GameObject* door =
        Place("Fountain Door", kMountainFountainPlace + engine::Vector3(0, 1, 0), &fountain);
    door->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    auto* passage = door->AddComponent<engine::BoxCollider>();
    passage->SetIsTrigger(true);
    passage->SetSize({1.5f, 2, 1.5f});
    passage->SetEnabled(false);
    engine::GameObject* waypoint =
        Place("Fountain Door Waypoint", kMountainFountainPlace + engine::Vector3(0, 2, 0), door);
    waypoint->SetActive(false);
    auto* receiver = door->AddComponent<EventReceiver_SymbolDoor>();
    receiver->SetGameEvent(Event("Fountain/Symbol"));
    receiver->SetID(kDoorID);
    receiver->SetCollider(passage);
    receiver->SetWaypoint(waypoint);

    std::string allRight;
    for (int i = 1; i <= kMountainFountainBlocks; ++i)
        allRight += (allRight.empty() ? "" : "&&") + (kMountainFountainBlock + std::to_string(i)) + "==1";
    auto* opener = fountain.AddComponent<EventTrigger_CustomValueConditional>();
    opener->SetConditional(allRight);
    opener->SetOnlyTriggerOnce(true);
    GameEventTrigger open(Event("Fountain/Symbol"));
    open.strings.push_back({"EventID", kDoorID});
    opener->SetTriggers({open});
}

// The hunt: a board of the three symbols beside the basin, lit as each is found, and the three
// symbols about the slope, each sending the hunt's event with its id when used.
void BuildHunt(engine::GameObject& fountain) {
    engine::GameObject* board =
        Place("Fountain Symbol Board", kMountainFountainPlace + engine::Vector3(-4, 1.5f, 0), &fountain);
    auto* holder = board->AddComponent<SymbolHolder_Controller>();
    std::vector<engine::Ref<SymbolUI_Item>> items;
    std::vector<EventReceiver_SymbolUI::Symbol> records;
    const engine::Vector3 spots[] = {kMountainFountainPlace + engine::Vector3(6, 0, -14),
                                     kMountainFountainPlace + engine::Vector3(8, 0, 10),
                                     kMountainFountainPlace + engine::Vector3(-6, 0, 16)};
    int i = 0;
    for (const char* id : kMountainFountainSymbols) {
        auto* item = Place(std::string("Board ") + id, board->transform().position(), board)
                         ->AddComponent<SymbolUI_Item>();
        item->id = id;
        item->image =
            Place(std::string("Board Image ") + id, board->transform().position(), &item->gameObject());
        items.emplace_back(item);

        engine::GameObject* symbol = Place(std::string("Hunt Symbol ") + id, spots[i++], &fountain);
        symbol->SetLayer(engine::LayerMask::NameToLayer("Actor"));
        symbol->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        GameEventTrigger find(Event("Fountain/HuntSymbolFound"));
        find.strings.push_back({"EventID", kHuntID});
        find.strings.push_back({"Id", id});
        auto* pickup = symbol->AddComponent<Interactable_GameEvent>();
        pickup->SetGameEventTrigger(find);
        pickup->SetUIOffset({0, 0.8f, 0});
        records.push_back({id, false, symbol});
    }
    holder->SetLoadedSymbols(std::move(items));

    // The hunt's sign at below the basin: its start tag until he comes near, then the symbols' tag.
    engine::GameObject* sign =
        Place("Fountain Hunt Sign", kMountainFountainPlace + engine::Vector3(-8, 0, 0), &fountain);
    engine::GameObject* startTag = Place("Fountain Hunt Start Tag", sign->transform().position(), sign);
    engine::GameObject* symbolTag = Place("Fountain Hunt Symbol Tag", sign->transform().position(), sign);
    symbolTag->SetActive(false);
    auto* checker = sign->AddComponent<DistanceChecker>();
    checker->SetTargetLocation(sign);
    auto* prompt = sign->AddComponent<SymbolHuntPromptController>();
    prompt->SetDistanceChecker(checker);
    prompt->SetDistance(8);
    prompt->SetSymbolUITag(symbolTag);
    prompt->SetStartPointUITag(startTag);
    auto* hunt = board->AddComponent<EventReceiver_SymbolUI>();
    hunt->SetGameEvent(Event("Fountain/HuntSymbolFound"));
    hunt->SetEventID(kHuntID);
    hunt->SetSymbolsToCollect(std::move(records));
    hunt->SetSymbolController(holder);
    hunt->SetSymbolHuntCompleteTrigger(Assign(std::string(kMountainFountainHuntComplete) + "=1"));
}

}  // namespace

void BuildMountainFountain() {
    // Before the blocks start: each judges its random first face as it starts.
    for (int i = 1; i <= kMountainFountainBlocks; ++i)
        CustomValues::SetCustomValue(kMountainFountainBlock + std::to_string(i), 0);
    engine::CreationBatch batch;  // receivers subscribe as they wake, with their settings in place
    engine::GameObject* root = Place("Mountain Fountain", kMountainFountainPlace, nullptr);
    root->AddComponent<EventReceiver_CustomValueAssignment>()->SetGameEvent(
        Event("Fountain/AssignCustomValue"));

    // The pieces sleep until he first comes near: the blocks draw their first faces from the game's
    // random numbers as they wake, and a region merely streamed in on the way elsewhere draws none.
    engine::GameObject* fountain = Place("Mountain Fountain Pieces", kMountainFountainPlace, root);
    fountain->SetActive(false);
    for (int i = 0; i < kMountainFountainBlocks; ++i) BuildBlock(i, *fountain);
    BuildDoor(*fountain);
    BuildHunt(*fountain);

    // A frog on the basin's rim, to be picked up and counted.
    engine::GameObject* frog =
        Place("Fountain Frog", kMountainFountainPlace + engine::Vector3(1.5f, 0.5f, -1.5f), fountain);
    frog->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    frog->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    auto* pickUp = frog->AddComponent<Interactable_Frog>();
    pickUp->SetCustomValueExpression(std::string(kMountainFrogsFound) + "++");
    pickUp->SetUIOffset({0, 0.5f, 0});

    root->AddComponent<EventReceiver_EnableObject>()->SetGameEvent(Event("Fountain/Wake"));
    auto* checker = root->AddComponent<DistanceChecker>();
    checker->SetTargetLocation(root);
    auto* approach = root->AddComponent<FountainWaypointController>();
    approach->SetDistanceChecker(checker);
    approach->SetDistance(kMountainFountainWakeDistance);
    GameEventTrigger wake(Event("Fountain/Wake"));
    wake.objects.push_back({"GameObject", fountain});
    wake.bools.push_back({"Active", true});
    approach->SetConversationTrigger(wake);
}

}  // namespace veyran::content
