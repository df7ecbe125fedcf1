#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/events/listener.h"

// How a group keeps its requests.
enum class RequestOrder {
    AsAdded,                 // the order of adding
    HighestFirst,            // by priorityLevel(), highest first; a newcomer goes below its equals
    HighestFirstNewerOnTop,  // the same, but a newcomer goes above its equals
};

// The words a group logs its refusals with:
//   <group>: <operation> was given no <noun>; nothing was added.
//   <group>: the <kind> "<tag>" <refusal> <remedy>
// On a component, <group> reads `<group> on "<object name>"`, the name taken when the line is logged.
struct RequestGroupWords {
    const char* group;      // "MovementSourceGroup"
    const char* operation;  // "AddMovementSource"
    const char* kind;       // "movement request"
    const char* noun;       // "request"
    const char* remedy;     // "Create a new request each time the effect starts again."
    const char* refusal = "was destroyed before it was added, so it was refused.";
};

// The requests one party answers to (a mover's movement requests, a rig's camera requests, game
// time's freeze tokens), with the rules every such group keeps:
// - none, and a request that has ended, are refused with a logged error (an ended request left in
//   would never leave, and an override or freeze would hold for good); one already held is not
//   added twice;
// - requests are kept in `Rules::order`;
// - a request leaves by itself when it ends (see group_request.h for whose it is): the group
//   subscribes to its destroy event, and unsubscribes from what it still holds when it goes first;
// - a walk (FrontToBack, BackToFront) is safe against requests that end or are added during it:
//   each held request is visited once at most, an ended one never. A loop that only reads the
//   requests (a sum, a blend) reads requests() instead: a walk pays for its safety with every step.
//
// `Rules` is a struct of three constants:
//   static constexpr RequestOrder order;
//   static constexpr std::size_t typical;        // reserved up front, so adding rarely allocates
//   static constexpr RequestGroupWords words;
// `Request` has destroyed(), destroyEvent() (a typed event with a Request* payload), a tag (a
// `tag()` query or a `tag` field) and, when sorted, priorityLevel().
template <class Request, class Rules>
class RequestGroup {
    struct Cursor;

public:
    using Listener = Corvo::Common::Utility::Listener<Request*>;
    class Walk;

    // ---- Lifecycle --------------------------------------------------------------------------------
    // `on`: the component whose object names the group in its errors; it must outlive the group
    // (as its owner does).
    // `left`: called after a request that ended has left the group (not for Clear).
    explicit RequestGroup(const engine::Component* on = nullptr, Listener left = {})
        : on_(on), left_(std::move(left)) {
        requests_.reserve(Rules::typical);
    }
    // Trap: the group must not end during one of its own walks.
    ~RequestGroup() {
        for (Request* request : requests_) request->destroyEvent().RemoveListener(this, &RequestGroup::Ended);
    }
    RequestGroup(const RequestGroup&) = delete;
    RequestGroup& operator=(const RequestGroup&) = delete;

    // ---- Commands ---------------------------------------------------------------------------------
    // Holds a live request once; true when it was added now. None or an ended request: logged, false.
    bool Add(Request* request);
    // Lets go of every request at once, touching none of them (a run's reset, when some may have
    // gone already); a request let go of may be added again.
    void Clear();

    // ---- Queries ----------------------------------------------------------------------------------
    bool Contains(const Request* request) const {
        return std::find(requests_.begin(), requests_.end(), request) != requests_.end();
    }
    bool empty() const { return requests_.empty(); }
    std::size_t size() const { return requests_.size(); }
    // The requests in order. For loops that only read them: a loop whose body calls out (to other
    // objects, events, listeners) may end or add requests, and walks instead.
    const std::vector<Request*>& requests() const { return requests_; }

    // ---- Walks ------------------------------------------------------------------------------------
    //   for (MovementSource* source : group.FrontToBack()) ...
    // Front is the head of the order (highest first when sorted). Allocates nothing.
    Walk FrontToBack() const { return Walk(*this, false); }
    Walk BackToFront() const { return Walk(*this, true); }

private:
    // One running walk: `at` is the index of the request it stands on, kept right as the list changes.
    struct Cursor {
        std::ptrdiff_t at;
        bool backward;
        Cursor* outer;  // the walk this one runs inside, if any
    };

    void Ended(Request* request);
    void Insert(Request* request);
    void Erase(typename std::vector<Request*>::iterator position);
    std::string Where() const;
    static const std::string& TagOf(const Request& request) {
        if constexpr (requires {
                          { request.tag() } -> std::convertible_to<const std::string&>;
                      })
            return request.tag();
        else
            return request.tag;
    }

