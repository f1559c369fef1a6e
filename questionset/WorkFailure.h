// What the author reads when work on the set failed, whatever it threw.
#pragma once

#include <QString>

#include <exception>

namespace tarnel {

// Why the work failed, in Czech, as the tool says it too (DescribeFailure).
QString WhyItFailed(const std::exception_ptr& failure);

}  // namespace tarnel
