#pragma once

#include "platform/rows.h"

#include <QColor>
#include <QFont>
#include <QString>

// How the windows look: their colours, their caption, their fonts, and the styles their rows share.
// The colours are fixed, not taken from the desktop's theme: the windows were designed with them.
namespace ui::look {

inline const QColor navy{0x00, 0x00, 0x80};
inline const QColor blue{0x00, 0x00, 0xFF};
inline const QColor maroon{0x80, 0x00, 0x00};
inline const QColor teal{0x00, 0x80, 0x80};
inline const QColor silver{0xC0, 0xC0, 0xC0};
inline const QColor white{0xFF, 0xFF, 0xFF};
inline const QColor black{0x00, 0x00, 0x00};
inline const QColor red{0xFF, 0x00, 0x00};
inline const QColor yellow{0xFF, 0xFF, 0x00};

// The caption of the program's windows; a specification window adds its analyzer's name.
QString windowCaption();

enum class Weight { Regular, Bold };

// The windows' sans serif face, in points as the shell's windows give their sizes.
QFont sans(int points, Weight weight = Weight::Regular);
// The font of the specification sheets and of the essay: 10 point in the narrow cut of the windows'
// sans serif face. In it every line of a sheet (up to 48 characters) and of the essay (up to 80)
// stands whole in its memo, which scrolls up and down only; the printed sheet copies it.
QFont readingFont();

// A button that leads somewhere or does something: its caption in blue, 10 point.
platform::Style button(Weight weight = Weight::Regular);
// Text in a font and colour, on the background of its parent.
platform::Style text(const QFont& font, const QColor& colour = black);
// A field the user types into: black on white, in the calculator's bold input font.
platform::Style inputField();
// A figure the program writes: navy, in the calculator's bold input font; on silver in a result field.
platform::Style resultField();
platform::Style resultLabel();
// The small caption of an analyzer's figure (excess air, CO2, air-free combustibles).
platform::Style figureCaption();
// A result field's figure stands on the line of the captions beside it, at the top of the field.
inline constexpr Qt::Alignment resultFieldAlignment = Qt::AlignLeft | Qt::AlignTop;

} // namespace ui::look
