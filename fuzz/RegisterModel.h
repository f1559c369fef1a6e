// A deliberately plain second reading of the register rules, for the fuzzers to hold the real
// reader against: CR ends a line, one LF straight after it is skipped, Ctrl-Z or the end of the
// bytes ends the register, and the first line is always read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnel::fuzz {

inline std::vector<std::string> ModelNames(std::string_view bytes) {
    const std::size_t end = std::min(bytes.find('\x1A'), bytes.size());
    std::vector<std::string> names;
    std::size_t pos = 0;
    do {
        std::string line;
        while (pos < end && bytes[pos] != '\r') {
            line += bytes[pos++];
        }
        if (pos < end) {
            ++pos;
            if (pos < end && bytes[pos] == '\n') {
                ++pos;
            }
        }
        names.push_back(line);
    } while (pos < end);
    return names;
}

}  // namespace tarnel::fuzz
