/*
 * Builds two separate cat scenes under one root and logs how they go. BuildCityCats makes the
 * stray as a Cat with five ledges and two events, then the shy cat as a PathFollowerObj handed to
 * a CatController along with two escape paths, three trigger volumes and a hidden bell.
 * CityCatReport sits on the same root and only watches: it polls both cats and the bell in Update,
 * and hears of the rest through game events and the follower's stop event. The event name
 * constants tie the stray's triggers to the report's listeners, so both ends must use the same
 * ones.
 */
#include "content/overworld/city_cats.h"

#include <string>
#include <vector>

#include "content/assets/set_piece_parts.h"
#include "engine/core/bezier_path.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"
#include "world/movers/path_follower_obj.h"
#include "world/setpieces/cat.h"
#include "world/setpieces/cat_controller.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;

constexpr const char* kMovesOnEvent = "City/StrayCatMovesOn";
constexpr const char* kHomeEvent = "City/StrayCatHome";

// Tells the log what the two cats do: the stray's hops, its wait and its finish, the shy cat's
// bolts and stops, and the bell it leaves.
class CityCatReport : public engine::Component {
public:
    // Has to be called before Start runs, because Start hooks the shy cat's stop event only if
    // shy_ is already set, and does not try again.
    void Watch(Cat* stray, PathFollowerObj* shy, engine::GameObject* bell) {
        stray_ = stray;
        shy_ = shy;
        bell_ = bell;
    }

private:
    void Start() override {
        GameEventManager::AddListener(NamedGameEvent(kMovesOnEvent), this, &CityCatReport::MovesOn);
        GameEventManager::AddListener(NamedGameEvent(kHomeEvent), this, &CityCatReport::Home);
        if (PathFollowerObj* shy = shy_.Get())
            shy->StopMoving().AddListener(this, &CityCatReport::ShyCatStops);
    }
    void Update() override {
        if (const Cat* stray = stray_.Get()) {
            // hops_ holds the last index seen, so a hop is logged on the frame the index changes.
            // It begins at 0, so standing on the first ledge logs nothing; index 2 is logged as
            // ledge 3, which matches the object named "City Cat Ledge 3".
            if (stray->currentPointIndex() != hops_) {
                hops_ = stray->currentPointIndex();
                engine::Log::Message("City cat: hops to ledge {}", hops_ + 1);
            }
            // hops_ has just been refreshed, so this tests the current ledge. Reaching index 2 is
            // not enough: currentTime must also be 1 or more. waiting_ is not cleared again, so
            // the line comes once.
            if (!waiting_ && hops_ == kCityCatStopPoint && stray->currentTime() >= 1) {
                waiting_ = true;
                engine::Log::Message("City cat: waits on the fountain's rim for the hero");
            }
        }
        // A change to no path is stored but not logged, so the same path taken again afterwards
        // counts as a new bolt. path_ is set from the follower just before its name is read, so
        // the name does not come from an older pointer.
        if (const PathFollowerObj* shy = shy_.Get(); shy && shy->currentPath() != path_) {
            path_ = shy->currentPath();
            if (path_) engine::Log::Message("Shy cat: bolts along \"{}\"", path_->gameObject().name());
        }
        if (const engine::GameObject* bell = bell_.Get(); bell && bell->activeSelf() && !bellShown_) {
            bellShown_ = true;
            engine::Log::Message("Shy cat: left its bell behind at the lane's end");
        }
    }
    void MovesOn(const GameEventInfo&) { engine::Log::Message("City cat: the hero is near; it hops on"); }
    void Home(const GameEventInfo&) { engine::Log::Message("City cat: curls up at home"); }
    void ShyCatStops() { engine::Log::Message("Shy cat: stops and looks back"); }

    engine::Ref<Cat> stray_;
    engine::Ref<PathFollowerObj> shy_;
    engine::Ref<engine::GameObject> bell_;
    int hops_ = 0;
    bool waiting_ = false;
    const engine::PathComponent* path_ = nullptr;  // only compared, never followed
    bool bellShown_ = false;
};

