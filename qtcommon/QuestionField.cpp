// Filtering the fields' text and converting it for the question file.
#include "QuestionField.h"

#include <QStringView>

#include "Cp1250.h"

namespace tarnel {

namespace {

bool IsLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

QString StorableFieldText(const QString& text) {
    QString storable;
    storable.reserve(text.size());
    const QList<uint> characters = QStringView(text).toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const auto c = static_cast<char32_t>(characters[i]);
        if (IsLineBreak(c)) {
            storable += QLatin1Char(' ');
            if (c == U'\r' && i + 1 < characters.size() && characters[i + 1] == U'\n') {
                ++i;
            }
        } else if (!IsControl(c) && IsInCp1250(c)) {
            storable += QChar(static_cast<char16_t>(c));  // the code page lies in the BMP
        }
    }
    return storable;
}

QValidator::State TQuestionFieldValidator::validate(QString& input, int& position) const {
    const QString storable = StorableFieldText(input);
    if (storable != input) {
        position = static_cast<int>(StorableFieldText(input.left(position)).size());
        input = storable;
    }
    return Acceptable;
}

}  // namespace tarnel
