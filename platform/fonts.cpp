#include "platform/fonts.h"

#include <cmath>

namespace platform {

int pixelsForPoints(int points)
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont fontPx(Face face, int pixels, bool bold, bool italic)
{
    // Liberation Sans has the metrics of Arial; the old sans serif faces are close enough to it that
    // the designed texts fit their controls.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    switch (face) {
    case Face::MsSansSerif:
    case Face::Arial:
        break;
    case Face::System:
        font.setBold(true);
        break;
    case Face::ArialBlack:
        font.setWeight(QFont::Black);
        break;
    }
    return font;
}

QFont fontPt(Face face, int points, bool bold, bool italic)
{
    return fontPx(face, pixelsForPoints(points), bold, italic);
}

} // namespace platform
