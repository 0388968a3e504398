#pragma once

// Reports how long after launch the first window was painted, and the resident memory then, and
// ends the program. The launching script passes the launch time in VELTRIX_BENCH_LAUNCH_NS
// (nanoseconds of the realtime clock).
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

class StartupProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            m_done = true;
            report();
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    static long residentKib()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        return -1;
    }

    static void report()
    {
        const long long launch = qEnvironmentVariable("VELTRIX_BENCH_LAUNCH_NS").toLongLong();
        const long long now =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        std::printf("shown_ms=%.2f rss_kib=%ld\n", launch > 0 ? (now - launch) / 1e6 : -1.0, residentKib());
        std::fflush(stdout);
    }

    bool m_done = false;
};
