#pragma once

#include "engine/scene/component.h"

// Drew, in the editor, where a follower would be sent. Kept so that authored objects carrying it load; it
// does nothing in play.
class FollowTrigger : public engine::Component {};
