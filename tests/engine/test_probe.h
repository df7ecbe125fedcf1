#pragma once

// Small recorders for the engine's own tests: a shared call list and a component that writes each
// hook it receives into it ("label.Hook"), with an optional action per hook.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace engine_test {

struct CallLog {
    std::vector<std::string> calls;

    void Add(std::string call) { calls.push_back(std::move(call)); }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Calls recorded since the last Take.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

class Probe : public engine::Component {
public:
    using Action = std::function<void(Probe&)>;

    Probe(std::string label, CallLog* log) : label_(std::move(label)), log_(log) {}

    const std::string& label() const { return label_; }

    Action onAwake, onEnable, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDisable, onDestroy;

private:
    void Record(const char* hook, const Action& action) {
        if (log_) log_->Add(label_ + "." + hook);
        if (action) action(*this);
    }
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void FixedUpdate() override { Record("FixedUpdate", onFixedUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

    std::string label_;
    CallLog* log_;
};

// A second probe type, for lookups by type.
class OtherProbe : public Probe {
public:
    using Probe::Probe;
};

// A component with no hooks at all, to own routines.
class Host : public engine::Component {};

// A runtime test with a call log that outlives the runtime, so that shutdown hooks may record.
class ProbeTest : public veyran::testing::RuntimeTest {
protected:
    ~ProbeTest() override { runtime.reset(); }

    CallLog calls;
};

}  // namespace engine_test
