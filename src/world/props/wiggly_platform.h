#pragma once

#include "engine/scene/component.h"

// Wobbled a platform's mesh in the editor's preview. Kept so that authored objects carrying it load; it does
// nothing in play.
class WigglyPlatform : public engine::Component {};
