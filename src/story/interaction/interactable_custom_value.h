#pragma once

#include <string>
#include <utility>

#include "story/interaction/interactable.h"

// Using it applies a custom-value assignment ("Door.Opened=1", "Coins.Found++").
class Interactable_CustomValue : public Interactable {
public:
    void Interact(Actor* actor) override;           // the base, then the assignment
    bool CanInteract(Actor* actor) const override;  // the lead-player rule, then the base

    // ---- Authoring --------------------------------------------------------------------------------
    void SetAllowSecondPlayer(bool allow) { _allowSecondPlayer = allow; }
    void SetCustomValueAssignment(std::string assignment) { _customValueAssignment = std::move(assignment); }
    const std::string& customValueAssignment() const { return _customValueAssignment; }

private:
    bool _allowSecondPlayer = false;
    std::string _customValueAssignment;  // in the custom values' assignment language
};
