// xboard_listener.h: the search's reports as xboard lines.
#pragma once

#include "search/listener.h"

// Thinking and final lines as "depth score centiseconds nodes pv", and "resign". The move
// itself is sent by the game cycle, after its checks and announcements.
TSearchListener* XboardListener();
