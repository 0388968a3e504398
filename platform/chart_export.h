#pragma once

// A chart beyond the screen: as a table, an SVG document, a picture, and the file names offered
// for saving them.

#include "platform/chart_data.h"
#include "platform/chart_drawing.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QDialog;
class QWidget;

namespace platform {

// The chart as a table: one row per point of each series and per mark, with the series' name, x and
// y in the axes' text forms. The "Show as Table" alternative and the tests read this.
struct ChartTable {
    QStringList header;
    QList<QStringList> rows;
};
ChartTable chartTable(const ChartData& data);
// The table as text for a spreadsheet: a line per row, its cells apart by tabs, the header first.
QString tableText(const ChartTable& table);

// The chart as an SVG document of the given size, and as a picture, each drawn by drawChart.
QByteArray chartSvg(const ChartData& data, const QSize& size, const QColor& background = Qt::white);
QImage chartImage(const ChartData& data, const QSize& size, qreal devicePixelRatio = 1,
                  const QColor& background = Qt::white);
// The same, telling where the parts went (in the picture's device-independent pixels).
QImage chartImage(const ChartData& data, const QSize& size, qreal devicePixelRatio, const QColor& background,
                  ChartLayout* layout);

// A file name from the chart's title and the suffix, without the characters file systems refuse.
QString suggestedName(const QString& title, const QString& suffix);

// The "Show as Table" dialog of a chart: a named table of chartTable's rows and a Close button.
std::unique_ptr<QDialog> chartTableDialog(QWidget* parent, const ChartData& data);

} // namespace platform
