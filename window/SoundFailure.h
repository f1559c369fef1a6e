// The failure raised when the click sound cannot be opened; the error box shows its message.
#pragma once

#include <stdexcept>
#include <string>

namespace tarnel {

class TSoundFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tarnel
