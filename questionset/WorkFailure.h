// What the author reads when work on the set failed, whatever it threw.
#pragma once

#include <QString>

#include <exception>

namespace tarnel {

// Why the work failed, in Czech; an import that could not be taken back wholly names the files
// that stayed.
QString WhyItFailed(const std::exception_ptr& failure);

}  // namespace tarnel
