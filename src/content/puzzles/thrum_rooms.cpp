/*
 * Builds the rhythm-room doors and the course behind them out of plain objects and named assets. A
 * load-time function creates the door data, the step-out places and a room prefab per door; the
 * region builder later looks these up by name and wires them into a door object. A room takes
 * shape when its prefab's builder runs on a root, and the side pieces are parented to that same
 * root. Small report components poll the player and the doors, or listen for the lever's event,
 * and log the changes. Assets are matched by name strings, so the names used at load and by the
 * door builder have to agree.
 */
#include "content/puzzles/thrum_rooms.h"

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "foundation/utility/simple_animation.h"
#include "player/actor/actor_player.h"
#include "story/activities/actor_lord_thrum.h"
#include "story/activities/event_receiver_lord_thrum_puzzle.h"
#include "story/activities/thrum.h"
#include "story/activities/thrum_door.h"
#include "story/activities/thrum_door_data.h"
#include "story/activities/thrum_door_database.h"
#include "story/activities/thrum_funky_lights.h"
#include "story/activities/thrum_pulses.h"
#include "story/activities/thrum_push_cart.h"
#include "story/activities/thrum_puzzle.h"
#include "story/activities/thrum_tiles.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::Vector3;

// The same offset serves for x and z, with the floor at height 0. The shared start place is worked
// out from it, so it has to match where a door puts its room.
constexpr Vector3 kRoomOrigin{ThrumDoor::kRoomOrigin, 0, ThrumDoor::kRoomOrigin};
// One string ties the lever in the rooms to the listener in the scene: both pass it to Event and
// so get the same asset.
constexpr const char* kLeverEvent = "Thrum/LeverPulled";

std::string Name(std::string_view prefix, std::string_view id) {
    return std::string(prefix) + std::string(id);
}

// Looks the event up before creating it, so whichever side asks first makes the asset and later
// callers share it. A second asset under the same name could leave sender and listener on
// different events.
GameEventData* Event(const char* name) {
    if (auto* found = engine::Assets::Find<GameEventData>(name)) return found;
    return engine::Assets::Create<GameEventData>(name);
}

// Parents the object first and then sets its pose in local terms, so a piece keeps its spot on the
// course wherever the room's root stands. The yaw is in degrees.
engine::GameObject* Piece(engine::GameObject& room, const std::string& name, const Vector3& local,
                          const char* layer, float yaw = 0) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetLayer(engine::LayerMask::NameToLayer(layer));
    object->transform().SetParent(&room.transform(), false);
    object->transform().SetLocalPosition(local);
    object->transform().SetLocalRotation(engine::math::YawRotation(yaw));
    return object;
}

// Lifts the box by half its height, so the object's origin lies in the middle of its underside.
// The lever's 1.2 m box gets its centre at 0.6 and spans 0 to 1.2 above the floor. Pass false for
// a solid body.
engine::BoxCollider* Volume(engine::GameObject& object, const Vector3& size, bool trigger = true) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(trigger);
    box->SetSize(size);
    box->SetCenter({0, size.y / 2, 0});
    return box;
}

// What the run's log shows of a room: its clock starting, and the player's trances, dances, pauses and
// cart holds as they begin and end.
class ThrumRoomReport : public engine::Component {
public:
    void Start() override {
        // BuildRoom puts the puzzle on the same root before this report. Without a puzzle there
        // the line is skipped.
        if (const ThrumPuzzle* room = gameObject().GetComponent<ThrumPuzzle>())
            engine::Log::Message("Puzzle room \"{}\": the beat starts, {:.3f} s a beat", gameObject().name(),
                                 room->beatLength());
    }
    void Update() override {
        const Actor* lead = Actor_Player::leadPlayer();
        const Actor_LordThrum* player = lead ? lead->GetBehaviour<Actor_LordThrum>() : nullptr;
        // Without a lead player, or an Actor_LordThrum on him, the three flags keep their last
        // values, so a state that ended in the meantime is reported once he is back.
        if (!player) return;
        Report(_trance, player->inTrance(), "holds still (trance or teleport pause)", "moves again");
        Report(_dance, player->boogieing(), "dances across a tile", "stops dancing");
        Report(_cart, player->grabbing(), "holds the cart", "lets go of the cart");
    }

private:
    // Takes the remembered flag by reference and logs on a change alone. The values true, true,
    // false after a false start give two lines: the on text at the first call and the off text at
    // the third.
    void Report(bool& was, bool now, const char* on, const char* off) {
        if (was == now) return;
        was = now;
        engine::Log::Message("Puzzle room \"{}\": Jory {}", gameObject().name(), now ? on : off);
    }
    bool _trance = false, _dance = false, _cart = false;
};

