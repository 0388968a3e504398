#pragma once

#include <QColor>
#include <QPalette>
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

// Keeps the control in its palette's colours, text on background, under an application-wide style
// sheet (as a desktop theme may supply) that gives controls of its kind the theme's colours: such
// a sheet overrides the palette, and a theme's dark face under the control's designed dark text
// leaves the text unreadable. Without an application style sheet the control is left as it is.
void keepDesignedColours(QWidget* control, QPalette::ColorRole text, QPalette::ColorRole background);

// A handler bound to a control event: errors it throws are shown in the error box.
using Handler = std::function<void()>;

} // namespace platform
