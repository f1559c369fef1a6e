// The reading's thread and the hand-over of its rows to the window's thread.
#include "SetReader.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

#include "BackgroundWork.h"
#include "CzechSpelling.h"
#include "SetTypos.h"
#include "WorkFailure.h"

namespace tarnel {

namespace {

std::atomic<int> readingsUnderWay{0};

TSetReading ReadSet(const TSetFolder& set, const TEntriesRead& entriesRead) {
    TSetReading reading;
    try {
        std::shared_ptr<TSpellChecker> checker;
        try {
            checker = CzechSpellChecker();
        } catch (const TSpellingUnavailable& missing) {
            reading.spellingMissing = QString::fromStdString(MissingDictionaryNote(missing.what()));
        }
        reading.check = checker ? CheckQuestionSetWithTypos(set, *checker, entriesRead)
                                : CheckQuestionSet(set, entriesRead);
    } catch (const TWorkStopped&) {
        // Replaced by a newer reading: nobody waits for its result.
    } catch (...) {
        // Out of memory too: the window says so rather than the program ending.
        reading.failure = WhyItFailed(std::current_exception());
    }
    return reading;
}

}  // namespace

TSetReader::TSetReader(QObject* parent) : QObject(parent), m_shared(std::make_shared<TShared>()) {
    m_shared->reader = this;
}

TSetReader::~TSetReader() {
    Stop();
    m_shared->reader = nullptr;
}

int TSetReader::ReadingsUnderWay() {
    return readingsUnderWay.load();
}

void TSetReader::Read(const TSetFolder& set) {
    const quint64 reading = ++m_shared->newest;
    m_running = true;
    ++readingsUnderWay;
    // The results come back through the application object, which outlives every reader.
    (void)QtConcurrent::run(&FileThreads(), [shared = m_shared, reading, set] {
        std::size_t first = 0;
        TSetReading result = ReadSet(set, [&](std::vector<TEntryCheck> rows) {
            if (shared->newest.load() != reading) {
                throw TWorkStopped();
            }
            const std::size_t at = std::exchange(first, first + rows.size());
            QMetaObject::invokeMethod(
                qApp,
                [shared, reading, at, rows = std::move(rows)]() mutable {
                    if (shared->reader != nullptr && shared->newest.load() == reading) {
                        emit shared->reader->RowsRead(at, std::move(rows));
                    }
                },
                Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            qApp,
            [shared, reading, result = std::move(result)] {
                --readingsUnderWay;
                if (shared->reader != nullptr) {
                    shared->reader->Ended(reading, result);
                }
            },
            Qt::QueuedConnection);
    });
}

void TSetReader::Ended(quint64 reading, const TSetReading& result) {
    if (reading != m_shared->newest.load()) {
        return;
    }
    m_running = false;
    emit Finished(result);
}

void TSetReader::Stop() {
    ++m_shared->newest;
    m_running = false;
}

}  // namespace tarnel
