#include "platform/control_basics.h"

#include <QPalette>

namespace platform {

void place(QWidget* control, int x, int y, int width, int height)
{
    control->setGeometry(x, y, width, height);
}

void setTextColor(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    control->setPalette(palette);
}

} // namespace platform