// Tells the log when a door's completed look comes on: the door's progress as the player sees it.
class ThrumDoorReport : public engine::Component {
public:
    void SetDoor(ThrumDoor* door, engine::GameObject* completed) {
        _door = door;
        _completed = completed;
    }
    // Polls the completed look's own active flag. _shown starts false, so a door that begins with
    // its sign logs nothing, while one that is already complete logs once at the first pass.
    void LateUpdate() override {
        const ThrumDoor* door = _door.Get();
        const engine::GameObject* completed = _completed.Get();
        if (!door || !completed) return;
        const bool now = completed->activeSelf();
        if (now == _shown) return;
        _shown = now;
        engine::Log::Message("Thrum door \"{}\" {}; {} of {} doors done in its region", door->uniqueID(),
                             now ? "shows completed" : "shows its sign",
                             Thrum::DoorsCompleteInRegion(door->zone()), Thrum::DoorsInRegion(door->zone()));
    }

private:
    engine::Ref<ThrumDoor> _door;
    engine::Ref<engine::GameObject> _completed;
    bool _shown = false;
};

class ThrumLeverReport : public GameEventReceiver {
public:
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override {
        GameEventReceiver::ReceiveEvent(payload);
        engine::Log::Message("Puzzle room: the lever is pulled; the room is finished");
    }
};

// Shared by the rooms: BuildSidePieces runs for each of them, and the lookup keeps a second room
// from creating the asset again.
engine::Prefab* PulsePrefab() {
    if (auto* found = engine::Assets::Find<engine::Prefab>("Thrum/Pulse")) return found;
    return engine::Assets::Create<engine::Prefab>("Thrum/Pulse", [](engine::GameObject& root) {
        root.SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        auto* box = root.AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({1, 1, 0.4f});
        auto* pulse = root.AddComponent<Thrum_TrancePulse>();
        // The pulse is handed its own trigger box, so the box has to exist before this call.
        pulse->SetBoxCollider(box);
        pulse->SetMoveSpeed(5);
    });
}

engine::Prefab* RingPrefab() {
    if (auto* found = engine::Assets::Find<engine::Prefab>("Thrum/Ring")) return found;
    return engine::Assets::Create<engine::Prefab>("Thrum/Ring", [](engine::GameObject& root) {
        // The ring's colliders hang under a child of their own, and the ring gets that child's
        // transform rather than the root's. The line renderer stays on the root.
        engine::GameObject* colliders = engine::GameObject::Create("Ring Colliders");
        colliders->transform().SetParent(&root.transform(), false);
        auto* ring = root.AddComponent<Thrum_PulseRing>();
        ring->SetLine(root.AddComponent<engine::LineRenderer>(), 24);
        ring->SetColliders(&colliders->transform(), 12);
        ring->SetShape(2.5f, 0.6f, 3, engine::AnimationCurve::Linear(0, 1, 1, 0.2f));
    });
}

