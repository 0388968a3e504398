#pragma once

// One fixture for every window test: the offscreen platform, a US English locale unless a test
// sets another, the error box, the printer and the save dialog behind seams, and a failure instead
// of a hang when a test would open a modal box.
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace testing_support {

// main() for GoogleTest suites that need a QApplication.
int runWindowTests(int argc, char** argv);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Messages the error box would have shown, oldest first.
    QStringList errors;
    // The information boxes shown, in order (a change of units says what it converted).
    QStringList informations;
    QString lastError() const { return errors.isEmpty() ? QString() : errors.last(); }

    // Sends print jobs to a PDF in a temporary folder instead of the default printer.
    QString printToPdf(const QString& name = QStringLiteral("print.pdf"));
    QTemporaryDir tempDir;
};

// Finds a named child, failing the test when it does not exist.
template <typename T> T* child(QWidget* parent, const char* name);

} // namespace testing_support

#include <QWidget>

template <typename T> T* testing_support::child(QWidget* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << "no control named " << name;
    return widget;
}
