// The form names Windows faces; these are their look-alikes on Linux.
#include "FontSubstitutes.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace tarnel {

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    for (const QString& serif : {QStringLiteral("MS Serif"), QStringLiteral("Times New Roman")}) {
        QFont::insertSubstitutions(
            serif, {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    }
}

}  // namespace tarnel
