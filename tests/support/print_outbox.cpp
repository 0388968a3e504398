/*
 * Recognises new PDFs by comparing two listings of an outbox folder, path to modification time:
 * one taken when the PrintOutbox is made and one taken at each later look. The object must
 * therefore exist before the print job is sent, or the PDF counts as old. PrintScheduler leaves
 * starting and stopping to an external script and finds the socket, the pid file and the outbox by
 * fixed names in the folder it passes along. The print commands share one time-limited helper, run
 * with either the test program's environment or one that points CUPS_SERVER at the private
 * scheduler.
 */
#include "tests/support/print_outbox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <csignal>

namespace testing_support {

namespace {

QMap<QString, QDateTime> delivered(const QString& folder)
{
    QMap<QString, QDateTime> files;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files.insert(file.absoluteFilePath(), file.lastModified());
    return files;
}

// Runs a program for at most a few seconds: a stopped scheduler must not hang the test.
QString runBounded(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // False also when the program could not be started, so that case takes this path too.
    if (!process.waitForFinished(10000)) {
        process.kill();
        // Collects the killed process before the QProcess is destroyed, which must not happen
        // while it runs.
        process.waitForFinished();
        return program + QStringLiteral(" did not end");
    }
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

} // namespace

PrintOutbox::PrintOutbox(const QString& folder)
    : m_folder(folder)
    , m_before(delivered(folder))
{
}

QString PrintOutbox::outboxOfTheTestRun()
{
    const QString socket = qEnvironmentVariable("CUPS_SERVER");
    // A socket /tmp/run/cups.sock gives /tmp/run/out.
    return socket.isEmpty() ? QString() : QFileInfo(socket).absolutePath() + QStringLiteral("/out");
}

QString PrintOutbox::queueState()
{
    return runBounded(QStringLiteral("lpstat"), {QStringLiteral("-t")}, QProcessEnvironment::systemEnvironment());
}

::testing::AssertionResult PrintOutbox::isTheDefaultPrinter()
{
    const QString socket = qEnvironmentVariable("CUPS_SERVER");
    if (socket.isEmpty() || !QFileInfo(socket).exists())
        return ::testing::AssertionFailure()
               << "CUPS_SERVER does not name the socket of the test run's print scheduler (\"" << socket.toStdString()
               << "\"): run the tests with ctest, which starts it";
    if (!QFileInfo(outboxOfTheTestRun()).isDir())
        return ::testing::AssertionFailure() << outboxOfTheTestRun().toStdString() << " is missing";
    const QString defaultPrinter =
        runBounded(QStringLiteral("lpstat"), {QStringLiteral("-d")}, QProcessEnvironment::systemEnvironment());
    if (!defaultPrinter.contains(QLatin1String(PrintScheduler::kQueue)))
        return ::testing::AssertionFailure()
               << "the default printer is not the test queue: " << defaultPrinter.toStdString()
               << queueState().toStdString();
    return ::testing::AssertionSuccess();
}

// Lists the folder every 100 ms until the deadline and shows each new path to matches at most
// once. With seconds at 0 the loop body is not entered and the result is empty.
QString PrintOutbox::awaitDelivery(const std::function<bool(const QString&)>& matches, int seconds) const
{
    const QDateTime deadline = QDateTime::currentDateTime().addSecs(seconds);
    QSet<QString> rejected;
    while (QDateTime::currentDateTime() < deadline) {
        QThread::msleep(100);
        const auto now = delivered(m_folder);
        for (auto file = now.begin(); file != now.end(); ++file) {
            // A path unknown to m_before yields a null time, which differs from a real one, so the
            // file counts as new; so does an old path written again with a later time.
            if (m_before.value(file.key()) == file.value() || rejected.contains(file.key()))
                continue;
            if (matches(file.key()))
                return file.key();
            rejected.insert(file.key());
        }
    }
    return {};
}

QStringList PrintOutbox::newDeliveries() const
{
    QStringList files;
    const auto now = delivered(m_folder);
    for (auto file = now.begin(); file != now.end(); ++file)
        if (m_before.value(file.key()) != file.value())
            files << file.key();
    return files;
}

PrintScheduler::PrintScheduler(const QString& folder)
    : m_folder(folder)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(PRINT_SCHEDULER_SCRIPT), {QStringLiteral("start"), m_folder});
    // The wait comes first because the exit status and code are valid only once the script has
    // ended.
    m_started = script.waitForFinished(30000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    m_log = QString::fromUtf8(script.readAll());
}

// Sends stop even when start failed, and ignores the outcome.
PrintScheduler::~PrintScheduler()
{
    QProcess script;
    script.start(QStringLiteral(PRINT_SCHEDULER_SCRIPT), {QStringLiteral("stop"), m_folder});
    script.waitForFinished(30000);
}

QString PrintScheduler::socket() const
{
    return m_folder + QStringLiteral("/cups.sock");
}

QString PrintScheduler::outbox() const
{
    return m_folder + QStringLiteral("/out");
}

qint64 PrintScheduler::pid() const
{
    QFile file(m_folder + QStringLiteral("/cupsd.pid"));
    // trimmed drops a line end around the number; a missing file or text that is no number gives
    // 0.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

QProcessEnvironment PrintScheduler::environment() const
{
    return printingEnvironment(socket(), m_folder);
}

QString PrintScheduler::run(const QString& program, const QStringList& arguments) const
{
    return runBounded(program, arguments, environment());
}

QProcessEnvironment printingEnvironment(const QString& cupsServer, const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), cupsServer);
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("PRINTER"));
    environment.remove(QStringLiteral("LPDEST"));
    return environment;
}

} // namespace testing_support
