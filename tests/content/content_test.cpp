// The texts and pictures shipped with the program, as the program reads them: line counts, widths
// and characters of the texts, sizes and formats of the pictures.
#include "tests/support/ui_fixture.h"

#include "content/content.h"

#include <QFile>
#include <QImage>

#include <algorithm>

namespace {

TEST(Content, texts_have_their_line_counts_widths_and_characters)
{
    const QString degree = QStringLiteral("\u00B0"), ordinal = QStringLiteral("\u00BA"),
                  plusMinus = QStringLiteral("\u00B1");
    const struct {
        const char* file;
        int lines;
        int width;
        bool tabs;
        QStringList signs;
    } cases[] = {
        {"sheets/stavo.txt", 157, 48, false, {degree, ordinal, plusMinus}},
        {"sheets/ruma.txt", 193, 48, true, {degree, ordinal, plusMinus}},
        {"sheets/talno.txt", 191, 48, false, {degree, ordinal, plusMinus}},
        {"sheets/mirel.txt", 122, 48, false, {degree, ordinal, plusMinus}},
        {"theory.txt", 37, 80, false, {ordinal}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QStringList lines = content::lines(QString::fromLatin1(c.file));
        EXPECT_EQ(lines.size(), c.lines);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_FALSE(lines.last().isEmpty());
        int widest = 0;
        bool tabs = false;
        for (const QString& line : lines) {
            widest = std::max(widest, static_cast<int>(line.size()));
            tabs = tabs || line.contains(QLatin1Char('\t'));
        }
        EXPECT_LE(widest, c.width);
        EXPECT_EQ(tabs, c.tabs);
        const QString all = lines.join(QLatin1Char('\n'));
        for (const QString& sign : c.signs)
            EXPECT_TRUE(all.contains(sign)) << "U+" << QString::number(sign[0].unicode(), 16).toStdString();
    }
}

TEST(Content, essay_has_seven_blocks_between_six_empty_lines)
{
    const QStringList lines = content::lines(QStringLiteral("theory.txt"));
    QList<int> blocks{0};
    for (const QString& line : lines) {
        if (line.isEmpty())
            blocks << 0;
        else
            ++blocks.last();
    }
    EXPECT_EQ(blocks, (QList<int>{6, 4, 6, 1, 6, 4, 4}));
    EXPECT_EQ(lines.value(19), QStringLiteral("Veltrix Flue Gas Analyzers"));
}

quint32 littleEndian(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(Content, pictures_have_their_sizes_colour_depths_and_compression)
{
    const struct {
        const char* file;
        int width;
        int height;
        int bitsPerPixel;
        int compression; // 1: run-length encoded, 8 bits a pixel
    } cases[] = {
        {"stavo_sensor.bmp", 212, 343, 8, 0}, {"ruma_sensor.bmp", 210, 343, 8, 0},
        {"controller.bmp", 235, 343, 8, 0},   {"talno_sensor.bmp", 204, 337, 8, 1},
        {"mirel_sensor.bmp", 232, 295, 8, 1}, {"mirel_controller.bmp", 216, 278, 8, 1},
        {"logo.bmp", 644, 101, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = content::picture(QString::fromLatin1(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        EXPECT_EQ(littleEndian(bytes, 28, 2), quint32(c.bitsPerPixel));
        EXPECT_EQ(littleEndian(bytes, 30, 4), quint32(c.compression));
        EXPECT_EQ(QImage(path).size(), QSize(c.width, c.height)) << "the picture reads as a whole";
    }
}

TEST(Content, program_icon_is_32_by_32_in_16_colours)
{
    const QString path = content::picture(QStringLiteral("icon.ico"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 22);
    EXPECT_EQ(littleEndian(bytes, 2, 2), 1u) << "an icon";
    EXPECT_EQ(static_cast<unsigned char>(bytes[6]), 32);
    EXPECT_EQ(static_cast<unsigned char>(bytes[7]), 32);
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 16) << "colours";
    EXPECT_EQ(QImage(path).size(), QSize(32, 32));
}

} // namespace

int main(int argc, char** argv)
{
    return testing_support::runWindowTests(argc, argv);
}
