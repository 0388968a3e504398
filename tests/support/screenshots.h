#pragma once

// What the screenshot programs of the tests (scripts/screenshots.sh runs them) share: a window's
// picture once it has painted, and a dark desktop palette as dark themes set it.

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QString>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace testing_support {

inline bool saveScreenshot(QWidget* window, const QString& path)
{
    QApplication::processEvents();
    QTest::qWait(300);
    const bool saved = window && window->grab().save(path);
    if (!saved)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return saved;
}

// The Fusion style with a dark palette, for the whole application.
inline void useDarkDesktopTheme()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    const QColor window(53, 53, 53);
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::ToolTipBase})
        dark.setColor(role, window);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        dark.setColor(role, Qt::white);
    QApplication::setPalette(dark);
}

} // namespace testing_support
