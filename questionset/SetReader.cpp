// The reading's thread and the hand-over of its rows to the window's thread.
#include "SetReader.h"

#include <QtConcurrent/QtConcurrentRun>

#include <utility>

#include "IoFailure.h"

namespace tarnel {

namespace {

TSetReading ReadSet(const TEntriesRead& entriesRead) {
    TSetReading reading;
    try {
        reading.check = CheckQuestionSet(entriesRead);
    } catch (const TIoFailure& failure) {
        reading.failure = QString::fromStdString(failure.Message());
    } catch (const std::exception& failure) {
        // Out of memory, say: the window says so rather than the program ending.
        reading.failure = QString::fromUtf8(failure.what());
    }
    return reading;
}

}  // namespace

TSetReader::TSetReader(QObject* parent) : QObject(parent) {
    connect(&m_reading, &QFutureWatcher<TSetReading>::finished, this, [this] {
        if (std::exchange(m_readAgain, false)) {
            Read();
            return;
        }
        emit Finished(m_reading.result());
    });
}

TSetReader::~TSetReader() {
    m_reading.waitForFinished();
}

void TSetReader::Read() {
    if (m_reading.isRunning()) {
        m_readAgain = true;
        return;
    }
    const quint64 reading = ++m_readings;
    m_reading.setFuture(QtConcurrent::run([this, reading] {
        std::size_t first = 0;
        return ReadSet([this, reading, &first](std::vector<TEntryCheck> rows) {
            const std::size_t at = std::exchange(first, first + rows.size());
            QMetaObject::invokeMethod(
                this,
                [this, reading, at, rows = std::move(rows)]() mutable {
                    if (reading == m_readings) {
                        emit RowsRead(at, std::move(rows));
                    }
                },
                Qt::QueuedConnection);
        });
    }));
}

void TSetReader::Finish() {
    m_readAgain = false;
    m_reading.waitForFinished();
}

}  // namespace tarnel
