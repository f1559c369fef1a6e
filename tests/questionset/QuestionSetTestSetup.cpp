// The set window's start-up, for its widget tests.
#include <QApplication>

#include "CzechTranslation.h"
#include "QtTestSetup.h"

void SetUpTestApplication() {
    QApplication::setApplicationName(QStringLiteral("tarnel-questions"));
    tarnel::InstallCzechTranslation(*QApplication::instance());
}
