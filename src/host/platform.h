// platform.h: the few calls that differ between Unix and Windows.
#pragma once

#include <cstdint>

void IgnoreInterruptSignal();   // xboard sends SIGINT to engines that do not opt out
void IgnoreBrokenPipeSignal();  // a GUI that closed our output must not kill the engine
int ReadStdinByte();            // next byte of standard input, or -1 at end or on error
void PrepareStandardStreams();  // binary mode where the platform translates line ends
