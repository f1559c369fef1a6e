// A failure of the window's work in the author's words.
#include "WorkFailure.h"

#include "Failure.h"

namespace tarnel {

QString WhyItFailed(const std::exception_ptr& failure) {
    return QString::fromStdString(DescribeFailure(failure));
}

}  // namespace tarnel
