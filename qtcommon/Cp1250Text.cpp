// Through UTF-8, by the core's own table: Qt has no Windows-1250 codec without ICU.
#include "Cp1250Text.h"

#include "Cp1250.h"

namespace tarnel {

QString FromCp1250(std::string_view bytes) {
    return QString::fromStdString(Cp1250ToUtf8(bytes));
}

std::string ToCp1250(const QString& text) {
    return Utf8ToCp1250(text.toStdString());
}

}  // namespace tarnel
