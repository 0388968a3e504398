#include "platform/chart_palette.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The WCAG relative luminance and contrast ratio.
double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const QColor& c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour, darkened (on a light background) or lightened (on a dark one) in its lightness
// until it keeps 4.7:1 against the background: a margin above 4.5 for the rounding to 8 bits.
QColor withContrast(QColor colour, const QColor& background, bool darken)
{
    constexpr double wanted = 4.7;
    for (int i = 0; i < 100 && contrast(colour, background) < wanted; ++i) {
        const QColor hsl = colour.toHsl();
        const double lightness = std::clamp(hsl.lightnessF() + (darken ? -0.02 : 0.02), 0.0, 1.0);
        colour = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness).toRgb();
    }
    if (contrast(colour, background) < wanted)
        colour = darken ? QColor(Qt::black) : QColor(Qt::white);
    return colour;
}

} // namespace

ChartPalette chartPaletteFor(const QColor& background)
{
    const QColor bg = background.isValid() ? background.toRgb() : QColor(Qt::white);
    // Dark colours on a background that keeps more contrast with black than with white.
    const bool light = contrast(bg, Qt::black) >= contrast(bg, Qt::white);
    ChartPalette palette;
    palette.background = bg;
    palette.text = withContrast(light ? QColor(0x1a, 0x1a, 0x1a) : QColor(0xf2, 0xf2, 0xf2), bg, light);
    palette.grid = withContrast(light ? QColor(0x6b, 0x6b, 0x6b) : QColor(0x9e, 0x9e, 0x9e), bg, light);
    // Hues told apart by most colour-blind readers (blue, vermilion, bluish green, reddish purple,
    // and two more), each brought to the contrast the background needs.
    const std::vector<QColor> hues =
        light ? std::vector<QColor>{QColor(0x00, 0x5a, 0x9c), QColor(0xb3, 0x47, 0x00), QColor(0x00, 0x74, 0x55),
                                    QColor(0xa8, 0x3a, 0x7c), QColor(0x5c, 0x4a, 0x00), QColor(0x4b, 0x3b, 0xa8)}
              : std::vector<QColor>{QColor(0x56, 0xb4, 0xe9), QColor(0xe6, 0x9f, 0x00), QColor(0x2e, 0xd1, 0x9f),
                                    QColor(0xe8, 0x8f, 0xc4), QColor(0xf0, 0xe4, 0x42), QColor(0xb0, 0xa4, 0xff)};
    for (const QColor& hue : hues)
        palette.series.push_back(withContrast(hue, bg, light));
    return palette;
}

} // namespace platform
