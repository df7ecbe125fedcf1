/*
 * Sleeps for the wait time, then calls the base stop.
 */
#include "story/conversations/con_act_wait.h"

engine::Routine ConAct_Wait::ActionRoutine() {
    if (_waitTime > 0) co_await engine::WaitSeconds{_waitTime};
    ConversationAction::StopAction();
}
