// tools.h: the command-line tools; each takes the arguments after its name.
#pragma once

int PerftTool(int argc, char** argv);
int EvalTool(int argc, char** argv);
int BenchTool(int argc, char** argv);
int BookTool(int argc, char** argv);
