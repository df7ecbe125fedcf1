/*
 * Builds a push puzzle's board from options: the grid, then its crates, its goals and, if asked
 * for, a finish volume. Crates and goals are children of the grid, placed by cell in its local
 * space, so they follow the board's position and turn. A goal waits for one given crate, while the
 * finish checks for anything on the "Ground" layer, which is the layer the crates are put on. The
 * Add functions can also be called one by one, as long as the grid comes first.
 */
#include "content/puzzles/push_pull_board.h"

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/collision_checker.h"
#include "foundation/utility/collision_trigger_object.h"
#include "player/traversal/push_pull_box.h"
#include "player/traversal/push_pull_grid.h"
#include "player/traversal/push_pull_trigger.h"
#include "player/traversal/push_puzzle_finisher.h"

namespace veyran::content {
namespace {

constexpr const char* kCrateMaterial = "Crate";

// Found or created by name, so the crates share one material; a change to it shows on all of them.
engine::Material* CrateMaterial() {
    if (engine::Material* shared = engine::Assets::Find<engine::Material>(kCrateMaterial)) return shared;
    return engine::Assets::Create<engine::Material>(kCrateMaterial);
}

// The board-local point of a cell, before the board's scale and turn.
engine::Vector3 CellPoint(const PushPullGrid& grid, engine::Vector2Int cell) {
    // A cell's y runs along the board's z, as the board lies flat. With a grid scale of 1.5, cell
    // (2, 1) lies at (3, 0, 1.5).
    return {grid.gridScale() * static_cast<float>(cell.x), 0, grid.gridScale() * static_cast<float>(cell.y)};
}

engine::GameObject* Child(PushPullGrid& grid, const std::string& name, const engine::Vector3& local) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetParent(&grid.transform(), false);
    object->transform().SetLocalPosition(local);
    return object;
}

}  // namespace

// The scale has to be set before anything is placed on the board, since CellPoint reads it from
// the grid at that moment; a later change wouldn't move crates or goals already made.
PushPullGrid* AddPushPullGrid(const PushPullBoardOptions& options) {
    engine::GameObject* object = engine::GameObject::Create(options.name);
    object->transform().SetPosition(options.position);
    object->transform().SetEulerAngles({0, options.yaw, 0});
    auto* grid = object->AddComponent<PushPullGrid>();
    grid->SetGridSize(options.size);
    grid->SetGridScale(options.cellSize);
    grid->SetBoxMotionCurve(options.motionCurve);
    return grid;
}

PushPullBox* AddPushPullCrate(PushPullGrid& grid, const PushPullCrateOptions& options) {
    // The offset is added in the board's own space, so it turns with the board.
    engine::GameObject* object = Child(grid, options.name, CellPoint(grid, options.cell) + options.offset);
    // The finish's collision checker looks only at this layer, so a crate moved to another layer
    // would no longer be noticed there.
    object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    object->AddComponent<engine::BoxCollider>()->SetSize({kCrateSize, kCrateSize, kCrateSize});
    object->AddComponent<Collision_TriggerObject>();

    std::vector<engine::Ref<engine::GameObject>> grabPoints;
    // There is one grab point on each of the four sides, pushed out from the crate's centre by
    // kGrabPointOffset. The point on the -x side, for example, is turned by the yaw of +x, so
    // whoever stands there looks at the crate.
    for (const engine::Vector3 side : {engine::Vector3(-1, 0, 0), engine::Vector3(1, 0, 0),
                                       engine::Vector3(0, 0, -1), engine::Vector3(0, 0, 1)}) {
        engine::GameObject* point = engine::GameObject::Create(options.name + " Grab Point");
        point->transform().SetParent(&object->transform(), false);
        point->transform().SetLocalPosition(side * kGrabPointOffset);
        point->transform().SetLocalEulerAngles({0, engine::math::YawOf(-side), 0});  // facing the crate
        grabPoints.emplace_back(point);
    }
    // The mesh is a child of its own, apart from the object that carries the collider and the
    // crate's logic, and its renderer is handed to the crate below.
    engine::GameObject* mesh = engine::GameObject::Create(options.name + " Mesh");
    mesh->transform().SetParent(&object->transform(), false);
    auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(CrateMaterial());

    auto* crate = object->AddComponent<PushPullBox>();
    crate->SetGrabPoints(std::move(grabPoints));
    crate->SetMoveLength(options.moveLength);
    crate->SetRenderers({engine::Ref<engine::Renderer>(renderer)});
    return crate;
}

