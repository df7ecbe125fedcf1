#pragma once

#include "player/camera/cam_behav_static.h"

// The rail-grinding shot of the older rig: a Static shot, authored on its own so that designers
// can place and prioritise it apart from the others.
class CamBehav_RailGrind : public CamBehav_Static {};
