// The underline travels to the field's layout in an input method event that carries text
// formats and no text: QLineEdit lays its text out with them and changes nothing else. It is
// sent again after every change of the text, since the formats stay where they were put.
#include "FieldSpelling.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPromise>
#include <QTextCharFormat>
#include <QTimer>

#include <thread>

#include "CzechSpelling.h"
#include "OwnDictionary.h"
#include "ThreadPriority.h"
#include "TypoFinder.h"

namespace tarnel {

namespace {

// Suggestions a menu offers: enough to find the word meant, few enough to see at a glance.
constexpr std::size_t kSuggestionsOffered = 5;

// What the opening thread hands back: a checker, or a null checker and the note that Unavailable
// then carries.
struct TOpening {
    std::shared_ptr<TSpellChecker> checker;
    QString failure;
};

TOpening OpenCzech() {
    TOpening opening;
    // The failure becomes a value here because this runs on a detached thread, where an escaping
    // exception would end the program.
    try {
        opening.checker = CzechSpellChecker();
    } catch (const TSpellingUnavailable& missing) {
        opening.failure = QString::fromStdString(MissingDictionaryNote(missing.what()));
    }
    return opening;
}

// The latest the dictionary starts opening, for fields whose window is never painted.
constexpr int kLatestOpeningMs = 3000;

// Opens the dictionary on a thread of its own that nobody waits for: a program that ends while
// the dictionary still opens ends at once (the pool's threads would be waited for). The thread
// runs below the window's priority, so that the window stays quick to answer while it works.
QFuture<TOpening> OpenCzechAside() {
    QPromise<TOpening> promise;
    QFuture<TOpening> future = promise.future();
    promise.start();
    std::thread([promise = std::move(promise)]() mutable {
        LowerThisThreadsPriority();
        promise.addResult(OpenCzech());
        promise.finish();
    }).detach();
    return future;
}

QTextCharFormat TypoFormat() {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

}  // namespace

TFieldSpelling::TFieldSpelling(const QList<QLineEdit*>& fields, QObject* parent)
    : QObject(parent), m_fields(fields) {
    for (QLineEdit* field : m_fields) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this, field] { Underline(field); });
    }
    QTimer::singleShot(kLatestOpeningMs, this, &TFieldSpelling::StartOpening);
}

TFieldSpelling::~TFieldSpelling() = default;

// Once the window is painted: it shows as fast as without a dictionary, and what was typed
// meanwhile is underlined once the dictionary is open.
void TFieldSpelling::StartOpening() {
    if (m_openingStarted) {
        return;
    }
    m_openingStarted = true;
    auto* watcher = new QFutureWatcher<TOpening>(this);
    connect(watcher, &QFutureWatcher<TOpening>::finished, this, [this, watcher] {
        TOpening opening = watcher->result();
        watcher->deleteLater();
        if (opening.checker) {
            Opened(std::move(opening.checker));
        } else {
            emit Unavailable(opening.failure);
        }
    });
    watcher->setFuture(OpenCzechAside());
}

void TFieldSpelling::Opened(std::shared_ptr<TSpellChecker> checker) {
    m_checker = std::move(checker);
    // Marks the text typed while the dictionary was opening, before Ready is announced.
    Relearn();
    emit Ready();
}

// Searches the field's present text on each call, so the places fit what the field holds now. The
// list is empty before the dictionary opens and for a field not given to the constructor.
QList<TFieldSpelling::TTypo> TFieldSpelling::Typos(QLineEdit* field) const {
    QList<TTypo> typos;
    if (!m_finder || !m_fields.contains(field)) {
        return typos;
    }
    const std::string text = field->text().toStdString();
    for (const TWordPlace& place : m_finder->TyposPlaces(text)) {
        typos.append({static_cast<int>(place.character), static_cast<int>(place.characters),
                      QString::fromStdString(std::string(place.In(text)))});
    }
    return typos;
}

std::optional<TFieldSpelling::TTypo> TFieldSpelling::TypoAt(QLineEdit* field, int position) const {
    for (const TTypo& typo : Typos(field)) {
        // Both ends count, because a cursor position lies between characters: a word at 3 with
        // length 4 is hit from 3 to 7, and 7 is what a click on the right half of its last letter
        // gives.
        if (position >= typo.start && position <= typo.start + typo.length) {
            return typo;
        }
    }
    return std::nullopt;
}

