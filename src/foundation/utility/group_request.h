#pragma once

// The request half of a request group (foundation/utility/request_group.h): how a request ends.
//
// Ownership: a request belongs to whoever holds it: a member, a unique_ptr, or shared_ptrs when
// more than one party must keep it (a camera request's running fade does). Groups never own a
// request and never lengthen its life; they keep its address. A request ends once, at the first of
// Destroy() and its destruction: that raises its destroy event, and every group holding it lets go
// at once. An ended request is finished for good; groups refuse it, so the effect that made it
// makes a fresh one when it starts again.
template <class Self, class Event>
class GroupRequest {
public:
    // Once: marks the request destroyed and raises destroyEvent with it; later calls do nothing.
    void Destroy() {
        if (destroyed_) return;
        destroyed_ = true;
        destroyEvent_.Invoke(static_cast<Self*>(this));
    }

    bool destroyed() const { return destroyed_; }
    // Trap: never RemoveAllListeners on it while a group holds the request; the group would keep
    // its address after the request has gone.
    Event& destroyEvent() { return destroyEvent_; }

protected:
    GroupRequest() = default;
    // Trap: the request's own destructor calls Destroy() first, so that the groups and listeners it
    // reaches meet a whole request.
    ~GroupRequest() = default;
    GroupRequest(const GroupRequest&) = delete;  // groups hold requests by address
    GroupRequest& operator=(const GroupRequest&) = delete;

private:
    bool destroyed_ = false;
    Event destroyEvent_;
};
