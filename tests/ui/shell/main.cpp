// main() of the shell's tests, which run on screens of their own.
#include "tests/support/ui_fixture.h"

#include <QByteArray>

#include <vector>

int main(int argc, char** argv)
{
    // A screen of 800 x 600 pixels, on which the request form is taller than the screen, or with
    // --full-hd one of 1920 x 1080, or with --hd-720 one of 1280 x 720 (a small laptop's, which at
    // scale 2 leaves 640 x 360 pixels for the windows); --scale=F runs the windows at the scale factor F. The plain
    // offscreen platform, as the test scripts ask for, gets the screen; a real display keeps its own.
    QByteArray screen = SHELL_TEST_SCREEN;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--full-hd")
            screen = SHELL_TEST_SCREEN_FULL_HD;
        else if (arg == "--hd-720")
            screen = SHELL_TEST_SCREEN_720P;
        else if (arg.startsWith("--scale="))
            qputenv("QT_SCALE_FACTOR", arg.mid(8));
        else
            args.push_back(argv[i]);
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    return testing_support::runWindowTests(count, args.data());
}
