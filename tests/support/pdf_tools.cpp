/*
 * Runs a command-line program to its end and returns its standard output, from which the page
 * count is parsed.
 */
#include "tests/support/pdf_tools.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace testing_support {

QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // False after 30 seconds, and also when the program never started; the exit code means
    // something only after a normal exit.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << ' ' << arguments.join(QLatin1Char(' ')).toStdString()
                      << " failed: " << process.readAllStandardError().toStdString()
                      << (process.error() == QProcess::FailedToStart ? " (is poppler-utils installed?)" : "");
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString& pdf)
{
    // MultilineOption lets ^ match at any line's start: "Pages:   12" below other lines gives 12.
    // A failed run's empty text matches nothing.
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                           .match(runTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace testing_support