// The beat-driven pieces beside the lane, each well clear of it, so the course can be walked in time.
void BuildSidePieces(engine::GameObject& root) {
    // Centred at x 5 and 2 m wide, the tile covers x 4 to 6, while the lane's tiles reach from -1
    // to 1. Keep such a gap when moving side pieces, or they get in the way of the course.
    engine::GameObject* tile = Piece(root, "Trance Tile", {5, 0, -2}, "Trigger");
    auto* tileVolume = Volume(*tile, {2, 0.2f, 2});
    auto* trance = tile->AddComponent<Thrum_TranceTile>();
    trance->SetCollider(tileVolume);
    // A separate object, so whatever the beat does to it leaves the tile and its trigger
    // untouched.
    engine::GameObject* glow = Piece(root, "Trance Tile Glow", {5, 0.05f, -2}, "Default");
    trance->SetBeatActiveObject(glow);
    trance->SetActiveBeats({true, false, false, false});

    engine::GameObject* speakerObject = Piece(root, "Pulse Speaker", {-6, 0, -10}, "Ground");
    Volume(*speakerObject, {1.5f, 2, 1.5f}, false);
    // The mouth hangs on the room, not on the speaker that the bounce below is set to. It sits at
    // z -9, 0.25 m past the speaker's front face at -9.25; a 0.4 m deep pulse centred there
    // reaches back to -9.2 and starts clear of the solid box.
    engine::GameObject* mouth = Piece(root, "Pulse Speaker Mouth", {-6, 1, -9}, "Default");
    auto* speaker = speakerObject->AddComponent<Thrum_PulseSpeaker>();
    speaker->SetPulsePrefab(PulsePrefab());
    speaker->SetSpawnPoint(&mouth->transform());
    speaker->SetActiveBeats({true, false, false, false, false, false, false, false});
    speaker->SetSoundBeats({true, false}, {});
    auto* bounce = speakerObject->AddComponent<Corvo::Common::Utility::SimpleAnimation>();
    bounce->SetObject(speakerObject);
    bounce->SetLength(0.5f);
    bounce->SetLoop(true);
    auto* shutdown = speakerObject->AddComponent<Thrum_Shutdown>();
    shutdown->SetGameEvent(Event("Thrum/Shutdown"));
    shutdown->SetID("speakers");
    shutdown->SetSpeakerAnimations({bounce});

    engine::GameObject* spawnerObject = Piece(root, "Ring Spawner", {6, 0, 8}, "Default");
    auto* spawner = spawnerObject->AddComponent<Thrum_PulseRingSpawner>();
    spawner->SetPulseRingPrefab(RingPrefab());
    spawner->SetActiveBeats({true, false, false, false, false, false});
    // Stands 5 m nearer the start than the spawner (z 3 against 8), so a player walking up the
    // course comes level with it first. It is given the spawner's component and so has to be built
    // after it.
    engine::GameObject* disablerObject = Piece(root, "Ring Disabler", {6, 0, 3}, "Trigger");
    Volume(*disablerObject, {1, 1, 1});
    disablerObject->AddComponent<Thrum_PulseRingDisabler>()->SetPulseRingSpawner(spawner);

    engine::GameObject* lightObject = Piece(root, "Funky Light", {0, 6, 0}, "Default");
    auto* lights = lightObject->AddComponent<Thrum_FunkyLights>();
    lights->SetLight(lightObject->AddComponent<engine::Light>());
    lights->SetPulse(3, engine::AnimationCurve::Linear(0, 1, 1, 0));
    lights->SetColors({{1, 0.2f, 0.6f, 1}, {0.2f, 0.8f, 1, 1}, {1, 0.9f, 0.1f, 1}});

    // The cart stands in its own bay on the right, its two ends free.
    engine::GameObject* cartObject = Piece(root, "Cart", {-5, 0.5f, 2}, "Ground");
    // Volume is not used here because the cart's origin is its centre: a 1 m cube centred at
    // height 0.5 rests on the floor at 0.
    cartObject->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    auto* cart = cartObject->AddComponent<Thrum_PushCart>();
    cart->SetMoveSpeed(1.5f);
    std::vector<engine::Ref<Thrum_PushCartEdge>> edges;
    // Makes a spot at either end, turned to face the cart. For side -1 the spot is at z -1.25 with
    // yaw 0 and its grab sphere at -1.25 + 0.45 = -0.8, reaching from -0.95 to -0.65, just short
    // of the cart's face at -0.5. For side 1 the half turn mirrors this to +0.8.
    for (const float side : {-1.0f, 1.0f}) {
        engine::GameObject* spot = engine::GameObject::Create(side < 0 ? "Cart Back" : "Cart Front");
        spot->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        spot->transform().SetParent(&cartObject->transform(), false);
        spot->transform().SetLocalPosition({0, 0, 1.25f * side});
        spot->transform().SetLocalRotation(engine::math::YawRotation(side < 0 ? 0 : 180));
        auto* grab = spot->AddComponent<engine::SphereCollider>();
        grab->SetIsTrigger(true);
        grab->SetRadius(0.15f);
        grab->SetCenter({0, 0, 0.45f});
        edges.emplace_back(spot->AddComponent<Thrum_PushCartEdge>());
    }
    cart->SetPushCartEdges(edges);
}

