#pragma once

#include "platform/fonts.h"

namespace ui {

// The font of the specification sheets and of the essay: 10 point in the narrow cut of the windows'
// sans serif face. In it every line of a sheet (up to 48 characters) and of the essay (up to 80)
// stands whole in its memo, which scrolls up and down only; the printed sheet copies it.
inline QFont readingFont()
{
    QFont font = platform::fontPt(platform::Face::MsSansSerif, 10);
    font.setFamily(QStringLiteral("Liberation Sans Narrow"));
    return font;
}

} // namespace ui
