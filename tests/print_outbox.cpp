/*
 * Finds the PDF that a print job under test left in the queue's output folder. The constructor
 * records each file's path and modification time, and awaitDelivery polls the folder against that
 * record, so an outbox has to exist before the job is sent. A candidate must first be readable by
 * pdfinfo and then satisfy the caller's predicate.
 */
#include "tests/print_outbox.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QSet>
#include <QThread>

namespace testing_support {

namespace {

const QString kOutbox = QStringLiteral("/var/spool/cups-pdf/out");

QMap<QString, QDateTime> delivered()
{
    QMap<QString, QDateTime> files;
    for (const QFileInfo& file : QDir(kOutbox).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files.insert(file.absoluteFilePath(), file.lastModified());
    return files;
}

} // namespace

PrintOutbox::PrintOutbox()
    : m_before(delivered())
{
}

QString PrintOutbox::queueState()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-t")});
    lpstat.waitForFinished(5000);
    return QString::fromUtf8(lpstat.readAllStandardOutput() + lpstat.readAllStandardError());
}

::testing::AssertionResult PrintOutbox::isTheDefaultPrinter()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return ::testing::AssertionFailure() << "no default printer: run scripts/setup-pdf-printer.sh as root first\n"
                                             << queueState().toStdString();
    if (!QFileInfo(kOutbox).isDir())
        return ::testing::AssertionFailure() << kOutbox.toStdString() << " is missing: the default printer \""
                                             << printer.printerName().toStdString() << "\" is not the PDF queue";
    return ::testing::AssertionSuccess();
}

QString PrintOutbox::awaitDelivery(const std::function<bool(const QString&)>& matches) const
{
    const QDateTime deadline = QDateTime::currentDateTime().addSecs(kDeliverySeconds);
    QSet<QString> rejected;
    while (QDateTime::currentDateTime() < deadline) {
        QThread::msleep(250);
        const auto now = delivered();
        for (auto file = now.begin(); file != now.end(); ++file) {
            // A path missing from the record yields an invalid QDateTime, which equals no real
            // time stamp, so a new file passes; an overwritten one passes through its changed
            // time.
            if (m_before.value(file.key()) == file.value() || rejected.contains(file.key()))
                continue;
            // A file still being written is read again on the next round.
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {file.key()});
            if (!info.waitForFinished(10000) || info.exitCode() != 0)
                continue;
            if (matches(file.key()))
                return file.key();
            // The path is skipped for the rest of this call, so the predicate sees each path at
            // most once.
            rejected.insert(file.key());
        }
    }
    return {};
}

} // namespace testing_support