// The door supplies the tempo and the id of the step-out place; the rest of the layout is the same
// for the rooms, so a change here changes the three of them.
void BuildRoom(engine::GameObject& root, const ThrumDoorPlace& door) {
    auto* puzzle = root.AddComponent<ThrumPuzzle>();
    puzzle->SetBpm(door.bpm);
    // The id picks the place outside this room's own door. For the forest that is (0, 0, -4): the
    // door at z -6 plus a 2 m step.
    puzzle->SetDoorPosition(engine::Assets::Find<PositionData>(Name("Thrum/DoorStep/", door.id)));
    engine::GameObject* reset = Piece(root, "Reset Point", kRoomStart, "Default");
    puzzle->SetResetPoint(&reset->transform());
    root.AddComponent<ThrumRoomReport>();

    // Two metres thick and centred at height -1, the floor has its top at 0, the height the pieces
    // are placed from. It spans x -8 to 8 and z -13 to 13, which takes in the exit at -11.5 and
    // the lever at 9.
    engine::GameObject* floor = Piece(root, "Room Floor", {0, -1, 0}, "Ground");
    floor->AddComponent<engine::BoxCollider>()->SetSize({16, 2, 26});

    engine::GameObject* danceObject = Piece(root, "Dance Tile", kRoomDanceTile, "Trigger");
    Volume(*danceObject, {2, 0.3f, 1});
    danceObject->AddComponent<Thrum_BoogieTile>();

    engine::GameObject* target = Piece(root, "Teleport Target", kRoomTeleportTarget, "Default");
    engine::GameObject* teleportObject = Piece(root, "Teleport Tile", kRoomTeleportTile, "Trigger");
    Volume(*teleportObject, {2, 0.3f, 1});
    auto* teleport = teleportObject->AddComponent<Thrum_TeleportTile>();
    // The jump event comes from the global references. When these are absent the tile is still
    // built but gets no trigger from here.
    if (const GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventTrigger jump(globals->teleportPlayerToObjectEvent);
        jump.objects.push_back({"PositionObject", target});
        teleport->_triggersOnTeleport = {jump};
    }

    BuildSidePieces(root);

    engine::GameObject* exitObject = Piece(root, "Exit", {0, 0, -11.5f}, "Trigger");
    // One metre deep around z -11.5, the exit begins at -11, 3 m behind the start at -8, so a
    // player put at the start does not stand in it.
    Volume(*exitObject, {4, 2, 1});
    exitObject->AddComponent<Thrum_Exit>();

    engine::GameObject* leverObject = Piece(root, "Final Lever", kRoomLever, "Ground");
    // Solid, unlike the trigger volumes of the tiles and the exit.
    Volume(*leverObject, {0.6f, 1.2f, 0.6f}, false);
    auto* lever = leverObject->AddComponent<Thrum_FinalLever>();
    lever->SetUIOffset({0, 1.4f, 0});
    lever->_triggers = {GameEventTrigger(Event(kLeverEvent))};
}

// Keyed by the door's id: the first call creates the prefab and later ones return it, so a door
// built in a region gets the prefab made at load.
engine::Prefab* RoomPrefab(const ThrumDoorPlace& door) {
    const std::string name = Name("Thrum/Room/", door.id);
    if (auto* found = engine::Assets::Find<engine::Prefab>(name)) return found;
    // The door is captured by value, so the builder has its own copy whenever it is run. The
    // copied names are views of string literals and stay valid.
    return engine::Assets::Create<engine::Prefab>(
        name, [door](engine::GameObject& root) { BuildRoom(root, door); });
}

