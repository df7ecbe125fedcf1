#pragma once

#include "engine/scene/component.h"
#include "foundation/events/float_event.h"

// On an animated character: tells its animation driver that a conversation gesture has started,
// with the gesture's length in seconds.
class ConversationAnimationEvents : public engine::Component {
public:
    Corvo::Common::Utility::FloatEvent& conversationAnimStartEvent() { return _conversationAnimStartEvent; }

private:
    Corvo::Common::Utility::FloatEvent _conversationAnimStartEvent;
};
