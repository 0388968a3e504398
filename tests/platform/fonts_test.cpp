// The faces the windows were designed with, mapped to installed faces of the same metrics.
#include "platform/fonts.h"
#include "tests/support/platform_test_support.h"
#include "tests/support/ui_fixture.h"

#include <QFontInfo>

using namespace platform;

TEST(Fonts, point_sizes_become_pixel_heights_at_96_dots_per_inch)
{
    // A point is 1/72 inch, so the height is points * 96 / 72 rounded to the nearest pixel: 7 pt
    // gives 9.33 and becomes 9, 8 pt gives 10.67 and becomes 11. Truncating would fail the rows
    // for 8 and 11.
    const struct {
        int points;
        int pixels;
    } sizes[] = {{7, 9}, {8, 11}, {10, 13}, {11, 15}, {12, 16}};
    for (const auto& size : sizes) {
        EXPECT_EQ(pixelsForPoints(size.points), size.pixels) << size.points << " pt";
        EXPECT_EQ(fontPt(Face::MsSansSerif, size.points).pixelSize(), size.pixels) << size.points << " pt";
    }
}

TEST(Fonts, every_face_resolves_to_an_installed_face_with_arial_metrics)
{
    for (const Face face : {Face::MsSansSerif, Face::System, Face::Arial, Face::ArialBlack}) {
        const QFont font = fontPt(face, 10);
        // QFont keeps the family that was asked for; QFontInfo reports the one the system matched,
        // which shows a missing font.
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"))
            << "face " << static_cast<int>(face) << ": is fonts-liberation installed?";
    }
    EXPECT_TRUE(fontPt(Face::System, 10).bold());
    EXPECT_GT(fontPt(Face::ArialBlack, 12).weight(), fontPt(Face::Arial, 12, true).weight());
    EXPECT_FALSE(fontPt(Face::Arial, 12).bold());
}
