#include "ui/look.h"

#include "platform/fonts.h"

namespace ui::look {

using platform::Face;

QString windowCaption()
{
    return QStringLiteral("Korvex - Veltrix");
}

QFont sans(int points, Weight weight)
{
    return platform::fontPt(Face::MsSansSerif, points, weight == Weight::Bold);
}

QFont readingFont()
{
    QFont font = sans(10);
    font.setFamily(QStringLiteral("Liberation Sans Narrow"));
    return font;
}

platform::Style button(Weight weight)
{
    return {.font = sans(10, weight), .text = blue};
}

platform::Style text(const QFont& font, const QColor& colour)
{
    return {.font = font, .text = colour};
}

namespace {

QFont figureFont()
{
    return platform::fontPx(Face::MsSansSerif, 13, true);
}

} // namespace

platform::Style inputField()
{
    return {.font = figureFont(), .text = black, .background = white};
}

platform::Style resultField()
{
    return {.font = figureFont(), .text = navy, .background = silver};
}

platform::Style resultLabel()
{
    return {.font = figureFont(), .text = navy};
}

platform::Style figureCaption()
{
    return text(platform::fontPx(Face::MsSansSerif, 11));
}

} // namespace ui::look
