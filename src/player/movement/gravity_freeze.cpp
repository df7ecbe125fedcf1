/*
 * Ends a freeze on deletion, so groups holding plain pointers drop it.
 */
#include "player/movement/gravity_freeze.h"

#include <utility>

GravityFreeze::GravityFreeze(std::string newTag) : tag_(std::move(newTag)) {}

GravityFreeze::~GravityFreeze() {
    Destroy();
}
