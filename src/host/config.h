// config.h: tarnwick.ini, read once at start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads the file (if it exists) and applies every line; settings it does not name keep
// their defaults. Objects that are not created (a tool without a search) are skipped.
void ReadConfigFile(const char* fileName);

// Applies one line: every key of the table that the line contains, in table order.
void ApplyConfigLine(std::string_view line);

// The key occurs in the line as a case-sensitive substring, anywhere.
bool LineHasKey(std::string_view line, std::string_view key);

// The line's number token (FirstNumber) as a 32-bit integer; nothing when the line has no
// token or the token is not a valid 32-bit integer.
std::optional<int32_t> KeyNumber(std::string_view line);

// The text between the first "<" and the next ">" (or the end of the line); empty
// without "<".
std::string BracketText(std::string_view line);
