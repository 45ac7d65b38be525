// Placeholder until the configuration file lands.
#include "host/config.h"

void ReadConfigFile(const char*) {}
void ApplyConfigLine(std::string_view) {}
