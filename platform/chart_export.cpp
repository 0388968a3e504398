/*
 * Turns a chart's data into forms that leave the screen: a table, tab-separated text, SVG bytes, a
 * raster image, a file name and a dialog. chartTable formats the values, and both tableText and
 * chartTableDialog work from its result. chartSvg and chartImage each run drawChart over a
 * rectangle starting at the origin, with a palette derived from the background they are given. The
 * functions share no state and write no files: the caller decides where a result goes.
 */
#include "platform/chart_export.h"

#include "platform/chart_axes.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPainter>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

ChartTable chartTable(const ChartData& data)
{
    ChartTable table;
    table.header << QStringLiteral("Series") << (data.x.caption.isEmpty() ? QStringLiteral("X") : data.x.caption)
                 << (data.y.caption.isEmpty() ? QStringLiteral("Y") : data.y.caption);
    // axisText needs an axis's ticks besides the value, so they are worked out from the data here
    // and no drawing has to come first.
    const auto [xLow, xHigh] = axisRange(data, true, data.x);
    const auto [yLow, yHigh] = axisRange(data, false, data.y);
    const Ticks xTicks = roundTicks(xLow, xHigh);
    const Ticks yTicks = roundTicks(yLow, yHigh);
    // Values that are not finite are not drawn, and are not listed either.
    for (const ChartSeries& s : data.series)
        for (const QPointF& p : s.points)
            if (finitePoint(p))
                table.rows << QStringList{s.name, axisText(data.x, xTicks, p.x()), axisText(data.y, yTicks, p.y())};
    // Marks follow all the series, with their label in the Series column, so their rows have three
    // cells like the header.
    for (const ChartMark& mark : data.marks)
        if (finitePoint(mark.at))
            table.rows << QStringList{mark.label, axisText(data.x, xTicks, mark.at.x()),
                                      axisText(data.y, yTicks, mark.at.y())};
    return table;
}

QString tableText(const ChartTable& table)
{
    QString text = table.header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList& row : table.rows)
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

QByteArray chartSvg(const ChartData& data, const QSize& size, const QColor& background)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // The view box keeps drawChart's coordinates as they are: a size of 480 by 320 gives a box
    // from 0,0 to 480,320.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(96); // the font's points as on a screen, so the text keeps its room
    generator.setTitle(data.title);
    generator.setDescription(data.description);
    QPainter painter(&generator);
    painter.setFont(QApplication::font());
    drawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), data, chartPaletteFor(background));
    // The generator completes the document when painting ends. Left to the painter's destructor,
    // that would come only after the return statement.
    painter.end();
    return bytes;
}

QImage chartImage(const ChartData& data, const QSize& size, qreal devicePixelRatio, const QColor& background,
                  ChartLayout* layout)
{
    // The size is in device-independent pixels: 480 by 320 at a ratio of 1.5 makes an image of 720
    // by 480.
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that drawChart can work in `size` units. Without it, a
    // chart at ratio 2 would fill only the top left quarter.
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised pixels, so it is filled before anything is drawn.
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(QApplication::font());
    const ChartLayout drawn =
        drawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), data, chartPaletteFor(background));
    if (layout)
        *layout = drawn;
    return image;
}

QImage chartImage(const ChartData& data, const QSize& size, qreal devicePixelRatio, const QColor& background)
{
    return chartImage(data, size, devicePixelRatio, background, nullptr);
}

QString suggestedName(const QString& title, const QString& suffix)
{
    QString name = title.trimmed();
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (refused.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char(' ');
    name = name.simplified();
    if (name.isEmpty())
        name = QStringLiteral("Chart");
    return name + suffix;
}

std::unique_ptr<QDialog> chartTableDialog(QWidget* parent, const ChartData& data)
{
    const ChartTable table = chartTable(data);
    // The caller owns the dialog even though it has a parent; the layout, grid and buttons are the
    // dialog's children and go with it.
    auto owned = std::make_unique<QDialog>(parent);
    QDialog& dialog = *owned;
    dialog.setObjectName(QStringLiteral("ChartTableDialog"));
    const QString title = data.title.isEmpty() ? QStringLiteral("Chart") : data.title;
    dialog.setWindowTitle(title);
    dialog.setAccessibleName(QStringLiteral("%1 as a table").arg(title));
    auto* box = new QVBoxLayout(&dialog);
    auto* grid = new QTableWidget(static_cast<int>(table.rows.size()), static_cast<int>(table.header.size()), &dialog);
    grid->setObjectName(QStringLiteral("ChartTable"));
    grid->setAccessibleName(title);
    grid->setAccessibleDescription(data.description);
    grid->setHorizontalHeaderLabels(table.header);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    for (int r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < table.rows[r].size() && c < table.header.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(table.rows[r][c]));
    grid->resizeColumnsToContents();
    box->addWidget(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->setAccessibleName(QStringLiteral("Close the table"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    box->addWidget(buttons);
    // Read after the columns were fitted to their contents: columns 400 wide give a dialog of 440,
    // while 250 would give 290 and is raised to 320.
    dialog.resize(std::max(320, grid->horizontalHeader()->length() + 40), 360);
    return owned;
}

} // namespace platform
