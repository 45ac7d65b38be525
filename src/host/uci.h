// uci.h: UCI mode: the commands; the options are host/options.h's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search/search.h"

// The line that chooses UCI mode when it comes first (blanks and a CR around it allowed).
bool IsUciLine(std::string_view line);

// UCI mode on standard input and output after start-up; `firstLine` is the line already
// read (the "uci" that chose the mode), if any. Returns when "quit" comes or input ends.
void RunUci(const std::optional<std::string>& firstLine);

// Handles one command on the calling thread; a "go" searches before it returns, at most
// `depthCap` iterations deep (fuzzing lowers it to stay fast). Without the reader
// (fuzzing), "go infinite" and "go ponder" do not wait for "stop" or "ponderhit". False after
// "quit".
bool HandleUciLine(std::string_view line, int32_t depthCap = MaxSearchDepth);
