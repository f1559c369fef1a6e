// The error box.
#include "ErrorBox.h"

#include <QMessageBox>

#include "Application.h"
#include "MessageBoxes.h"

namespace tarnel {

QString MessageWithPeriod(const QString& message) {
    // Emptiness is tested first because back() needs a character. The comparison is strict, so a
    // message already ending in a period gets no second one.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

void ShowErrorBox(const QString& message) {
    ShowMessage({QMessageBox::Critical, ApplicationTitle(), MessageWithPeriod(message)});
}

}  // namespace tarnel
