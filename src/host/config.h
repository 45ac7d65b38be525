// config.h: tarnwick.ini, read once at start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the file (if it exists) and applies every line; settings it does not name keep
// their values. Only a regular file of at most MaxConfigFileBytes is read: a device, a pipe
// or a directory could hang the engine or fill its memory. False, with the reason in `why`
// when given, when the file is not read; nothing is applied then.
constexpr uintmax_t MaxConfigFileBytes = 1 << 20;
bool ReadConfigFile(const char* fileName, std::string* why = nullptr);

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

// The settings as a GUI shows them (UCI options): one per key, an ON/OFF pair as one switch
// named without " ON", and for FUT_n a margin "FUT_n" and a switch "FUT_n_ON". Values are
// the ones in force, so a tarnwick.ini read before shows as the defaults.
enum class SettingKind { Number, Switch, Text };
struct TSetting {
    std::string Name;
    SettingKind Kind;
    int32_t Number = 0;  // Number: the value; Switch: 1 for on
    int32_t Minimum = INT32_MIN;
    std::string Text;  // Text: a book's file name
};
std::vector<TSetting> ListSettings();

// Sets one of them by name as its tarnwick.ini line would: a Number takes a 32-bit integer
// (raised to the key's minimum), a Switch "true" or "false", a Text any file name. Only
// that key is touched. False for an unknown name or a value it cannot take.
bool ApplySetting(std::string_view name, std::string_view value);
