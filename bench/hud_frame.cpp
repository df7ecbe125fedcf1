// A frame of two player HUDs, against the same visibility tests on plain records.
//
//   BM_HudFrame:    engine::Runtime::Step of two players (each with a conversation state) and their
//                   HUDs of 40 widgets each, every widget with an object to show below it. A quarter
//                   of the widgets hide while paused, a quarter while their player's conversation
//                   stops gameplay, a quarter unless the screen is split, a quarter always show. The
//                   lead player is in a mission dialogue, so a quarter of his widgets are hidden.
//   BM_EmptyFrame:  engine::Runtime::Step of a world with no objects: the frame's fixed cost.
//   BM_BareLoop:    the same 80 rules over plain records: read the flag or the cached conversation,
//                   compare with the shown flag, write it on change.
// Ratios that count: (BM_HudFrame - BM_EmptyFrame) / BM_BareLoop and BM_HudFrame / BM_BareLoop
// (items are widgets in both). The allocs_per_frame counter of BM_HudFrame is the steady frame's
// heap allocations: it must read 0.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/multiplayer/multiplayer.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation.h"
#include "support/allocation_counter.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_element.h"
#include "ui/menus/pause_receiver.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kPlayers = 2;
constexpr int kWidgets = 40;  // per HUD

class PauseWidget : public HUD_Element {
public:
    bool CanDisplay() const override { return !PauseReceiver::paused(); }
};

class ConversationWidget : public HUD_Element {
public:
    void AssignActorBehaviours() override {
        Actor* actor = currentActor();
        _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
    }
    bool CanDisplay() const override {
        const Actor_Conversation* conversation = _conversation.Get();
        return !(conversation && conversation->gameplayStopped());
    }

private:
    engine::Ref<Actor_Conversation> _conversation;
};

class SplitScreenWidget : public HUD_Element {
public:
    bool CanDisplay() const override { return Multiplayer::cameraSplit(); }
};

template <class T>
void AddWidget(HUD& hud, int index) {
    engine::GameObject* widget = engine::GameObject::Create("Widget " + std::to_string(index));
    widget->transform().SetParent(&hud.transform(), false);
    auto* element = widget->AddComponent<T>();
    engine::GameObject* shown = engine::GameObject::Create("Box");
    shown->transform().SetParent(&widget->transform(), false);
    element->SetParentObject(shown);
}

struct Scene {
    Scene() : runtime(std::make_unique<engine::Runtime>()) {
        for (int p = 0; p < kPlayers; ++p) {
            engine::GameObject* object = engine::GameObject::Create("Player");
            Actor* actor = nullptr;
            Actor_Conversation* conversation = nullptr;
            {
                engine::CreationBatch batch(engine::Runtime::Current().world());
                actor = object->AddComponent<Actor>();
                conversation = object->AddComponent<Actor_Conversation>();
                actor->SetActorBehaviours({conversation});
            }
            if (p == 0) {  // the first player in a mission dialogue: the widgets that hide during one do
                auto* talk = engine::GameObject::Create("Talk")->AddComponent<Conversation>();
                talk->SetConversationType(Conversation::ConversationType::MissionDialogue);
                conversation->StartConversation(talk);
            }
            HUD* hud = engine::GameObject::Create("HUD")->AddComponent<HUD>();
            for (int i = 0; i < kWidgets; ++i) {
                switch (i % 4) {
                    case 0:
                        AddWidget<PauseWidget>(*hud, i);
                        break;
                    case 1:
                        AddWidget<ConversationWidget>(*hud, i);
                        break;
                    case 2:
                        AddWidget<SplitScreenWidget>(*hud, i);
                        break;
                    default:
                        AddWidget<HUD_Element>(*hud, i);
                        break;
                }
            }
            hud->SetCurrentActor(actor);
        }
        Multiplayer::BeginMultiplayer();
        runtime->StepFrames(10, kFrame);
    }
    std::unique_ptr<engine::Runtime> runtime;
};

void BM_HudFrame(benchmark::State& state) {
    Scene scene;
    long made = 0;
    {
        const veyran::testing::AllocationCounter counter;
        for (auto _ : state) scene.runtime->Step(kFrame);
        made = counter.count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kPlayers * kWidgets);
}
BENCHMARK(BM_HudFrame);

void BM_EmptyFrame(benchmark::State& state) {
    auto runtime = std::make_unique<engine::Runtime>();
    runtime->StepFrames(10, kFrame);
    for (auto _ : state) runtime->Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kPlayers * kWidgets);
}
BENCHMARK(BM_EmptyFrame);

struct PlainConversation {
    bool gameplayStopped = false;
};

struct PlainWidget {
    int rule = 0;  // 0 pause, 1 conversation, 2 split, 3 always
    const PlainConversation* conversation = nullptr;
    bool shown = true;
};

void BM_BareLoop(benchmark::State& state) {
    bool paused = false;
    bool split = true;
    PlainConversation conversations[kPlayers];
    conversations[0].gameplayStopped = true;
    std::vector<PlainWidget> widgets;
    for (int p = 0; p < kPlayers; ++p)
        for (int i = 0; i < kWidgets; ++i) widgets.push_back({i % 4, &conversations[p], true});
    benchmark::DoNotOptimize(&paused);
    benchmark::DoNotOptimize(&split);

    for (auto _ : state) {
        for (PlainWidget& widget : widgets) {
            bool show = true;
            switch (widget.rule) {
                case 0:
                    show = !paused;
                    break;
                case 1:
                    show = !(widget.conversation && widget.conversation->gameplayStopped);
                    break;
                case 2:
                    show = split;
                    break;
                default:
                    break;
            }
            if (show != widget.shown) widget.shown = show;
        }
        benchmark::DoNotOptimize(widgets.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPlayers * kWidgets);
}
BENCHMARK(BM_BareLoop);

}  // namespace

BENCHMARK_MAIN();
