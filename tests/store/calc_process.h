#pragma once

// `veltrix-calc` run as a user runs it, for the tests of the store's command: its status, what it
// wrote, and what it does under a disk that fails (tests/store/write_faults.cpp).

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

#include <unistd.h>

namespace store_test {

struct Outcome {
    int status = -1; // -1: killed, or still running at the time limit (then killed)
    std::string out;
    std::string err;
};

struct RunOptions {
    // VELTRIX_WRITE_FAULT for the program (see write_faults.cpp); empty: no fault.
    QString writeFault;
    // Where standard output goes: empty for a pipe the test reads.
    QString outputFile;
    int timeLimitMs = 120000;
    // Run as a user who owns none of the test's files (nobody), when the tests run as root: root may
    // write any file, so a read-only file is read-only only to another user.
    bool asNobodyWhenRoot = false;
};

inline Outcome runCalc(const QStringList& arguments, const RunOptions& options = {})
{
    QProcess program;
    if (!options.writeFault.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELTRIX_WRITE_FAULTS_PATH));
        environment.insert(QStringLiteral("VELTRIX_WRITE_FAULT"), options.writeFault);
        // Under AddressSanitizer its runtime would insist on coming first.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                               QStringLiteral(":verify_asan_link_order=0"));
        program.setProcessEnvironment(environment);
    }
    // Appended to, never cut short first: the file may be the very store the program is to refuse.
    if (!options.outputFile.isEmpty())
        program.setStandardOutputFile(options.outputFile, QIODevice::Append);
    if (options.asNobodyWhenRoot && geteuid() == 0)
        program.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups"), QStringLiteral(VELTRIX_CALC_PATH)} +
                          arguments);
    else
        program.start(QStringLiteral(VELTRIX_CALC_PATH), arguments);
    program.closeWriteChannel();
    Outcome r;
    if (!program.waitForFinished(options.timeLimitMs)) {
        program.kill();
        program.waitForFinished();
        r.err = program.readAllStandardError().toStdString();
        return r;
    }
    r.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    r.out = program.readAllStandardOutput().toStdString();
    r.err = program.readAllStandardError().toStdString();
    return r;
}

} // namespace store_test
