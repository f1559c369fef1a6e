// A count with its noun in the Czech plural form the number takes: "1 řádek", "3 řádky",
// "7 řádků". The programs' messages all count this way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnel {

// `one` for 1, `few` for 2 to 4, `many` for every other count, 0 included (UTF-8).
std::string CzechCount(std::size_t count, std::string_view one, std::string_view few,
                       std::string_view many);

}  // namespace tarnel
