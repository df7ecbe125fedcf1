/*
 * Lays out the van chase: a straight path, a van placed by its distance along it, a start-line
 * trigger, and a ChaseController given the van, speeds, checkpoints and an event point. The one
 * PathObject is the shared state, handed to the follower, the dropper, the controller and the
 * report alike. The square event and the crate prefab are created by a preload callback and later
 * only looked up by name, so that callback must run before BuildCityChase. CityChaseReport reads
 * the controller and the distance in Update and logs what has changed.
 */
#include "content/overworld/city_chase.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/sandbox/sandbox_report.h"
#include "engine/core/bezier_path.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/trigger_object_game_event.h"
#include "foundation/utility/global_references.h"
#include "world/movers/chase_box_obstacle.h"
#include "world/movers/chase_controller.h"
#include "world/movers/path_object.h"
#include "world/movers/vehicle_object_dropper.h"
#include "world/movers/vehicle_path_follower.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::Vector3;

constexpr const char* kSquareEvent = "CityChase.Square";
constexpr const char* kCrateTemplate = "CityChase.Crate";

// One line of the log for each moment of the chase: its start, each checkpoint, each reset, the
// square, and the van's arrival at the end.
class CityChaseReport : public engine::Component {
public:
    void Watch(ChaseController& chase, PathObject& van) {
        chase_ = &chase;
        van_ = &van;
    }

private:
    void Start() override {
        // Find only looks the event up, so if the asset has not been created by now no listener is
        // added and the square goes unlogged.
        if (GameEventData* square = engine::Assets::Find<GameEventData>(kSquareEvent))
            GameEventManager::AddListener(square, this, &CityChaseReport::Square);
    }
    void Update() override {
        const ChaseController* chase = chase_.Get();
        const PathObject* van = van_.Get();
        if (!chase || !van) return;
        // active_ still holds the previous frame's value here, so the line is logged on the frame
        // the chase turns active, and again if it stops and restarts. The test must stay ahead of
        // the assignment below.
        if (chase->chaseActive() && !active_) Say("starts: the courier's van bolts");
        active_ = chase->chaseActive();
        // The index is stored even when nothing is logged, so a fall back to -1 is silent and a
        // later return to checkpoint 0 is logged again.
        if (chase->checkpointIndex() != checkpoint_ && chase->checkpointIndex() >= 0)
            Say(fmt::format("reaches checkpoint {}", chase->checkpointIndex()));
        checkpoint_ = chase->checkpointIndex();
        // A drop of more than 1 m since the last frame is taken as a reset: 31.4 followed by 20 is
        // logged as "back at 20.0 m", while 31.4 followed by 31 is ignored. distance_ may only be
        // updated after this test.
        if (van->distanceOnPath() < distance_ - 1)
            Say(fmt::format("resets: the van back at {:.1f} m", van->distanceOnPath()));
        distance_ = van->distanceOnPath();
        if (chase->reachedEnd() && !ended_) {
            ended_ = true;
            Say("ends: the van reaches the end of its road");
        }
    }
    void Square(const Corvo::Common::GameEvents::GameEventInfo&) { Say("passes the square"); }
    void Say(const std::string& what) const { engine::Log::Message("{} {}", kCityChaseName, what); }

    engine::Ref<ChaseController> chase_;
    engine::Ref<PathObject> van_;
    bool active_ = false;
    bool ended_ = false;
    int checkpoint_ = -1;
    float distance_ = 0;
};

// Says where a crate came off the van, once it has been put there.
class CrateReport : public engine::Component {
    void Start() override {
        engine::Log::Message("A crate slides off the courier's van at {}",
                             WhereToATenth(transform().position()));
    }
};

// A crate off the tailgate slides 3 m to the side, bounces twice and is gone after four seconds. It
// has no collider, so nobody is caught on it.
void BuildCrate(engine::GameObject& root) {
    root.SetName("Crate");
    engine::GameObject* box = engine::GameObject::Create("Crate Box");
    box->transform().SetParent(&root.transform(), false);
    auto* obstacle = root.AddComponent<ChaseBoxObstacle>();
    obstacle->SetBoxObject(box);
    // The first curve makes the two bounces: up to 1 at 0.25, down to 0 at 0.5, up to 0.5 at 0.75
    // and down again at 1. At 0.5 the slope flips from -4 to 4, which gives a sharp rebound
    // instead of a smooth dip. The second eases once from 0 to 1.
    obstacle->SetCurves(
        engine::AnimationCurve(
            {{0, 0, 0, 4}, {0.25f, 1, 0, 0}, {0.5f, 0, -4, 4}, {0.75f, 0.5f, 0, 0}, {1, 0, -2, 0}}),
        engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    obstacle->SetBounce(1, 0.25f);
    obstacle->SetAnimationLength(1.2f);
    obstacle->SetLateralDistance(3);
    obstacle->SetSpinAmount(270);
    // Longer than the 1.2 s animation, so the slide and the bounces can finish before the crate is
    // removed.
    obstacle->SetDestroyTime(4);
    root.AddComponent<CrateReport>();
}

void LoadCityChaseAssets() {
    engine::Assets::Create<GameEventData>(kSquareEvent);
    engine::Assets::Create<engine::Prefab>(kCrateTemplate, &BuildCrate);
}
const engine::PreloadedAsset kCityChaseAssets(&LoadCityChaseAssets);

// The position is in the parent's space and the yaw is in degrees, so what is built here moves and
// turns with its parent.
engine::GameObject* Child(const std::string& name, engine::GameObject& parent, const Vector3& local,
                          float yaw = 0) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetParent(&parent.transform(), false);
    object->transform().SetLocalPosition(local);
    object->transform().SetLocalRotation(engine::math::YawRotation(yaw));
    return object;
}

}  // namespace

