// config.h: tarnwick.ini, read once at start-up.
#pragma once

#include <string_view>

void ReadConfigFile(const char* fileName);
void ApplyConfigLine(std::string_view line);
