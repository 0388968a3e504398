#pragma once

// The print scheduler of the test run and the PDFs its default printer delivers. ctest starts one
// shared scheduler (scripts/print-scheduler.sh) and names its socket in CUPS_SERVER; every job that
// reaches its default queue arrives as its own PDF in the folder "out" beside the socket. Tests
// that break a scheduler on purpose start one of their own with PrintScheduler.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace testing_support {

class PrintOutbox {
public:
    static constexpr int kDeliverySeconds = 60;

    // Remembers what has been delivered so far; later deliveries count as new. The outbox is the
    // one of the scheduler in CUPS_SERVER unless a folder is given.
    explicit PrintOutbox(const QString& folder = outboxOfTheTestRun());

    // The outbox of the scheduler named in CUPS_SERVER.
    static QString outboxOfTheTestRun();
    // Fails at once, saying what is missing, when the default printer is not the test run's queue.
    static ::testing::AssertionResult isTheDefaultPrinter();
    // The state of the print queues, for failure messages.
    static QString queueState();

    // Waits, for a bounded time, for a new PDF for which `matches` holds: other tests may print
    // at the same time. Returns an empty path when none arrived.
    QString awaitDelivery(const std::function<bool(const QString&)>& matches, int seconds = kDeliverySeconds) const;
    // The PDFs delivered since this outbox was made.
    QStringList newDeliveries() const;

private:
    QString m_folder;
    QMap<QString, QDateTime> m_before;
};

// A print scheduler of one test, in a folder of its own, stopped when the object ends.
class PrintScheduler {
public:
    explicit PrintScheduler(const QString& folder);
    ~PrintScheduler();
    PrintScheduler(const PrintScheduler&) = delete;
    PrintScheduler& operator=(const PrintScheduler&) = delete;

    bool started() const { return m_started; }
    QString log() const { return m_log; }
    QString socket() const;
    QString outbox() const;
    qint64 pid() const;
    // An environment whose programs print through this scheduler and nothing else.
    QProcessEnvironment environment() const;
    // Runs a CUPS command (cupsreject, lpadmin, lpstat, ...) against this scheduler; its output.
    QString run(const QString& program, const QStringList& arguments) const;

    static constexpr const char* kQueue = "TestPDF";

private:
    QString m_folder;
    QString m_log;
    bool m_started = false;
};

// An environment in which the user's own printer choices (LPDEST, PRINTER, ~/.cups/lpoptions) do
// not apply: HOME is the given folder.
QProcessEnvironment printingEnvironment(const QString& cupsServer, const QString& home);

} // namespace testing_support