void BuildCityChase(const Vector3& place) {
    engine::GameObject* root = engine::GameObject::Create(kCityChaseName);
    root->transform().SetPosition(place);

    // The van's road, straight along +z from just past the start line.
    engine::GameObject* road = Child("City Chase Road", *root, {0, 0, kCityChaseStartLine});
    auto* path = road->AddComponent<engine::PathComponent>();
    // The points are in the road's own space, and the road starts at the start-line offset. A
    // distance d on the path therefore lies at z = kCityChaseStartLine + d from the root, which is
    // how to read the distances given to the dropper, the checkpoints and the square.
    path->SetPath(
        engine::BezierPath::Through({{0, 0, 0}, {0, 0, kCityChaseLength / 2}, {0, 0, kCityChaseLength}}));

    // The van: its distance, placed on the ground between its axles, its body trailing it.
    engine::GameObject* van = engine::GameObject::Create(kCityChaseVanName);
    // The van has no parent, so `place` is added by hand here, while the road and the start line
    // get it from the root. The sum is the path's first point, which matches a distance of 0.
    van->transform().SetPosition(place + Vector3(0, 0, kCityChaseStartLine));
    auto* distance = van->AddComponent<PathObject>();
    distance->SetPath(path);
    engine::GameObject* body = Child("Courier Van Body", *van, {0, 0, 0});
    auto* follower = van->AddComponent<VehiclePathFollower>();
    follower->SetPathObject(distance);
    // The probes are children of the van, 1.5 m ahead of and behind its origin, so they travel
    // with it and stay 3 m apart.
    follower->SetProbes(Child("Courier Van Front Axle", *van, {0, 0, 1.5f}),
                        Child("Courier Van Back Axle", *van, {0, 0, -1.5f}));
    follower->SetMesh(body);
    auto* dropper = van->AddComponent<VehicleObjectDropper>();
    dropper->SetPathObject(distance);
    dropper->SetSpawnObject(
        Child("Courier Van Tailgate", *van, {0, 0.5f, -2.5f}, 90));  // slides off to the right
    dropper->SetTemplate(engine::Assets::Find<engine::Prefab>(kCrateTemplate));
    // These are distances of the van's PathObject, not of the tailgate, which hangs 2.5 m behind
    // the van's origin. Both lie on the same scale as the checkpoints and the square.
    dropper->SetPathDistances({20, 40});

    // The start line, and what starts the chase: the shared chase-start event.
    engine::GameObject* line = Child("City Chase Start Line", *root, {0, 1, 0});
    line->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    auto* box = line->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({12, 2, 1});
    auto* start = line->AddComponent<TriggerObject_GameEvent>();
    // Without the global references no event is set on the trigger, so crossing the line has no
    // chase-start event to send.
    if (const GlobalReferences* globals = GlobalReferences::instance())
        start->SetEventTrigger(GameEventTrigger(globals->chaseStartEvent));

    auto* chase = root->AddComponent<ChaseController>();
    chase->SetPathObject(distance);
    chase->SetChaseObject(van);
    chase->SetFailDistance(30);
    chase->SetVeryFastSpeed(9);
    // The two ranges meet at 10 and the last ends at 30, the same number as the fail distance.
    // Change these together, or a gap opens between the ranges or before the fail distance.
    chase->SetChaseSpeeds({{7, {2, 10}}, {4, {10, 30}}});
    // The players' restart points stand behind the van's, so he starts again in its wake.
    chase->SetCheckpoints({{0, 0, Child("City Chase Restart 0", *root, {0, 0, 0})},
                           {25, 20, Child("City Chase Restart 1", *root, {0, 0, kCityChaseStartLine + 12})}});
    // The controller is given the event rather than the report: the report listens for the same
    // asset, so the log line for the square arrives through the event manager.
    ChaseEventPoint square;
    square.pathDistance = kCityChaseSquare;
    square.events = {GameEventTrigger(engine::Assets::Find<GameEventData>(kSquareEvent))};
    chase->SetEventPoints({square});

    root->AddComponent<CityChaseReport>()->Watch(*chase, *distance);
}

}  // namespace veyran::content
