#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "foundation/events/enabler_event.h"
#include "foundation/utility/group_request.h"
#include "foundation/utility/request_group.h"

namespace Corvo::Common::Utility {

// One party's wish that an EnableableValue be on. Whoever asked for it holds it and destroys it
// when done (Destroy(), or deleting it); the value lets go at once. Destroying it again does nothing.
class Enabler : public GroupRequest<Enabler, EnablerEvent> {
public:
    Enabler() = default;
    explicit Enabler(std::string label) : _label(std::move(label)) {}
    ~Enabler() { Destroy(); }

    const std::string& tag() const { return _label; }  // the label, as request groups name it
    std::string ToString() const { return "Enabler[" + _label + "]"; }

private:
    std::string _label;  // for debugging only; empty when none was given
};

struct EnablerRules {
    static constexpr RequestOrder order = RequestOrder::AsAdded;
    static constexpr std::size_t typical = 4;
    static constexpr RequestGroupWords words{
        .group = "EnableableValue",
        .operation = "AddEnabler",
        .kind = "enabler",
        .noun = "token",
        .remedy = "Ask the value for a new token each time the effect starts again."};
};

// A flag that is on while at least one Enabler token is held, so that overlapping wishes never
// cancel each other: nobody switches it directly.
//     std::unique_ptr<Enabler> combo = canCombo.AddEnabler("Combo region");
//     ...
//     combo.reset();  // or combo->Destroy()
class EnableableValue {
public:
    // A new token with the label, already counted. The caller holds it.
    [[nodiscard]] std::unique_ptr<Enabler> AddEnabler(std::string label = {});

    bool enabled() const { return !_currentEnablers.empty(); }
    bool disabled() const { return _currentEnablers.empty(); }
    operator bool() const { return enabled(); }  // NOLINT: reads as the flag on purpose

    // Every held token's text followed by ", " (after the last too), in the order they were added.
    std::string ToString() const;

private:
    // Counts the token from now on; one already counted is not counted twice. It leaves by itself
    // when destroyed.
    void AddEnabler(Enabler* newEnabler) { _currentEnablers.Add(newEnabler); }

    RequestGroup<Enabler, EnablerRules> _currentEnablers;  // each leaves when it is destroyed
};

}  // namespace Corvo::Common::Utility
