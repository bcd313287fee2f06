// White space off both ends of a text (log lines, typed values).
#pragma once

#include <string_view>

inline std::string_view TrimmedView(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}
