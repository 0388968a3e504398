#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace platform {

// Places a control in its parent at a designed position and size (pixels at 96 dpi).
void place(QWidget* control, int x, int y, int width, int height);
// Sets the text colour of a control.
void setTextColor(QWidget* control, const QColor& color);

// A handler bound to a control event: errors it throws are shown in the error box.
using Handler = std::function<void()>;

} // namespace platform
