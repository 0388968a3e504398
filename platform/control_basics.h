#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;

namespace platform {

// Places a control in its parent at a designed position and size (pixels at 96 dpi).
void place(QWidget* control, int x, int y, int width, int height);
// Sets the text colour of a control.
void setTextColor(QWidget* control, const QColor& color);

// Draws the box's scroll bars in fixed colours, a dark handle in a light groove with a grey frame,
// at the width the desktop's style gives them: the styles' own bars draw the handle and groove in
// shades of one colour, which leaves the handle hard to find on a light window or a dark theme.
void drawScrollBarsInFixedColours(QAbstractScrollArea* box);

// A handler bound to a control event: errors it throws are shown in the error box.
using Handler = std::function<void()>;

} // namespace platform
