// The failure raised when the click sound cannot be opened; the error box shows its message.
#pragma once

#include <string>

#include "Failure.h"

namespace tarnel {

class TSoundFailure : public TFailure {
public:
    using TFailure::TFailure;
};

}  // namespace tarnel
