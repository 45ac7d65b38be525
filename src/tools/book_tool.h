// book_tool.h: what the book commands of tools/ offer one another.
#pragma once

#include <cstdio>
#include <string>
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
// Why the open file cannot be a book ("" when it can be one): a book is whole records whose
// text lengths fit their fields. Text or other data almost never passes both tests.
std::string NotABook(std::FILE* file);
// Why a book may not be written to `outName` ("" when it may): it is one of the inputs, or it
// exists and is not a book. An empty file is a book of no records.
std::string RefusedOutput(const char* outName, const std::vector<const char*>& inputs);
// Writes the records as a book file: into a new file beside it, renamed over it once whole.
// False when it cannot be written whole; the old file then stays as it was.
bool WriteBookRecords(const char* fileName, const std::vector<BookRecord>& records);
