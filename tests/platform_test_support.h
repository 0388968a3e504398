#pragma once

// Helpers shared by the platform tests.
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace platform_tests {

// Shows a window and makes it the active one, as the user's window would be; the offscreen
// platform activates nothing by itself.
inline ::testing::AssertionResult showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return ::testing::AssertionFailure() << window->objectName().toStdString() << " did not become active";
    return ::testing::AssertionSuccess();
}

// The child process of the test of printing without a default printer; its argument on the
// command line, and its main().
inline constexpr const char* kPrintWithoutDefaultPrinter = "--print-without-default-printer";
int printWithoutDefaultPrinter(int argc, char** argv);

} // namespace platform_tests
