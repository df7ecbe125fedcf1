/*
 * Creates the tokens that keep a flag on, and lists those still held.
 */
#include "foundation/utility/enableable_value.h"

#include <utility>

namespace Corvo::Common::Utility {

std::unique_ptr<Enabler> EnableableValue::AddEnabler(std::string label) {
    auto enabler = std::make_unique<Enabler>(std::move(label));
    // The group is given a raw pointer while the caller owns the token, so discarding the returned
    // pointer withdraws the wish at once.
    AddEnabler(enabler.get());
    return enabler;
}

std::string EnableableValue::ToString() const {
    std::string text;
    for (const Enabler* enabler : _currentEnablers.requests()) text += enabler->ToString() + ", ";
    return text;
}

}  // namespace Corvo::Common::Utility
