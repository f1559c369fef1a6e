#include "SetWorkplace.h"

#include "WorkFailure.h"

namespace tarnel {

void TSetWorkplace::ShowFailure(const QString& what, const std::exception_ptr& failure) {
    ShowFailure(what + QStringLiteral(": ") + WhyItFailed(failure));
}

}  // namespace tarnel
