// tools.h: the command-line tools; each takes the arguments after its name.
#pragma once

#include <cstdint>
#include <cstdio>

int PerftTool(int argc, char** argv);
int EvalTool(int argc, char** argv);
int BenchTool(int argc, char** argv);
int BookTool(int argc, char** argv);
int HelpTool(int argc, char** argv);     // the usage of every mode and tool
int VersionTool(int argc, char** argv);  // "tarnwick VERSION"

// Each tool's usage lines, "tarnwick TOOL ARGUMENTS  what it does": the tool shows its own
// on a bad command line, `tarnwick help` shows them all.
extern const char PerftUsage[];
extern const char EvalUsage[];
extern const char BenchUsage[];
extern const char BookUsage[];
extern const char BookDetails[];  // what each book command does, in full

// Writes usage lines, the first after "usage: " and the others indented to match.
void PrintUsageLines(std::FILE* out, const char* lines);
// The usage of every mode and tool; returns the exit status: 0 on stdout, 2 on stderr.
int PrintUsage(std::FILE* out);

// Legal-move leaves of the current position at `depth` plies (the perft tool's count).
uint64_t Perft(int depth);