    std::vector<Request*> requests_;   // in Rules::order; each leaves on its destroy event
    const engine::Component* on_;      // names the group in errors; outlives it
    Listener left_;                    // empty: nobody is told
    mutable Cursor* walks_ = nullptr;  // innermost running walk first
};

// A walk over a group, for a range-for. Not copyable: the group keeps its place up to date.
template <class Request, class Rules>
class RequestGroup<Request, Rules>::Walk {
public:
    class Iterator {
    public:
        Request* operator*() const { return walk_->group_.requests_[walk_->cursor_.at]; }
        Iterator& operator++() {
            walk_->cursor_.at += walk_->cursor_.backward ? -1 : 1;
            return *this;
        }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.Done(); }

    private:
        friend class Walk;
        explicit Iterator(Walk* walk) : walk_(walk) {}
        bool Done() const { return !walk_->InRange(); }
        Walk* walk_;
    };

    ~Walk() {
        Cursor** link = &group_.walks_;
        while (*link != &cursor_) link = &(*link)->outer;
        *link = cursor_.outer;
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    Iterator begin() { return Iterator(this); }
    std::default_sentinel_t end() const { return {}; }

private:
    friend class RequestGroup;
    Walk(const RequestGroup& group, bool backward)
        : group_(group),
          cursor_{backward ? static_cast<std::ptrdiff_t>(group.requests_.size()) - 1 : 0, backward,
                  group.walks_} {
        group_.walks_ = &cursor_;
    }
    bool InRange() const {
        return cursor_.at >= 0 && cursor_.at < static_cast<std::ptrdiff_t>(group_.requests_.size());
    }

    const RequestGroup& group_;
    Cursor cursor_;
};

// ---------------------------------------------------------------------------------------------------

template <class Request, class Rules>
bool RequestGroup<Request, Rules>::Add(Request* request) {
    constexpr const RequestGroupWords& words = Rules::words;
    if (request == nullptr) {
        engine::Log::Error("{}: {} was given no {}; nothing was added.", Where(), words.operation,
                           words.noun);
        return false;
    }
    if (request->destroyed()) {
        engine::Log::Error("{}: the {} \"{}\" {} {}", Where(), words.kind, TagOf(*request), words.refusal,
                           words.remedy);
        return false;
    }
    if (Contains(request)) return false;
    Insert(request);
    request->destroyEvent().AddListener(this, &RequestGroup::Ended);
    return true;
}

template <class Request, class Rules>
void RequestGroup<Request, Rules>::Clear() {
    // Subscriptions stay: a request let go of that ends later finds nothing to leave. A walk
    // running now meets none of the requests let go of (it stands past the end).
    requests_.clear();
}

template <class Request, class Rules>
void RequestGroup<Request, Rules>::Ended(Request* request) {
    auto held = std::find(requests_.begin(), requests_.end(), request);
    if (held == requests_.end()) return;  // let go of by Clear
    Erase(held);
    request->destroyEvent().RemoveListener(this, &RequestGroup::Ended);
    if (left_.IsOwnerAlive()) left_.Call(request);
}

template <class Request, class Rules>
void RequestGroup<Request, Rules>::Insert(Request* request) {
    auto position = requests_.end();
    if constexpr (Rules::order == RequestOrder::HighestFirst)
        position = std::find_if(requests_.begin(), requests_.end(), [&](const Request* held) {
            return held->priorityLevel() < request->priorityLevel();
        });
    else if constexpr (Rules::order == RequestOrder::HighestFirstNewerOnTop)
        position = std::find_if(requests_.begin(), requests_.end(), [&](const Request* held) {
            return held->priorityLevel() <= request->priorityLevel();
        });
    const std::ptrdiff_t index = position - requests_.begin();
    requests_.insert(position, request);
    // Whatever a walk stands on moved up one. A newcomer is met by a walk only when it lands on the
    // side the walk is heading to.
    for (Cursor* walk = walks_; walk; walk = walk->outer)
        if (index <= walk->at) ++walk->at;
}

template <class Request, class Rules>
void RequestGroup<Request, Rules>::Erase(typename std::vector<Request*>::iterator position) {
    const std::ptrdiff_t index = position - requests_.begin();
    requests_.erase(position);
    // A forward walk whose request left steps back one, so that its next step lands on the request
    // that took the place; a backward walk's next step is below and has not moved.
    for (Cursor* walk = walks_; walk; walk = walk->outer)
        if (walk->backward ? index < walk->at : index <= walk->at) --walk->at;
}

template <class Request, class Rules>
std::string RequestGroup<Request, Rules>::Where() const {
    if (on_ == nullptr) return Rules::words.group;
    return fmt::format("{} on \"{}\"", Rules::words.group, on_->gameObject().name());
}
