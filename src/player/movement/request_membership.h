#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"

// The rules every request group applies to a request it is given: none and a destroyed one are
// refused with a logged error (a destroyed override or freeze left in would hold the character for
// good), and one already held is not added twice. `group` and `operation` name the caller in the
// message, `kind` the request ("movement request", "gravity freeze") and `noun` its short name
// ("request", "freeze").
template <class Request>
bool AcceptsRequest(const std::vector<Request*>& held, Request* request, const char* group,
                    const char* operation, const char* kind, const char* noun) {
    if (request == nullptr) {
        engine::Log::Error("{}: {} was given no {}; nothing was added.", group, operation, noun);
        return false;
    }
    if (request->destroyed()) {
        engine::Log::Error(
            "{}: the {} \"{}\" was destroyed before it was added, so it was refused. Create a new {} each "
            "time the effect starts again.",
            group, kind, request->tag(), noun);
        return false;
    }
    return std::find(held.begin(), held.end(), request) == held.end();
}

// Inserts `request` after the last held request of the same or a higher priority level, which
// keeps the list sorted highest first without a re-sort.
template <class Request>
void InsertByPriority(std::vector<Request*>& held, Request* request) {
    auto position = std::find_if(held.begin(), held.end(), [&](Request* other) {
        return other->priorityLevel() < request->priorityLevel();
    });
    held.insert(position, request);
}
