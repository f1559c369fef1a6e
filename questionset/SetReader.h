// Reading the question set in the working folder off the window's thread: the rows as they are
// read, then the whole check. A reading asked for while one runs follows it, and only the
// newest reading's rows are handed on.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <vector>

#include "SetCheck.h"

namespace tarnel {

// A check made off the window's thread, or why it could not be made.
struct TSetReading {
    TSetCheck check;
    QString failure;
};

class TSetReader : public QObject {
    Q_OBJECT
public:
    explicit TSetReader(QObject* parent = nullptr);
    // Waits for a reading under way: it works in the working folder.
    ~TSetReader() override;

    // Reads the set now, or once the reading under way has ended.
    void Read();
    bool Running() const { return m_reading.isRunning(); }
    // Lets the reading under way end, and drops one asked for after it: the working folder
    // is about to change.
    void Finish();

signals:
    // Rows of the newest reading, from row `first` on; on the window's thread.
    void RowsRead(std::size_t first, std::vector<TEntryCheck> rows);
    // The newest reading has ended; no other one is asked for.
    void Finished(const TSetReading& reading);

private:
    QFutureWatcher<TSetReading> m_reading;
    bool m_readAgain = false;
    // Counts the readings, so that rows of a reading that was replaced are not handed on.
    quint64 m_readings = 0;
};

}  // namespace tarnel
