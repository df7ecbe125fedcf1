/*
 * Fills in a prompt's fields from by-value strings that are moved into place, and ends the prompt
 * on deletion so its destroy event reaches listeners even without an explicit Destroy.
 */
#include "story/interaction/button_prompt.h"

#include <utility>

ButtonPrompt::ButtonPrompt(std::string newTag, ButtonPromptPriorityLevel newPriorityLevel,
                           std::string newButtonID, const engine::Vector3& newPosition, bool newSpammer,
                           bool newStickToScreenEdge)
    : priorityLevel_(newPriorityLevel),
      tag_(std::move(newTag)),
      buttonID_(std::move(newButtonID)),
      position_(newPosition),
      spammer_(newSpammer),
      stickToScreenEdge_(newStickToScreenEdge) {}

ButtonPrompt::~ButtonPrompt() {
    Destroy();
}
