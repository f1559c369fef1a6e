// What the program sets up at start-up: its title and icon, the locale, and the fonts that stand
// in for the Windows faces the form asks for.
#include "Application.h"

#include "CzechTranslation.h"
#include "FontSubstitutes.h"

#include <QApplication>
#include <QIcon>

#include <clocale>

namespace tarnel {

QString ApplicationTitle() {
    return QStringLiteral("Editor otázek logického kvízu Tarnel");
}

void SetUpApplication() {
    QApplication::setApplicationDisplayName(ApplicationTitle());
    // The desktop matches the window to its entry by this name: the Wayland application id and
    // the X11 window class.
    QApplication::setApplicationName(QStringLiteral("cz.tarnel.Editor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.tarnel.Editor"));
    // The summary's date and time follow the user's regional settings.
    std::setlocale(LC_ALL, "");
    InstallFontSubstitutes();
    // Qt's own texts, the fields' menus among them, in Czech as around them: the program's own
    // texts are its own and stay as they are.
    InstallCzechTranslation(*QCoreApplication::instance());
}

void SetApplicationIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/cz.tarnel.Editor-48.png"), QSize(48, 48));
    icon.addFile(QStringLiteral(":/icons/cz.tarnel.Editor-256.png"), QSize(256, 256));
    QApplication::setWindowIcon(icon);
}

}  // namespace tarnel
