// Qt's own buttons and dialogs in Czech ("OK", "Zrušit", "Otevřít", the file dialog), from
// Qt's Czech translation (qtbase_cs, in qt6-translations-l10n).
#pragma once

class QCoreApplication;

namespace tarnel {

// Installs the translation into the application; without the translation files Qt's texts stay
// English.
void InstallCzechTranslation(QCoreApplication& application);

}  // namespace tarnel
