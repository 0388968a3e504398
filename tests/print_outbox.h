#pragma once

// The PDFs that the system's default printer delivers: the local CUPS PDF queue that
// scripts/setup-pdf-printer.sh makes the default, writing into one folder.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QMap>
#include <QString>

#include <functional>

namespace testing_support {

class PrintOutbox {
public:
    static constexpr int kDeliverySeconds = 60;

    // Remembers what has been delivered so far; later deliveries count as new.
    PrintOutbox();

    // Fails at once, saying what is missing, when the default printer is not the PDF queue.
    static ::testing::AssertionResult isTheDefaultPrinter();
    // The state of the print queues, for failure messages.
    static QString queueState();

    // Waits, for a bounded time, for a new PDF for which `matches` holds: other tests may print
    // at the same time. Returns an empty path when none arrived.
    QString awaitDelivery(const std::function<bool(const QString&)>& matches) const;

private:
    QMap<QString, QDateTime> m_before;
};

} // namespace testing_support
