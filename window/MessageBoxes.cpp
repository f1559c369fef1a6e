// Showing a message box, or handing the message to a test's responder.
#include "MessageBoxes.h"

#include <utility>

namespace tarnel {

namespace {

TMessageResponder& Responder() {
    static TMessageResponder responder;
    return responder;
}

}  // namespace

void SetMessageResponder(TMessageResponder responder) {
    Responder() = std::move(responder);
}

void ShowMessage(const TMessage& message) {
    if (Responder()) {
        Responder()(message);
        return;
    }
    // No parent: the box is centred on the screen rather than over the window.
    QMessageBox box(message.icon, message.title, message.text, QMessageBox::Ok);
    box.exec();
}

}  // namespace tarnel
