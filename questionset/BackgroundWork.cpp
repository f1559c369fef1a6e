// The work's thread, and the hand-over of its progress and result to the window's thread.
#include "BackgroundWork.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace tarnel {

namespace {

// Run as the application object ends. A program whose reading is blocked on a share that stopped
// answering ends before that (tarnel-questions' main), so this waits only for threads that end
// of themselves: idle ones would otherwise run on until the process is torn down around them.
void EndFileThreads() {
    constexpr int kPatienceMs = 30000;
    FileThreads().waitForDone(kPatienceMs);
}

}  // namespace

QThreadPool& FileThreads() {
    // Readings replaced while a share hangs keep their threads until it answers: room for a
    // few of them beside the work and the newest reading. The pool lives as long as the
    // program, so that closing a window waits for no share.
    static QThreadPool* threads = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(8);
        qAddPostRoutine(&EndFileThreads);
        return pool;
    }();
    return *threads;
}

TWorkStopped::TWorkStopped() : TFailure("zastaveno na přání, nic se nezměnilo") {}

TWorkControl::TWorkControl(QObject* receiver, std::shared_ptr<std::atomic<bool>> stop)
    : m_receiver(receiver), m_stop(std::move(stop)) {}

void TWorkControl::StopHere() const {
    if (m_stop->load()) {
        throw TWorkStopped();
    }
}

void TWorkControl::Report(const QString& text) const {
    // The receiver outlives the work: its destructor waits for it.
    QMetaObject::invokeMethod(
        m_receiver,
        [receiver = m_receiver, text] {
            emit static_cast<TBackgroundWork*>(receiver)->Progress(text);
        },
        Qt::QueuedConnection);
}

TBackgroundWork::TBackgroundWork(QObject* parent) : QObject(parent) {
    connect(&m_thread, &QFutureWatcher<void>::finished, this, &TBackgroundWork::ShowOutcome);
}

TBackgroundWork::~TBackgroundWork() {
    m_thread.waitForFinished();
}

bool TBackgroundWork::Start(const QString& what, bool canStop, TJob job, TShowFailure showFailure) {
    if (m_running) {
        return false;
    }
    m_running = true;
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_result = nullptr;
    m_failure = nullptr;
    m_showFailure = std::move(showFailure);
    emit Started(what, canStop);
    m_thread.setFuture(QtConcurrent::run(
        &FileThreads(), [this, job = std::move(job), control = TWorkControl(this, m_stop)] {
            // Whatever the work throws is shown on the window's thread, never let out of the
            // thread, where it would end the program.
            try {
                m_result = job(control);
            } catch (...) {
                m_failure = std::current_exception();
            }
        }));
    return true;
}

void TBackgroundWork::Stop() {
    if (m_stop) {
        m_stop->store(true);
    }
}

void TBackgroundWork::WaitForEnd() {
    m_thread.waitForFinished();
    ShowOutcome();
}

void TBackgroundWork::ShowOutcome() {
    if (!m_running) {
        return;
    }
    m_running = false;
    // Taken out first: what they show may start the next piece of work, which brings its own.
    const TShowResult result = std::exchange(m_result, nullptr);
    const std::exception_ptr failure = std::exchange(m_failure, nullptr);
    const TShowFailure showFailure = std::exchange(m_showFailure, nullptr);
    if (failure) {
        showFailure(failure);
    } else if (result) {
        result();
    }
    emit Ended();
}

}  // namespace tarnel
