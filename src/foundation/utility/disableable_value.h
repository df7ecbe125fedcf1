#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "foundation/events/disabler_event.h"
#include "foundation/utility/group_request.h"
#include "foundation/utility/request_group.h"

namespace Corvo::Common::Utility {

// One party's wish that a DisableableValue be off. Whoever holds it destroys it when done
// (Destroy(), or deleting it); every value counting it lets go at once. Destroying it again does
// nothing.
class Disabler : public GroupRequest<Disabler, DisablerEvent> {
public:
    Disabler() = default;
    explicit Disabler(std::string label) : _label(std::move(label)) {}
    ~Disabler() { Destroy(); }

    const std::string& tag() const { return _label; }  // the label, as request groups name it
    std::string ToString() const { return "Disabler[" + _label + "]"; }

private:
    std::string _label;  // for debugging only; empty when none was given
};

struct DisablerRules {
    static constexpr RequestOrder order = RequestOrder::AsAdded;
    static constexpr std::size_t typical = 4;
    static constexpr RequestGroupWords words{
        .group = "DisableableValue",
        .operation = "AddDisabler",
        .kind = "disabler",
        .noun = "token",
        .remedy = "Hand in a live token, or ask the value for a new one."};
};

// A flag that is on while no Disabler token is held: the mirror of EnableableValue.
class DisableableValue {
public:
    // A new token with the label, already counted. The caller holds it.
    [[nodiscard]] std::unique_ptr<Disabler> AddDisabler(std::string label = {});
    // Counts a token someone else holds (one token may switch off several values; destroying it
    // releases them all). One already counted is not counted twice; a destroyed one is refused, logged.
    void AddDisabler(Disabler* newDisabler) { _currentDisablers.Add(newDisabler); }

    bool enabled() const { return _currentDisablers.empty(); }
    bool disabled() const { return !_currentDisablers.empty(); }
    operator bool() const { return enabled(); }  // NOLINT: reads as the flag on purpose

    // Every held token's text followed by ", " (after the last too), in the order they were added.
    std::string ToString() const;

private:
    RequestGroup<Disabler, DisablerRules> _currentDisablers;  // each leaves when it is destroyed
};

}  // namespace Corvo::Common::Utility