Cat* BuildStray(engine::GameObject& root) {
    engine::GameObject* object = ChildAt("City Stray Cat", root, {0, 0, 0});
    auto* animator = object->AddComponent<engine::Animator>();
    std::vector<CatPoint> points;
    // Ledge i lies 4 * i metres along z: i = 3 gives {0, 0.5, 12}. Only i = 2, at z = 8, has its
    // last field true, which makes it the stop.
    for (int i = 0; i < kCityCatPoints; ++i) {
        // The odd ledges are half a metre up: a low wall, a step.
        const engine::Vector3 at{0, i % 2 == 1 ? 0.5f : 0.0f, 4.0f * static_cast<float>(i)};
        points.push_back(
            {ChildAt("City Cat Ledge " + std::to_string(i + 1), root, at), 1, i == kCityCatStopPoint});
    }
    auto* cat = object->AddComponent<Cat>();
    cat->SetAnimator(animator);
    cat->SetSpeed(6);
    // The keys and slopes are those of the parabola 4t(1 - t): 0 at both ends, 1 with a flat top
    // at t = 0.5, slope 4 at take-off and -4 at landing.
    cat->SetJumpCurve(engine::AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}}));
    cat->SetCatPoints(std::move(points));
    cat->SetTriggersOnMoveAfterStop({GameEventTrigger(NamedGameEvent(kMovesOnEvent))});
    cat->SetTriggersOnFinish({GameEventTrigger(NamedGameEvent(kHomeEvent))});
    return cat;
}

TriggerObject* LaneVolume(const std::string& name, engine::GameObject& root, float along) {
    engine::GameObject* object = ChildAt(name, root, {0, 1, along});
    object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({8, 2, 1});  // across the lane
    auto* volume = object->AddComponent<TriggerObject>();
    volume->SetResettable(false);  // each bolt once: walking back does not call the cat back
    return volume;
}

engine::PathComponent* Escape(const std::string& name, engine::GameObject& root, const engine::Vector3& from,
                              const engine::Vector3& to) {
    // The path object sits at the root's origin, so from and to use the same coordinates as the
    // volumes and the bell; moving it would shift the whole path.
    auto* path = ChildAt(name, root, {0, 0, 0})->AddComponent<engine::PathComponent>();
    path->SetPath(engine::BezierPath::FromVertices({from, to}));  // in the cats' own space
    return path;
}

}  // namespace

void BuildCityCats(const engine::Vector3& place) {
    engine::GameObject* root = engine::GameObject::Create("City Cats");
    root->transform().SetPosition(place);
    Cat* stray = BuildStray(*root);

    const float lane = kCityShyCatLane;
    engine::GameObject* shyObject = ChildAt("City Shy Cat", *root, {-1, 0, lane});
    auto* shy = shyObject->AddComponent<PathFollowerObj>();
    shy->SetSpeeds(3, 5, 8);
    shy->SetAcceleration(20);
    shy->SetSpeedState(PathFollowerObj::SpeedState::fast);
    engine::GameObject* bell = ChildAt("City Shy Cat's Bell", *root, {-1, 0, lane + 16});
    bell->SetActive(false);

    auto* controller = root->AddComponent<CatController>();
    controller->SetPathFollower(shy);
    // With lane = 20 the cat runs from z = 20 to 28, then on to 34. The second path begins exactly
    // where the first ends, so keep that shared point equal in both or the cat has a gap to cross.
    controller->SetPaths({Escape("City Shy Cat Escape 1", *root, {-1, 0, lane}, {-2, 0, lane + 8}),
                          Escape("City Shy Cat Escape 2", *root, {-2, 0, lane + 8}, {-3, 0, lane + 14})});
    // Each volume lies just short of the cat's place at that stage: 18 before 20, 26 before 28, 33
    // before 34. Walking up the lane, the hero meets the volume before he meets the cat.
    controller->SetTriggers(LaneVolume("City Shy Cat Lane 1", *root, lane - 2),
                            LaneVolume("City Shy Cat Lane 2", *root, lane + 6),
                            LaneVolume("City Shy Cat Lane 3", *root, lane + 13));
    controller->SetInteractable(bell);
    controller->SetFleeEvent(kCatFleeSound);

    root->AddComponent<CityCatReport>()->Watch(stray, shy, bell);
}

}  // namespace veyran::content
