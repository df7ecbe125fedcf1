// The push-and-pull sandbox: the hero takes the strong form, grabs a crate on a one-cell-wide board,
// pulls it back a cell and pushes it onto the goal at the board's far end, then lets go. Each grab,
// move and release is a line of the log, and so are the goal's and the finish's events.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/heroes/hero_builder.h"
#include "content/puzzles/push_pull_board.h"
#include "content/sandbox/sandbox_form_animation_report.h"
#include "content/sandbox/sandbox_push_pull.h"
#include "content/sandbox/sandbox_report.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/traversal/actor_push_pull.h"
#include "player/traversal/push_pull_box.h"
#include "story/interaction/actor_button_prompt.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventTrigger;

std::string Cell(engine::Vector2Int cell) {
    return fmt::format("({}, {})", cell.x, cell.y);
}

// One readable line for each moment of a hold: the prompt by the crate, the grab, every move and
// the release.
class PushPullReport : public engine::Component {
public:
    void Watch(Actor& hero) { hero_ = &hero; }

private:
    // The push and pull comes with the strong form, so it is looked for until it is there.
    void Update() override {
        Actor* hero = hero_.Get();
        if (!hero) return;
        Actor_PushPull* pushPull = hero->GetBehaviour<Actor_PushPull>();
        if (pushPull && pushPull != pushPull_.Get()) {
            pushPull_ = pushPull;
            pushPull->grabBoxEvent().AddListener(this, &PushPullReport::Grabs);
            pushPull->releaseBoxEvent().AddListener(this, &PushPullReport::LetsGo);
            pushPull->moveBoxEvent().AddListener(this, &PushPullReport::Moves);
            Say("takes the strong form");
        }
        if (!pushPull) return;
        const bool prompted = pushPull->grabButtonPrompt() != nullptr;
        if (prompted && !prompted_ && pushPull->hoverBox())
            Say(fmt::format("stands by {}: the Push Pull prompt shows",
                            pushPull->hoverBox()->gameObject().name()));
        prompted_ = prompted;
    }

    void Grabs() {
        const PushPullBox* box = Held();
        held_ = box ? box->gameObject().name() : std::string("a crate");
        Say(fmt::format("grabs {} on {}", held_, box ? Cell(box->currentCoords()) : std::string("no cell")));
    }
    void Moves(const PushPullBox::MoveType& type) {
        if (const PushPullBox* box = Held())
            Say(fmt::format("{} {} from {} to {}", type == PushPullBox::MoveType::Push ? "pushes" : "pulls",
                            held_, Cell(box->previousCoords()), Cell(box->currentCoords())));
    }
    void LetsGo() { Say(fmt::format("lets go of {}", held_)); }

    const PushPullBox* Held() const {
        const Actor_PushPull* pushPull = pushPull_.Get();
        return pushPull ? pushPull->currentBox() : nullptr;
    }
    void Say(const std::string& what) const {
        const Actor* hero = hero_.Get();
        engine::Log::Message("{} {}", hero ? hero->gameObject().name() : std::string("The hero"), what);
    }

    engine::Ref<Actor> hero_;
    engine::Ref<Actor_PushPull> pushPull_;
    bool prompted_ = false;
    std::string held_ = "a crate";  // the name of the crate last grabbed
};

// The board, its crate, the goal and the finish on the goal's cell; each event is a line of the log.
void BuildPuzzle() {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 6});
    floor->AddComponent<engine::BoxCollider>()->SetSize({12, 1, 24});

    auto* placed = engine::Assets::Create<GameEventData>("PushPullCratePlaced");
    auto* solved = engine::Assets::Create<GameEventData>("PushPuzzleSolved");
    PushPullBoardOptions board;
    board.name = "Push Pull Board";
    board.position = {0, kCrateSize / 2, kPushPullBoardZ};
    board.size = kPushPullBoardSize;
    board.crates = {{kPushPullCrateName, kPushPullCrateCell}};
    board.goals = {{kPushPullGoalCell, 0, {GameEventTrigger(placed)}}};
    board.finish = PushPuzzleFinishOptions{kPushPullGoalCell, {GameEventTrigger(solved)}};
    BuildPushPullBoard(board);

    engine::GameObject* reports = engine::GameObject::Create("Push Pull Reports");
    auto* onPlaced = reports->AddComponent<SandboxReport>();
    onPlaced->SetGameEvent(placed);
    onPlaced->SetLine([](const GameEventInfo&) {
        return fmt::format("PushPullCratePlaced: {} rests on its goal {}", kPushPullCrateName,
                           Cell(kPushPullGoalCell));
    });
    auto* onSolved = reports->AddComponent<SandboxReport>();
    onSolved->SetGameEvent(solved);
    onSolved->SetLine(
        [](const GameEventInfo&) { return std::string("PushPuzzleSolved: the board is finished"); });
}

void BuildSandboxPushPull(engine::Scene&) {
    BuildPuzzle();
    HeroOptions jory;
    jory.name = kPushPullHeroName;
    // South of the crate, a little more than a metre off its south grab point: in reach at once.
    jory.position = {0, 0.05f, kPushPullBoardZ + kPushPullCellSize * kPushPullCrateCell.y - 2.5f};
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(hero.AddComponent<Actor_ButtonPrompt>());
    };
    const Hero hero = BuildHero(jory);
    // Into the strong form a moment after the start, by the designers' switch event.
    if (const GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventTrigger toBrawnox(engine::Assets::Find<GameEventData>("TransformAlien"), kPushPullFormSwitch,
                                   Corvo::Common::GameEvents::TimeType::Unscaled);
        toBrawnox.objects.push_back({"Alien", globals->brawnoxAlien.Get()});
        Corvo::Common::GameEvents::GameEventManager::Execute(
            Corvo::Common::GameEvents::GameEventTriggerList{toBrawnox});
    }
    engine::GameObject::Create("Push Pull Report")->AddComponent<PushPullReport>()->Watch(*hero.actor);
    engine::GameObject::Create("Form Animation Report")
        ->AddComponent<SandboxFormAnimationReport>()
        ->Watch(*hero.actor);
}

const engine::SceneRegistrar kSandboxPushPull(kPushPullSceneName, &BuildSandboxPushPull);

}  // namespace
}  // namespace veyran::content
