// Work on the set that may take long (an import, an export, writing the game's list, enlarging
// the register) runs here, off the window's thread, one piece at a time, so that the window
// keeps answering on a slow share. The work tells its progress and may be asked to stop.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

#include "Failure.h"

class QThreadPool;

namespace tarnel {

// The threads that wait for the set's files. They are not Qt's global pool: Qt draws widgets
// with that one's threads too, and a window whose reading waits on a slow share must go on
// drawing.
QThreadPool& FileThreads();

// Thrown by work that was asked to stop and stopped.
class TWorkStopped : public TFailure {
public:
    TWorkStopped();
};

// What a piece of work sees of its window while it runs on its own thread.
class TWorkControl {
public:
    TWorkControl(QObject* receiver, std::shared_ptr<std::atomic<bool>> stop);
    // Throws TWorkStopped once the author asked the work to stop.
    void StopHere() const;
    // Shows `text` in the window's status bar.
    void Report(const QString& text) const;

private:
    QObject* m_receiver;
    std::shared_ptr<std::atomic<bool>> m_stop;
};

class TBackgroundWork : public QObject {
    Q_OBJECT
public:
    // What the work leaves for the window's thread to show once it has ended.
    using TShowResult = std::function<void()>;
    using TJob = std::function<TShowResult(const TWorkControl& control)>;
    // Shows on the window's thread what the work threw.
    using TShowFailure = std::function<void(std::exception_ptr failure)>;

    explicit TBackgroundWork(QObject* parent = nullptr);
    // Lets the work under way end: it changes the set, and stopping it half way would leave
    // more to mend than waiting.
    ~TBackgroundWork() override;

    // Starts `job` unless another one runs; `canStop` where asking it to stop makes sense.
    bool Start(const QString& what, bool canStop, TJob job, TShowFailure showFailure);
    bool Running() const { return m_running; }
    // Asks the work under way to stop where it can.
    void Stop();
    // Waits for the work under way to end, and shows its result.
    void WaitForEnd();

signals:
    void Started(const QString& what, bool canStop);
    void Progress(const QString& text);
    // After the work's result or failure was shown.
    void Ended();

private:
    // Shows what the work left, once.
    void ShowOutcome();

    bool m_running = false;
    std::shared_ptr<std::atomic<bool>> m_stop;
    QFutureWatcher<void> m_thread;
    TShowResult m_result;
    std::exception_ptr m_failure;
    TShowFailure m_showFailure;
};

}  // namespace tarnel