// The crate may be null: BuildPushPullBoard passes that for a goal whose crate index is out of
// range, and the goal is still made and placed.
PushPullTrigger* AddPushPullGoal(PushPullGrid& grid, PushPullBox* crate, engine::Vector2Int cell,
                                 Corvo::Common::GameEvents::GameEventTriggerList events) {
    auto* goal = Child(grid, "Goal", CellPoint(grid, cell))->AddComponent<PushPullTrigger>();
    goal->SetBox(crate);
    goal->SetGameEventTriggers(std::move(events));
    return goal;
}

PushPuzzleFinisher* AddPushPuzzleFinish(PushPullGrid& grid, const PushPuzzleFinishOptions& options) {
    // Beside the board, not below it: it is no piece of the board's.
    engine::GameObject* object = engine::GameObject::Create(grid.gameObject().name() + " Finish");
    object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    // The cell is turned into a world point once, here, so the finish does not follow if the board
    // is moved or turned afterwards.
    object->transform().SetPosition(grid.transform().TransformPoint(CellPoint(grid, options.cell)));
    auto* volume = object->AddComponent<engine::BoxCollider>();
    // The volume reaches a quarter of a unit out from the cell's centre along x and z, and one
    // unit up and down. It has no parent and no turn of its own, so it stays in line with the
    // world's axes even on a turned board.
    volume->SetSize({0.5f, 2, 0.5f});
    volume->SetIsTrigger(true);
    auto* checker = object->AddComponent<CollisionChecker>();
    checker->SetCollider(volume);
    // Crates are on this layer, but so is any other ground whose collider reaches into the volume,
    // so the finish cell needs to be clear of it.
    checker->SetLayer(engine::LayerMask::GetMask("Ground"));
    auto* finisher = object->AddComponent<PushPuzzleFinisher>();
    finisher->SetCollisionChecker(checker);
    finisher->SetEvents(options.events);
    return finisher;
}

// The crates must be built before the goals, because a goal names its crate by its index in
// options.crates, and board.crates is filled in that same order.
PushPullBoard BuildPushPullBoard(const PushPullBoardOptions& options) {
    PushPullBoard board;
    board.grid = AddPushPullGrid(options);
    for (const PushPullCrateOptions& crate : options.crates)
        board.crates.push_back(AddPushPullCrate(*board.grid, crate));
    for (const PushPullGoalOptions& goal : options.goals) {
        // The test for a negative index comes before the cast to size_t below, which would turn -1
        // into a huge index. With two crates, 0 and 1 are known, while -1 and 2 are not.
        const bool known = goal.crate >= 0 && goal.crate < static_cast<int>(board.crates.size());
        if (!known)
            engine::Log::Error(
                "{}: a goal on ({}, {}) names crate {} of {}; it waits for no crate and never fires.",
                options.name, goal.cell.x, goal.cell.y, goal.crate, board.crates.size());
        // A goal is added even when its crate is unknown, so board.goals keeps the same indices as
        // options.goals.
        board.goals.push_back(AddPushPullGoal(*board.grid,
                                              known ? board.crates[static_cast<size_t>(goal.crate)] : nullptr,
                                              goal.cell, goal.events));
    }
    // The finish is optional; a board without one is complete with its goals alone.
    if (options.finish) board.finisher = AddPushPuzzleFinish(*board.grid, *options.finish);
    return board;
}

}  // namespace veyran::content
