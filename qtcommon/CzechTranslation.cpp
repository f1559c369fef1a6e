// Loading qtbase_cs.
#include "CzechTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tarnel {

// Installs the translator only once its file has loaded. The application is its parent, because an
// installed translator must outlive this call; one that failed to load is deleted at once.
void InstallCzechTranslation(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_cs"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace tarnel
