// Placeholder until the protocol host lands.
#include "host/channel.h"
#include "host/engine.h"

bool StopFlag = false;
int32_t SearchedMoveCount = 0;
PersonalityWeights Personality;

void SendLine(std::string_view, bool) {}
void SendMove(const TMoveEntry&) {}
int RunEngine() { return 0; }