// The door data, the table the map finds saved doors in, the places on both sides of each door and
// the rooms: loaded with the game, so that a continued game finds the doors its save names.
void LoadThrumDoors() {
    auto* database = engine::Assets::Create<ThrumDoorDatabase>("ThrumDoorDatabase");
    for (const ThrumDoorPlace& door : kThrumDoors) {
        auto* data = engine::Assets::Create<ThrumDoorData>(Name("Thrum/Door/", door.id));
        data->id = std::string(door.id);
        data->worldPosition = door.position;
        // Names other than Forest and City fall through to Mountain, which is how SnowyMountain
        // gets its zone. A new region needs its own case here, or its door counts as a mountain
        // door.
        data->zone = door.region == "Forest" ? ThrumDoor::MissionZone::Forest
                     : door.region == "City" ? ThrumDoor::MissionZone::City
                                             : ThrumDoor::MissionZone::Mountain;
        database->databaseEntries.push_back({data->id, data});
        // Back out facing away from the door, a step in front of it.
        engine::Assets::Create<PositionData>(Name("Thrum/DoorStep/", door.id),
                                             door.position + Vector3(0, 0, 2), 0);
        // Asked for after the step-out place, which BuildRoom looks up by name; the other way
        // round the puzzle could be left without a door position.
        RoomPrefab(door);
    }
    // In world space, unlike kRoomStart. The doors share this one place, so their rooms have to be
    // created at the same origin.
    engine::Assets::Create<PositionData>("Thrum/RoomStart", kRoomOrigin + kRoomStart, 0);
}

// The scene holds just the lever's listener. The course itself comes from the prefab that a door
// is given.
void BuildPuzzleScene(engine::Scene&) {
    engine::CreationBatch batch;
    engine::GameObject* reports = engine::GameObject::Create("Thrum Reports");
    auto* lever = reports->AddComponent<ThrumLeverReport>();
    lever->SetGameEvent(Event(kLeverEvent));
}

// These two file-level objects hand over the functions during static initialisation; nothing calls
// the functions directly.
const engine::PreloadedAsset kThrumDoors_(&LoadThrumDoors);
const engine::SceneRegistrar kPuzzle(std::string(kPuzzleScene), &BuildPuzzleScene);

}  // namespace

void BuildThrumDoor(std::string_view region) {
    // Walks the whole table rather than stopping at the first match, so a region listed twice
    // would get two doors.
    for (const ThrumDoorPlace& place : kThrumDoors) {
        if (place.region != region) continue;
        auto* data = engine::Assets::Find<ThrumDoorData>(Name("Thrum/Door/", place.id));
        engine::GameObject* object = engine::GameObject::Create(Name("Thrum Door ", place.id));
        object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        object->transform().SetPosition(place.position);
        auto* frame = object->AddComponent<engine::BoxCollider>();
        frame->SetSize({2, 3, 0.4f});
        // Half the 3 m height, so the frame stands on the door's position.
        frame->SetCenter({0, 1.5f, 0});
        engine::GameObject* completed = engine::GameObject::Create("Door Completed");
        completed->transform().SetParent(&object->transform(), false);
        engine::GameObject* incomplete = engine::GameObject::Create("Door Incomplete");
        incomplete->transform().SetParent(&object->transform(), false);
        auto* sign = incomplete->AddComponent<engine::Animator>();
        std::vector<engine::Ref<engine::RuntimeAnimatorController>> signs;
        // A controller missing under its name is created, and doors built afterwards find that
        // same one, so the signs are shared.
        for (const char* difficulty : {"Easy", "Medium", "Hard"}) {
            const std::string name = std::string("Thrum/Sign/") + difficulty;
            auto* controller = engine::Assets::Find<engine::AnimatorController>(name);
            signs.emplace_back(controller ? controller
                                          : engine::Assets::Create<engine::AnimatorController>(name));
        }
        auto* door = object->AddComponent<ThrumDoor>();
        door->SetUniqueID(std::string(place.id));
        door->SetThrumDoorData(data);
        // The lookup above gives null when the door data has not been loaded; the door is then put
        // in the neutral zone.
        door->SetZone(data ? data->zone : ThrumDoor::MissionZone::Neutral);
        door->SetPuzzlePrefab(RoomPrefab(place));
        door->SetPuzzleStartPosition(engine::Assets::Find<PositionData>("Thrum/RoomStart"));
        door->SetDoorLooks(completed, incomplete);
        door->SetSign(sign, signs);
        // The difficulty is the door's index in kThrumDoors: forest 0, city 1, mountain 2. This
        // works because place is a reference into the array; a copy would break the subtraction,
        // and reordering the table changes the difficulties.
        door->SetDifficulty(static_cast<ThrumDoor::Difficulty>(&place - kThrumDoors.data()));
        door->SetUIOffset({0, 2.2f, 0});
        // Added last because it needs both the door and its completed look.
        object->AddComponent<ThrumDoorReport>()->SetDoor(door, completed);
    }
}

}  // namespace veyran::content
