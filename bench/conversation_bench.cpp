// A conversation of instant nodes walked to its end, against the same node visits in a bare loop.
//
//   BM_ConversationWalk: Conversation::StartConversation of a cutscene without fade (its set-up and
//                        walk run inside the start) over a chain of 1,000 nodes that finish at once:
//                        each node initialised, started, reported and followed to the next.
//   BM_BareNodeLoop:     the same nodes started and followed by a plain loop, with no runner around
//                        them. The ratio of the two is what the runner adds per node.
// Building and destroying the graph is kept out of the timings.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "story/conversations/conversation.h"
#include "story/conversations/conversation_action.h"

namespace {

constexpr int kNodes = 1000;
constexpr float kFrame = 0.02f;

struct Graph {
    Conversation* conversation = nullptr;
    std::vector<ConversationAction*> nodes;
};

Graph Build(engine::Runtime& runtime) {
    Graph graph;
    engine::GameObject* root = engine::GameObject::Create("Conversation");
    engine::CreationBatch batch(runtime.world());
    graph.conversation = root->AddComponent<Conversation>();
    graph.conversation->SetConversationType(Conversation::ConversationType::Cutscene);
    graph.conversation->SetFadeToBlack(false);
    graph.nodes.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Node");
        object->transform().SetParent(&root->transform(), false);
        graph.nodes.push_back(object->AddComponent<ConversationAction>());
    }
    for (int i = 0; i + 1 < kNodes; ++i) graph.nodes[i]->Connect(0, graph.nodes[i + 1]);
    return graph;
}

void BM_ConversationWalk(benchmark::State& state) {
    engine::Runtime runtime;
    int visited = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Graph graph = Build(runtime);
        graph.conversation->conversationActionEvent().AddListener([&](ConversationAction*) { ++visited; });
        state.ResumeTiming();
        graph.conversation->StartConversation(nullptr);
        state.PauseTiming();
        runtime.Step(kFrame);  // the ended conversation is destroyed at the end of the frame
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(visited);
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_ConversationWalk)->Unit(benchmark::kMicrosecond);

void BM_BareNodeLoop(benchmark::State& state) {
    engine::Runtime runtime;
    int visited = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Graph graph = Build(runtime);
        state.ResumeTiming();
        for (ConversationAction* node = graph.nodes.front(); node; node = node->GetNextAction()) {
            node->StartAction();
            ++visited;
        }
        state.PauseTiming();
        engine::Destroy(&graph.conversation->gameObject());
        runtime.Step(kFrame);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(visited);
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_BareNodeLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
