/*
 * Hands out counted tokens and lists the held ones as text.
 */
#include "foundation/utility/disableable_value.h"

#include <utility>

namespace Corvo::Common::Utility {

std::unique_ptr<Disabler> DisableableValue::AddDisabler(std::string label) {
    auto disabler = std::make_unique<Disabler>(std::move(label));
    // The group gets a bare pointer while the caller owns the token, so dropping the result
    // releases the value at once.
    _currentDisablers.Add(disabler.get());
    return disabler;
}

std::string DisableableValue::ToString() const {
    std::string text;
    for (const Disabler* disabler : _currentDisablers.requests()) text += disabler->ToString() + ", ";
    return text;
}

}  // namespace Corvo::Common::Utility
