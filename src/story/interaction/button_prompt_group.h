#pragma once

#include <cstddef>
#include <vector>

#include "foundation/utility/request_group.h"
#include "story/interaction/button_prompt.h"

// Equal levels keep the order of adding (nothing may rely on it).
struct ButtonPromptRules {
    static constexpr RequestOrder order = RequestOrder::HighestFirst;
    static constexpr std::size_t typical = 4;  // the interaction and an ability or two
    static constexpr RequestGroupWords words{.group = "ButtonPromptGroup",
                                             .operation = "AddButtonPrompt",
                                             .kind = "button prompt",
                                             .noun = "prompt",
                                             .remedy = "Create a new prompt each time it is needed again."};
};

// The button prompts of one actor, kept sorted by priority level, highest first; the HUD shows the
// first. A prompt leaves by itself when it is destroyed (or deleted), as in every request group.
class ButtonPromptGroup {
public:
    explicit ButtonPromptGroup(const engine::Component* on = nullptr) : _buttonPrompts(on) {}

    // ---- Commands ---------------------------------------------------------------------------------
    // Adds a live prompt once (again: nothing). A destroyed prompt is refused with an error.
    void AddButtonPrompt(ButtonPrompt* buttonPrompt) { _buttonPrompts.Add(buttonPrompt); }

    // ---- Queries ----------------------------------------------------------------------------------
    ButtonPrompt* GetButtonPrompt() const {  // the highest, or none
        return _buttonPrompts.empty() ? nullptr : _buttonPrompts.requests().front();
    }
    const std::vector<ButtonPrompt*>& buttonPrompts() const { return _buttonPrompts.requests(); }

private:
    RequestGroup<ButtonPrompt, ButtonPromptRules> _buttonPrompts;  // highest priority first
};
