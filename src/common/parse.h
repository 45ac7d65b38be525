// parse.h: the one reader of decimal integers and of a line's words, for protocol lines,
// settings and command lines.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The whole text as a decimal integer of type T: an optional minus (for a signed T), then
// digits only. Nothing when anything else is there (a plus, a blank, a lone "-", "1-2"), the
// text is empty, or the value is outside T's range.
template <std::integral T>
std::optional<T> ParseInteger(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// As ParseInteger, and nothing too when the value lies outside low..high.
template <std::integral T>
std::optional<T> ParseIntegerIn(std::string_view text, T low, T high) {
    const std::optional<T> value = ParseInteger<T>(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

// The text without the blanks, tabs, CRs and other control characters around it.
inline std::string_view Trim(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// The first word of a command line, blanks around it allowed: a command's name.
inline std::string_view FirstWord(std::string_view line) {
    line = Trim(line);
    size_t end = 0;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > ' ') ++end;
    return line.substr(0, end);
}

// The words of a line, split at blanks, tabs and line ends.
inline std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}
