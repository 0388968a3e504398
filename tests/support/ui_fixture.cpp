#include "tests/support/ui_fixture.h"

#include "platform/dialogs.h"
#include "platform/errorbox.h"
#include "platform/form.h"
#include "platform/printing.h"
#include "platform/saving.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testing_support {

namespace {

// The configuration folder runWindowTests made for the test program, or empty.
QString& ownConfigHome()
{
    static QString path;
    return path;
}

} // namespace

int runWindowTests(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's data folder is a folder of the test program's own: a test that reaches the store of
    // kept readings without naming a file (a random walk choosing File > Readings) must not make or
    // change the user's.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    // So is the configuration folder: a test that chooses units or a currency writes the choice there.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    ownConfigHome() = configHome.path();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

void WindowTest::SetUp()
{
    // Each test starts as a user who has chosen nothing: no units or currency of an earlier test of
    // the same program run.
    // Only the test program's own folder is emptied, never a configuration folder it was given.
    if (!ownConfigHome().isEmpty()) {
        QDir(ownConfigHome()).removeRecursively();
        QDir().mkpath(ownConfigHome());
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    errors.clear();
    platform::setErrorSinkForTesting([this](const QString& message) { errors << message; });
    informations.clear();
    platform::setInformationSinkForTesting([this](const QString& message) { informations << message; });
    // A save dialog or a question would wait for a user: a test that wants one answers it itself.
    platform::setSaveDialogForTesting([](const QString&, const QStringList&) { return std::nullopt; });
    platform::setQuestionForTesting([](const QString&) { return false; });
    platform::setOpenDialogForTesting([](const QStringList&) { return std::nullopt; });
    platform::setDialogForTesting([](QDialog&) { return 0; });
    platform::application::resetForTesting();
}

void WindowTest::TearDown()
{
    platform::setErrorSinkForTesting({});
    platform::setInformationSinkForTesting({});
    platform::setPrintToFileForTesting(QString());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

QString WindowTest::printToPdf(const QString& name)
{
    const QString path = tempDir.filePath(name);
    platform::setPrintToFileForTesting(path);
    return path;
}

} // namespace testing_support