void TFieldSpelling::Underline(QLineEdit* field) {
    if (!m_finder || field->isReadOnly()) {
        return;
    }
    // The attributes' places count from the cursor.
    const int cursor = field->cursorPosition();
    QList<QInputMethodEvent::Attribute> underlines;
    for (const TTypo& typo : Typos(field)) {
        // With the cursor at 10, a typo starting at 4 gets the start -6.
        underlines.append(
            {QInputMethodEvent::TextFormat, typo.start - cursor, typo.length, TypoFormat()});
    }
    // Sent even when there are no typos, since the empty list is what clears the underline of a
    // word just corrected.
    QInputMethodEvent formats(QString(), underlines);
    QCoreApplication::sendEvent(field, &formats);
}

void TFieldSpelling::UnderlineAll() {
    for (QLineEdit* field : m_fields) {
        Underline(field);
    }
}

bool TFieldSpelling::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !m_openingStarted) {
        // After this paint and the others of the same window are done.
        QTimer::singleShot(0, this, &TFieldSpelling::StartOpening);
    }
    if (event->type() != QEvent::ContextMenu || !m_finder) {
        return QObject::eventFilter(watched, event);
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    auto* request = static_cast<QContextMenuEvent*>(event);
    const QPointer<QMenu> menu = ContextMenu(field, request->pos());
    menu->exec(request->globalPos());
    delete menu;
    return true;
}

// Extends the field's standard menu with entries for the typo under the mouse; elsewhere the menu
// stays as Qt made it. The caller deletes the menu, and the added actions go with it as its
// children.
QMenu* TFieldSpelling::ContextMenu(QLineEdit* field, QPoint position) {
    QMenu* menu = field->createStandardContextMenu();
    const std::optional<TTypo> typo = TypoAt(field, field->cursorPositionAt(position));
    if (!typo || !m_checker) {
        return menu;
    }
    // The first standard entry, remembered before anything is added so that the corrections can go
    // above it.
    QAction* const usual = menu->actions().value(0);
    const std::vector<std::string> suggestions =
        m_checker->Suggestions(typo->word.toStdString(), kSuggestionsOffered);
    QList<QAction*> corrections;
    for (const std::string& suggestion : suggestions) {
        const QString word = QString::fromStdString(suggestion);
        auto* replace = new QAction(word, menu);
        // The typo and the word are copied, as both locals are gone when the action fires.
        // Inserting over the selection replaces the word, and the resulting textChanged draws the
        // underlines again.
        connect(replace, &QAction::triggered, field, [field, typo = *typo, word] {
            field->setSelection(typo.start, typo.length);
            field->insert(word);
        });
        corrections.append(replace);
    }
    if (corrections.isEmpty()) {
        auto* none = new QAction(QStringLiteral("Žádné návrhy"), menu);
        none->setEnabled(false);
        corrections.append(none);
    }
    auto* add = new QAction(QStringLiteral("Přidat do slovníku"), menu);
    connect(add, &QAction::triggered, this,
            [this, field, word = typo->word] { AddToDictionary(field, word); });
    auto* ignore = new QAction(QStringLiteral("Ignorovat"), menu);
    connect(ignore, &QAction::triggered, this, [this, word = typo->word] { Ignore(word); });
    corrections << add << ignore;
    menu->insertActions(usual, corrections);
    menu->insertSeparator(usual);
    return menu;
}

// Needs an open checker, which holds because ContextMenu offers this action only when there is
// one.
void TFieldSpelling::Ignore(const QString& word) {
    m_checker->Accept(word.toStdString());
    Relearn();
}

void TFieldSpelling::AddToDictionary(QLineEdit* field, const QString& word) {
    try {
        tarnel::AddToOwnDictionary(*m_checker, word.toStdString());
    } catch (const TOwnDictionaryFailure& failure) {
        QMessageBox::warning(field->window(), QStringLiteral("Přidat do slovníku"),
                             QString::fromUtf8(failure.what()));
        // Leaves before Relearn, so a word that could not be added stays underlined.
        return;
    }
    Relearn();
}

// Builds a new finder over the checker, which must already be set, then redraws every field,
// because a word accepted in one field may be underlined in others too.
void TFieldSpelling::Relearn() {
    m_finder = std::make_unique<TTypoFinder>(*m_checker);
    UnderlineAll();
}

}  // namespace tarnel
