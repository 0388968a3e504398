// Shows every window of the program at once, so that a screen reader's view of all their controls
// can be checked in one pass. The calculator shows the page given as the first argument (0 to 3),
// after one calculation so that every page can be opened.
#include "ui/calculator/main.h"
#include "ui/shell/windowset.h"

#include "platform/form.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int page = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    ui::WindowSetOwner owner;
    ui::WindowSet& set = owner.windows();
    set.Calculator->ensureControls();
    set.Calculator->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    set.Calculator->findChild<QTabBar*>(QStringLiteral("TabSet1"))->setCurrentIndex(page);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<platform::Form*>(window))
            form->Show();
    // The checking script ends the harness; this is only a safety net.
    QTimer::singleShot(120000, &app, &QApplication::quit);
    return app.exec();
}
