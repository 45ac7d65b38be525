// parse.h: the one reader of decimal integers, for protocol lines, settings and command lines.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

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
