// Showing a message box, or handing the message to a test's responder.
#include "MessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>

#include <utility>

namespace tarnel {

namespace {

// A message box whose text can be selected with the mouse, and which copies its title, text and
// buttons with Ctrl+C in the plain form the standard Windows dialog uses, for pasting into a
// report.
class TCopyableMessageBox : public QMessageBox {
public:
    explicit TCopyableMessageBox(const TMessage& message)
        : QMessageBox(message.icon, message.title, message.text, QMessageBox::Ok) {
        setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event == QKeySequence::Copy) {
            QApplication::clipboard()->setText(PlainText());
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    QString PlainText() const {
        const QString separator = QStringLiteral("---------------------------\n");
        QString copy = separator + windowTitle() + '\n' + separator + text() + '\n' + separator;
        for (const QAbstractButton* button : buttons()) {
            copy += QString(button->text()).remove('&') + QStringLiteral("   ");
        }
        return copy + '\n' + separator;
    }
};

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
    // No parent: the box is centred on the screen rather than over the window. It is modal for
    // the whole application, so the window takes no input meanwhile.
    TCopyableMessageBox box(message);
    box.exec();
}

}  // namespace tarnel
