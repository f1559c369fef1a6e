// The program's modal message boxes, with a seam in front of them so that widget tests can
// answer them without blocking.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace tarnel {

struct TMessage {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
};

// Shows the message in a modal box with one OK button, centred on the screen, and returns once
// the author has closed it. The text can be selected, and Ctrl+C copies the whole message.
void ShowMessage(const TMessage& message);

// While a responder is set, ShowMessage hands each message to it instead of showing a box.
using TMessageResponder = std::function<void(const TMessage&)>;
void SetMessageResponder(TMessageResponder responder);

}  // namespace tarnel
