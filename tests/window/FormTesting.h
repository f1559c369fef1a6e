// What the form's widget tests share: Czech text typed into a field, and a folder of the test's
// own in which every box the form shows is answered at once, since its buttons act for real.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include "MessageBoxes.h"
#include "TempFolder.h"

namespace tarnel::test {

// Sends the characters as typed text, which QTest::keyClicks cannot do beyond ASCII.
inline void Type(QWidget* field, const QString& text) {
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}

class TAnsweredBoxesTest : public TTempFolderTest {
protected:
    void SetUp() override {
        TTempFolderTest::SetUp();
        SetMessageResponder([](const TMessage&) {});
    }
    void TearDown() override {
        SetMessageResponder(nullptr);
        TTempFolderTest::TearDown();
    }
};

}  // namespace tarnel::test
