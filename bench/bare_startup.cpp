// The floor for any Qt Widgets program that draws text: one window with a label and a button.
#include "bench/startup_probe.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StartupProbe probe;
    app.installEventFilter(&probe);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Thank you for your interest.")));
    layout->addWidget(new QPushButton(QStringLiteral("Exit")));
    window.show();
    return app.exec();
}
