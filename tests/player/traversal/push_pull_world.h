#pragma once

// A push-and-pull board on its own, without heroes, built with the shipped board pieces: crates and
// goals added before the first frame get its cells then.

#include <string>

#include "content/puzzles/push_pull_board.h"
#include "engine/core/vector2_int.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "player/traversal/push_pull_box.h"
#include "player/traversal/push_pull_grid.h"
#include "player/traversal/push_pull_trigger.h"
#include "support/runtime_fixture.h"

namespace push_pull_test {

using engine::Vector2Int;
using engine::Vector3;
using MoveType = PushPullBox::MoveType;

// The crates' grab points, in the board pieces' order.
constexpr int kMinusX = 0, kPlusX = 1, kMinusZ = 2, kPlusZ = 3;

class PushPullWorld : public veyran::testing::RuntimeTest {
protected:
    static constexpr float kCell = veyran::content::kPushPullCellSize;

    PushPullGrid* Board(Vector2Int size, const Vector3& origin = {0, 0, 0}, float yaw = 0) {
        veyran::content::PushPullBoardOptions options;
        options.name = "Board";
        options.size = size;
        options.position = origin;
        options.yaw = yaw;
        options.motionCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        return grid = veyran::content::AddPushPullGrid(options);
    }

    // Placed at `local` in the board's space; it snaps to its nearest cell at start.
    PushPullBox* Crate(const std::string& name, const Vector3& local, float moveLength = 0.5f) {
        return veyran::content::AddPushPullCrate(*grid, {name, {0, 0}, local, moveLength});
    }
    PushPullBox* CrateAt(const std::string& name, Vector2Int cell, float moveLength = 0.5f) {
        return veyran::content::AddPushPullCrate(*grid, {name, cell, {0, 0, 0}, moveLength});
    }
    PushPullTrigger* Goal(PushPullBox* box, Vector2Int cell) {
        return veyran::content::AddPushPullGoal(*grid, box, cell, {});
    }

    // A wall on "Ground": a box of `size` centred at `world`.
    engine::GameObject* Wall(const Vector3& world, const Vector3& size) {
        engine::GameObject* object = engine::GameObject::Create("Wall");
        object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        object->transform().SetPosition(world);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }

    static engine::Transform& GrabPoint(const PushPullBox* box, int face) {
        return box->grabPoints()[static_cast<size_t>(face)]->transform();
    }

    PushPullGrid* grid = nullptr;
};

}  // namespace push_pull_test
