// channel.h: the protocol line sender and the log WBLog.log.
#pragma once

#include <string_view>

#include "position/movegen.h"

void SendLine(std::string_view text, bool log);
void SendMove(const TMoveEntry& move);  // "move " + coordinates (+ letter of an under-promotion)
