#include "ui/shell/windowset.h"

#include "content/content.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

#ifndef VELTRIX_VERSION
#define VELTRIX_VERSION "unknown"
#endif

namespace {

bool asksForVersion(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0)
            return true;
    return false;
}

// The version and the licences of the libraries and fonts the program uses, with the Qt it runs on.
// Printed before any window system is reached, so that it works without a display.
void printVersion()
{
    const QString text = QStringLiteral("veltrix-efficiency %1\n%2\n")
                             .arg(QStringLiteral(VELTRIX_VERSION),
                                  content::text(QStringLiteral("licences.txt")).arg(QString::fromLatin1(qVersion())));
    std::fputs(text.toUtf8().constData(), stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    if (asksForVersion(argc, argv)) {
        printVersion();
        return 0;
    }
    QApplication app(argc, argv);
    return ui::runProgram(app);
}
