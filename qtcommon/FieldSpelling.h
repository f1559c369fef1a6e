// Czech spelling in a window's text fields: a word the dictionary does not know is underlined
// with a red wavy line as the author types, and its right-click menu offers the dictionary's
// nearest words, "Přidat do slovníku" and "Ignorovat" above the field's usual entries. The
// fields stay plain QLineEdits (what screen readers and the tests know): the underline is a
// text format the field's own layout draws, as it draws an input method's, and it changes no
// text.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

class QEvent;
class QLineEdit;
class QMenu;

namespace tarnel {

class TSpellChecker;
class TTypoFinder;

class TFieldSpelling : public QObject {
    Q_OBJECT
public:
    // Opens the dictionary off the window's thread once the fields' window is painted, and
    // underlines `fields` once it is open; without the dictionary the fields are as they always
    // were.
    TFieldSpelling(const QList<QLineEdit*>& fields, QObject* parent);
    ~TFieldSpelling() override;

    // Whether the dictionary is open and the fields are underlined.
    bool Checking() const { return m_checker != nullptr; }
    // The typo at a character position of the field, as [start, length) in characters.
    struct TTypo {
        int start = 0;
        int length = 0;
        QString word;
    };
    std::optional<TTypo> TypoAt(QLineEdit* field, int position) const;
    // The typos of one of the fields, as underlined now; none for another field.
    QList<TTypo> Typos(QLineEdit* field) const;
    // The field's right-click menu for a click at `position` (the field's coordinates): its
    // usual menu, with the corrections of a typo under the click above it. The caller owns it.
    QMenu* ContextMenu(QLineEdit* field, QPoint position);

signals:
    // The dictionary is open and the fields underlined.
    void Ready();
    // The dictionary could not be opened; `why` says so in words.
    void Unavailable(const QString& why);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartOpening();
    void Opened(std::shared_ptr<TSpellChecker> checker);
    void Underline(QLineEdit* field);
    void UnderlineAll();
    // The word is known from now on: for this program, or for every program.
    void Ignore(const QString& word);
    void AddToDictionary(QLineEdit* field, const QString& word);
    // Looks every word up afresh, as the dictionary has taken new ones, and underlines again.
    void Relearn();

    QList<QLineEdit*> m_fields;
    std::shared_ptr<TSpellChecker> m_checker;
    std::unique_ptr<TTypoFinder> m_finder;
    bool m_openingStarted = false;
};

}  // namespace tarnel
