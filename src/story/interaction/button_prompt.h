#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "foundation/events/secure_event.h"
#include "foundation/utility/group_request.h"

class ButtonPrompt;

// Who asks for a button prompt, lowest first; a higher level is shown instead of a lower one.
enum class ButtonPromptPriorityLevel : int32_t {
    Interaction = 0,
    HeavyPickUp = 1,
    PushPull = 2,
    FireShoot = 3,
    FreeRunning = 4,
    GrindRail = 5,
    Grapple = 6,
    Smashing = 7,
    Overloading = 8,
    Dig = 9,
};

// Raised once, when the prompt is destroyed; carries the prompt.
class ButtonPromptEvent : public Corvo::Common::Utility::SecureEvent<ButtonPrompt*> {
public:
    ButtonPromptEvent() = default;
};

// One party's wish to show a button icon at a world position on its actor's HUD. The requester
// creates it, adds it to the actor's prompt group, moves it while it needs it, calls ButtonPressed
// when its button is used and Destroy when done (or deletes it); it never takes the prompt out of
// the group itself. It ends as every group request does (foundation/utility/group_request.h).
class ButtonPrompt : public GroupRequest<ButtonPrompt, ButtonPromptEvent> {
public:
    using ButtonPressedEvent = Corvo::Common::Utility::SecureEvent<>;

    ButtonPrompt(std::string newTag, ButtonPromptPriorityLevel newPriorityLevel, std::string newButtonID,
                 const engine::Vector3& newPosition, bool newSpammer, bool newStickToScreenEdge);
    ~ButtonPrompt();  // destroys it first

    // ---- Commands ---------------------------------------------------------------------------------
    // Destroy(): once, sets `destroyed` and raises destroyEvent, so every group drops it (GroupRequest).
    void UpdatePosition(const engine::Vector3& newPosition) { position_ = newPosition; }  // world space
    void ButtonPressed() { buttonPressedEvent_.Invoke(); }  // press feedback on the HUD

    // ---- Queries ----------------------------------------------------------------------------------
    ButtonPromptPriorityLevel priorityLevel() const { return priorityLevel_; }
    const std::string& tag() const { return tag_; }
    const std::string& buttonID() const { return buttonID_; }  // the action whose icon shows
    const engine::Vector3& position() const { return position_; }
    bool spammer() const { return spammer_; }
    bool stickToScreenEdge() const { return stickToScreenEdge_; }
    ButtonPressedEvent& buttonPressedEvent() { return buttonPressedEvent_; }

private:
    ButtonPromptPriorityLevel priorityLevel_;
    std::string tag_;                        // the requester, for debugging
    std::string buttonID_;                   // an action identifier such as "Character.Interact"
    engine::Vector3 position_;               // world space
    ButtonPressedEvent buttonPressedEvent_;  // parameterless
    bool spammer_;            // asks for repeated presses: another animation, no press feedback
    bool stickToScreenEdge_;  // stays on screen, with an arrow toward an off-screen position
};
