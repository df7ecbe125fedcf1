#pragma once

// Push-and-pull boards as the shipped scenes, the tests' worlds and the benches author them: a board
// object with its crates, goal cells and finish volume below or beside it, each placed by cell.
//
//   PushPullBoardOptions board;
//   board.position = {0, 0, 10};
//   board.size = {4, 3};
//   board.crates = {{"Crate A", {0, 1}}, {"Crate B", {2, 2}}};
//   board.goals = {{{3, 1}, 0, {placed.Send()}}};  // Crate A on (3, 1)
//   board.finish = PushPuzzleFinishOptions{{3, 0}, {solved.Send()}};
//   const PushPullBoard built = BuildPushPullBoard(board);
//
// Everything is placed before the board starts, so the board's start snaps it to its cells.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/vector2_int.h"
#include "foundation/gameevents/game_event_trigger.h"

class PushPullBox;
class PushPullGrid;
class PushPullTrigger;
class PushPuzzleFinisher;

namespace veyran::content {

inline constexpr float kPushPullCellSize = 2.0f;  // metres
inline constexpr float kCrateSize = 1.8f;         // metres: a crate's side, a little under a cell
inline constexpr float kGrabPointOffset = 0.95f;  // metres from a crate's centre: just outside a face

// One crate: a 1.8 m box on "Ground" with a grab point outside each face (-x, +x, -z, +z of the
// board, in that order) facing it, one renderer of the shared "Crate" material, and the mark a
// finish volume notices it by.
struct PushPullCrateOptions {
    std::string name = "Crate";
    engine::Vector2Int cell{0, 0};
    engine::Vector3 offset{0, 0, 0};  // board-local metres off the cell's point: snapped away at start
    float moveLength = 0.5f;          // seconds per move
};

struct PushPullGoalOptions {
    engine::Vector2Int cell{0, 0};
    int crate = 0;  // index into the board's crates; out of range: a goal without a crate
    Corvo::Common::GameEvents::GameEventTriggerList events;
};

// A volume over one cell that fires its events when a crate first reaches that cell's centre.
struct PushPuzzleFinishOptions {
    engine::Vector2Int cell{0, 0};
    Corvo::Common::GameEvents::GameEventTriggerList events;
};

struct PushPullBoardOptions {
    std::string name = "Push Pull Board";
    engine::Vector3 position{0, 0, 0};  // cell (0, 0), world space
    float yaw = 0;                      // degrees: the board's x runs along this yaw's right
    engine::Vector2Int size{6, 6};
    float cellSize = kPushPullCellSize;
    engine::AnimationCurve motionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::vector<PushPullCrateOptions> crates;
    std::vector<PushPullGoalOptions> goals;
    std::optional<PushPuzzleFinishOptions> finish;
};

struct PushPullBoard {
    PushPullGrid* grid = nullptr;
    std::vector<PushPullBox*> crates;  // in the options' order
    std::vector<PushPullTrigger*> goals;
    PushPuzzleFinisher* finisher = nullptr;  // none without a finish
};

PushPullBoard BuildPushPullBoard(const PushPullBoardOptions& options);

// The pieces, for a board grown one piece at a time (before it starts).
PushPullGrid* AddPushPullGrid(const PushPullBoardOptions& options);  // the board alone
PushPullBox* AddPushPullCrate(PushPullGrid& grid, const PushPullCrateOptions& options);
PushPullTrigger* AddPushPullGoal(PushPullGrid& grid, PushPullBox* crate, engine::Vector2Int cell,
                                 Corvo::Common::GameEvents::GameEventTriggerList events);
PushPuzzleFinisher* AddPushPuzzleFinish(PushPullGrid& grid, const PushPuzzleFinishOptions& options);

}  // namespace veyran::content
