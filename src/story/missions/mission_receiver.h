#pragma once

#include "engine/scene/component.h"

// Placed in scenes as a marker; it does nothing of its own.
class MissionReceiver : public engine::Component {};
