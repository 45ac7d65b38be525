// version.h: the engine's version, set once as the CMake project version.
#pragma once

#include <string_view>

#ifndef TARNWICK_VERSION
#error "TARNWICK_VERSION comes from CMakeLists.txt (the project version)"
#endif

constexpr std::string_view EngineVersion = TARNWICK_VERSION;
