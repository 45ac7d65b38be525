// book_tool.h: what the book commands of tools/ offer one another.
#pragma once

#include <cstdio>
#include <vector>

#include "book/book.h"

// Each takes the arguments after its command word and returns the exit status.
int BookBuild(int argc, char** argv);     // book_build.cpp
int BookProbe(int argc, char** argv);     // book_probe.cpp
int BookDump(int argc, char** argv);      // book_text.cpp
int BookFromText(int argc, char** argv);  // book_text.cpp

// The book commands' usage; returns the exit status: 0 on stdout, 2 on stderr.
int ShowBookUsage(std::FILE* out);
// The book tools need the position, the generator and the book tables.
void PrepareBookEngine();

// Writing a book file (book_write.cpp).
// Writes the records as a book file: into a new file beside it, renamed over it once whole.
// False when it cannot be written whole; the old file then stays as it was.
bool WriteBookRecords(const char* fileName, const std::vector<BookRecord>& records);
