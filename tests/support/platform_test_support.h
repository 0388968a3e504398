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

// The child process of the printing tests, which needs a process of its own (an environment of
// its own, a limit on its memory, a crash that must not end the tests); its argument on the
// command line, and its main().
inline constexpr const char* kPrintChild = "--print-child";
int printChild(int argc, char** argv);

} // namespace platform_tests
