// platform.h: the few calls that differ between Unix and Windows.
#pragma once

#include <cstdint>
#include <cstdio>

void IgnoreInterruptSignal();   // xboard sends SIGINT to engines that do not opt out
void IgnoreBrokenPipeSignal();  // a GUI that closed our output must not kill the engine
int ReadStdinByte();            // next byte of standard input, or -1 at end or on error
void PrepareStandardStreams();  // binary mode where the platform translates line ends

// Opens `name` for writing, truncated, and holds an exclusive lock on it while it stays open,
// so that a second engine in the same folder cannot write into it. Null when the file cannot
// be opened; `locked` then says whether another process holds it.
std::FILE* OpenExclusiveLog(const char* name, bool& locked);
