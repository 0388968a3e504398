// The program's own start-up, as its entry point runs it, measured to the start window's first paint.
#include "bench/startup_probe.h"
#include "ui/shell/windowset.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StartupProbe probe;
    app.installEventFilter(&probe);
    return ui::runProgram(app);
}
