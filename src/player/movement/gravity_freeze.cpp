#include "player/movement/gravity_freeze.h"

#include <utility>

GravityFreeze::GravityFreeze(std::string newTag) : tag_(std::move(newTag)) {}

GravityFreeze::~GravityFreeze() {
    Destroy();
}

void GravityFreeze::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    destroyEvent_.Invoke(this);
}
