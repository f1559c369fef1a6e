// What the set window's tests share: a small set of four register lines in a folder of the
// test's own, a trash of its own, and helpers that answer the window's boxes and wait for its
// work.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "AnswerBalancing.h"
#include "ChangeHistory.h"
#include "Cp1250.h"
#include "ProgramSettings.h"
#include "Question.h"
#include "QuestionSetWindow.h"
#include "SampleQuestions.h"
#include "SetCopying.h"
#include "SetCorrections.h"
#include "SetImportExport.h"
#include "Synchronize.h"
#include "TempFolder.h"

namespace tarnel::test {

inline TQuestion Czech(const char* text, const char* answer) {
    TQuestion question = PlainQuestion(Utf8ToCp1250(text));
    question.Answer1 = Utf8ToCp1250(answer);
    question.Answer2 = "B";
    question.Answer3 = "C";
    question.Answer4 = "D";
    return question;
}

inline const QString kBoxAnswerer = QStringLiteral("AnswerNextBox");

// Answers the next modal box or dialog with `answer` once it is shown.
inline void AnswerNextBox(std::function<void(QWidget* box)> answer) {
    auto* timer = new QTimer(qApp);
    timer->setObjectName(kBoxAnswerer);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(box);
        }
    });
    timer->start(20);
}

// Stops the answers still waiting for a box the test never showed: they would answer the next
// test's box, with what this test captured and is gone.
inline void StopAnsweringBoxes() {
    qDeleteAll(qApp->findChildren<QTimer*>(kBoxAnswerer, Qt::FindDirectChildrenOnly));
}

// Keeps the next message box's text in `text`, then presses `button` in it, or accepts it.
inline void KeepTextOfNextBox(QString& text,
                              QMessageBox::StandardButton button = QMessageBox::NoButton) {
    AnswerNextBox([&text, button](QWidget* box) {
        auto* messageBox = qobject_cast<QMessageBox*>(box);
        if (messageBox == nullptr) {
            // Closed, so that the test goes on to fail rather than wait for it forever.
            ADD_FAILURE() << "expected a message box, not " << box->metaObject()->className();
            qobject_cast<QDialog*>(box)->reject();
            return;
        }
        text = messageBox->text();
        if (button == QMessageBox::NoButton) {
            messageBox->accept();
        } else {
            messageBox->button(button)->click();
        }
    });
}

inline void Press(QMessageBox::StandardButton button) {
    AnswerNextBox([button](QWidget* box) {
        auto* messageBox = qobject_cast<QMessageBox*>(box);
        if (messageBox == nullptr) {
            ADD_FAILURE() << "expected a message box, not " << box->metaObject()->className();
            qobject_cast<QDialog*>(box)->reject();
            return;
        }
        messageBox->button(button)->click();
    });
}

class QuestionSetWindowTest : public TTempFolderTest {
protected:
    void SetUp() override {
        TTempFolderTest::SetUp();
        // Each test starts as a new user does: no widths, sort or preview height kept.
        ProgramSettings(QStringLiteral("tarnel-questions"))->clear();
        // A trash of the test's own.
        std::filesystem::create_directory("data");
        m_trash = (Folder() / "data" / "Trash").string();
        ::setenv("XDG_DATA_HOME", (Folder() / "data").c_str(), 1);
        std::filesystem::create_directory("set");
        std::filesystem::current_path("set");
        WriteFile("FileList.Qdx", "q1.txt\r\nq2.txt\r\nq3.txt\r\nq4.txt\r\n");
        WriteFile("q1.txt", QuestionFileContents(Czech("Jakou barvu má citron?", "Žlutá")));
        WriteFile("q2.txt", QuestionFileContents(Czech("Kolik je 2 + 2?", "4")));
        WriteFile("q3.txt", "");
        Synchronize(Here(), [](std::size_t) {});
    }
    void TearDown() override {
        StopAnsweringBoxes();
        window.reset();
        std::filesystem::current_path("..");
        ::unsetenv("XDG_DATA_HOME");
        TTempFolderTest::TearDown();
    }

    // Opens the window and waits until it has read the set.
    void Open() {
        window.emplace(Here());
        WaitForReading();
    }
    void WaitForReading() {
        QSignalSpy loaded(&*window, &TQuestionSetWindow::Loaded);
        if (window->Loading() || loaded.isEmpty()) {
            ASSERT_TRUE(loaded.wait(10'000));
        }
    }
    // Waits until the work an action started on the set (and what its result started) ended.
    void WaitForWork() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->Working(); }, 10'000));
    }
    QString Cell(int row, int column) const {
        return window->Table()->model()->index(row, column).data().toString();
    }
    int Rows() const { return window->Table()->model()->rowCount(); }
    void Select(int row) { window->Table()->selectRow(row); }

    std::string m_trash;
    std::optional<TQuestionSetWindow> window;
};

}  // namespace tarnel::test
