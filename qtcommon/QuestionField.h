// The question's fields hold only what one line of a question file can store, so that what a
// field shows is exactly what the file will hold.
#pragma once

#include <QString>
#include <QValidator>

namespace tarnel {

// The text with each line break (CR LF counts as one) turned into a space and every other
// control character, and every character Windows-1250 lacks, left out.
QString StorableFieldText(const QString& text);

// Keeps a field's text storable as the author types or pastes.
class TQuestionFieldValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

}  // namespace tarnel
