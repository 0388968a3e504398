// The chart's palette: text, grid and series keep their contrast on light and dark backgrounds.
#include "platform/chart.h"
#include "tests/platform/chart_test_support.h"

#include <QColor>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace platform;
using namespace chart_tests;

namespace {

// ---- Palette --------------------------------------------------------------------------------

double channel(double c)
{
    // Turns an sRGB channel from 0 to 1 into linear light, with a straight piece near black. 0x20
    // is 32 / 255 = 0.125, above the limit, and gives about 0.014.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const QColor& c)
{
    // The weights add up to 1, so white has luminance 1 and black 0.
    return 0.2126 * channel(c.red() / 255.0) + 0.7152 * channel(c.green() / 255.0) + 0.0722 * channel(c.blue() / 255.0);
}
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White with
    // black gives 1.05 / 0.05 = 21, the highest ratio.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ChartPalette, text_grid_and_series_keep_four_and_a_half_to_one_on_light_and_dark)
{
    for (const QColor& background : {QColor(Qt::white), QColor(0x20, 0x20, 0x20), QColor(0xf0, 0xf0, 0xf0),
                                     QColor(Qt::black), QColor(0x2b, 0x3a, 0x55)}) {
        SCOPED_TRACE(background.name().toStdString());
        const ChartPalette palette = chartPaletteFor(background);
        EXPECT_EQ(palette.background, background);
        EXPECT_GE(contrast(palette.text, background), 4.5) << palette.text.name().toStdString();
        EXPECT_GE(contrast(palette.grid, background), 4.5) << palette.grid.name().toStdString();
        // Fatal, so that a palette that is too short ends the test here.
        ASSERT_GE(palette.series.size(), 4u);
        for (std::size_t i = 0; i < palette.series.size(); ++i) {
            EXPECT_GE(contrast(palette.series[i], background), 4.5) << palette.series[i].name().toStdString();
            // Comparing only with earlier colours tests each pair once.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(palette.series[i], palette.series[j]);
        }
    }
}

} // namespace
