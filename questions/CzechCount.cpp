// The Czech plural rule.
#include "CzechCount.h"

namespace tarnel {

std::string CzechCount(std::size_t count, std::string_view one, std::string_view few,
                       std::string_view many) {
    const std::string_view noun = count == 1 ? one : (count >= 2 && count <= 4 ? few : many);
    return std::to_string(count) + " " + std::string(noun);
}

}  // namespace tarnel
