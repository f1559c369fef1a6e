// The error box: the period rule, failures caught at the click boundary, and the real box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <stdexcept>
#include <vector>

#include "ErrorBox.h"
#include "IoFailure.h"
#include "MessageBoxes.h"

namespace tarnel {
namespace {

TEST(ErrorBoxTest, AppendsAPeriodAfterALetterOrDigitOnly) {
    const std::pair<QString, QString> table[] = {
        {"File not found", "File not found."},
        {"Hotovo!", "Hotovo!"},
        {"abc.", "abc."},
        {"I/O error 5", "I/O error 5."},
        {"Zvuk nejde přehrát: chybí soubor", "Zvuk nejde přehrát: chybí soubor."},
        {"konec (", "konec ("},
        {"Chyba ž", "Chyba ž."},
        {"", ""},
    };
    for (const auto& [message, shown] : table) {
        EXPECT_EQ(MessageWithPeriod(message), shown) << message.toStdString();
    }
}

class CaughtFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageResponder([this](const TMessage& message) { shown.push_back(message); });
    }
    void TearDown() override { SetMessageResponder(nullptr); }

    std::vector<TMessage> shown;
};

TEST_F(CaughtFailureTest, AFailureInAHandlerEndsAtTheErrorBox) {
    int stepsDone = 0;
    auto handler = ReportingFailures([&stepsDone] {
        ++stepsDone;
        throw TIoFailure(2);
    });
    handler();
    EXPECT_EQ(stepsDone, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(shown[0].title, "Editor otázek logického kvízu Tarnel");
    EXPECT_EQ(shown[0].text, "File not found.");
}

TEST_F(CaughtFailureTest, AnyFailureIsShownAndNothingElse) {
    ReportingFailures([] { throw std::runtime_error("Nelze otevřít zařízení"); })();
    ReportingFailures([] { throw 42; })();
    ReportingFailures([] {})();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Nelze otevřít zařízení.");
    EXPECT_EQ(shown[1].text, "Unknown error.");
}

TEST(RealErrorBoxTest, IsAModalCriticalBoxWithOneOkButton) {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        wasModal = box->isModal();
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    ShowErrorBox(QStringLiteral("Disk full"));
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(title, "Editor otázek logického kvízu Tarnel");
    EXPECT_EQ(text, "Disk full.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
}

}  // namespace
}  // namespace tarnel
