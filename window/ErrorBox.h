// The application's top-level handler of failures: the error box.
#pragma once

#include <QString>

#include <exception>
#include <utility>

namespace tarnel {

// The message as the error box shows it: with a period appended when its last character comes
// after the period in the character table ("Disk full" → "Disk full.", "Hotovo!" stays).
QString MessageWithPeriod(const QString& message);

// Shows the error box for a failure: the application title, the critical icon, the message
// with its period and one OK button. The program then goes on.
void ShowErrorBox(const QString& message);

// Wraps a click handler so that a failure it raises ends at the error box instead of
// unwinding through Qt's event dispatch. The handler itself catches nothing.
template <typename Handler>
auto ReportingFailures(Handler handler) {
    return [handler = std::move(handler)]() mutable {
        try {
            handler();
        } catch (const std::exception& failure) {
            ShowErrorBox(QString::fromUtf8(failure.what()));
        } catch (...) {
            ShowErrorBox(QStringLiteral("Unknown error"));
        }
    };
}

}  // namespace tarnel
