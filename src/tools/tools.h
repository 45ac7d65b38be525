// tools.h: the command-line tools; each takes the arguments after its name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>

int PerftTool(int argc, char** argv);
int EvalTool(int argc, char** argv);
int BenchTool(int argc, char** argv);
int BookTool(int argc, char** argv);
int CheckLinesTool(int argc, char** argv);
int HelpTool(int argc, char** argv);     // the usage of every mode and tool
int VersionTool(int argc, char** argv);  // "tarnwick VERSION"

// Each tool's usage lines, "tarnwick TOOL ARGUMENTS  what it does": the tool shows its own
// on a bad command line, `tarnwick help` shows them all.
extern const char PerftUsage[];
extern const char EvalUsage[];
extern const char BenchUsage[];
extern const char BookUsage[];
extern const char BookDetails[];  // what each book command does, in full
extern const char CheckLinesUsage[];

// Writes usage lines, the first after "usage: " and the others indented to match.
void PrintUsageLines(std::FILE* out, const char* lines);
// The usage of every mode and tool; returns the exit status: 0 on stdout, 2 on stderr.
int PrintUsage(std::FILE* out);

// Sets up the position of argv[first..argc), a FEN as one argument or as its six fields; false,
// with "TOOL: bad FEN: REASON" on standard error, when it is refused.
bool SetUpFenArguments(int argc, char** argv, int first, const char* tool);

// Legal-move leaves of the current position at `depth` plies (the perft tool's count).
uint64_t Perft(int depth);

// What checklines found in a UCI session: the "info ... pv" lines and each kind of fault.
struct TLineCheckCounts {
    int64_t Searches = 0;  // "bestmove" lines
    int64_t Lines = 0;
    int64_t MateLines = 0;      // lines with "score mate"
    int64_t IllegalLines = 0;   // a move not legal where it stands
    int64_t PastMateLines = 0;  // a move after mate or stalemate
    int64_t Disagreements = 0;  // "mate n" without a mate in n moves, or a centipawn score
                                // with a line that mates
    int64_t NpsAtTimeZero = 0;  // "time 0" with no more than a millisecond's worth of nps
    int64_t IllegalBestMoves = 0;
    int64_t Faults() const {
        return IllegalLines + PastMateLines + Disagreements + NpsAtTimeZero + IllegalBestMoves;
    }
};
// Reads a session log: "position" commands as sent, then the engine's lines; each "info" line
// with a pv is checked from the last position. The engine's own WBLog.log is read too, each
// search's lines from the position of its "go". The first faults go to `faults`, if given.
TLineCheckCounts CheckUciSession(std::istream& in, std::FILE* faults);
