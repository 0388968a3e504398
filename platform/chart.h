#pragma once

// One chart drawing for the screen, PDF and SVG: line and point series over two numeric axes, with
// round tick steps, marked points with labels, a legend and hover. The drawing is a function of a
// painter, a rectangle and the chart's data, so the same code draws the widget, a page of a report
// (QPdfWriter, vector) and an SVG file (QSvgGenerator).

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QPainter;

namespace platform {

// The ticks of an axis over [low, high]: a round step (1, 2 or 5 times a power of ten) giving at
// most `maxTicks` ticks, and the ticks themselves, multiples of the step covering the range (the
// first at or below low, the last at or above high). A range of one value is widened around it;
// the ticks are exact multiples (no 0.30000000000000004).
struct Ticks {
    double step = 1;
    std::vector<double> values;
};
Ticks roundTicks(double low, double high, int maxTicks = 8);

// How a series is drawn and told apart: every series has a shape of its own as well as a colour,
// so that it reads in grey and to the colour-blind.
enum class MarkerShape { Circle, Square, Triangle, Diamond };
enum class LineStyle { Solid, Dashed, Dotted, None };

struct ChartSeries {
    QString name; // in the legend
    std::vector<QPointF> points;
    LineStyle line = LineStyle::Solid;
    MarkerShape marker = MarkerShape::Circle;
    bool markEveryPoint = false; // markers on each point (a trend), or the line alone (a curve)
    int colourIndex = 0;         // into the chart palette
    // The text a hover or a selection shows for a point, by index; empty: "x, y" in the axes' forms.
    std::function<QString(int index)> pointText;
};

// A point marked and labelled on the plot: the current reading, the desired one.
struct ChartMark {
    QPointF at;
    QString label; // "69.8 %"
    MarkerShape marker = MarkerShape::Circle;
    int colourIndex = 0;
};

struct ChartAxis {
    QString caption; // "Flue gas oxygen (% wet)"
    // The range shown; empty: the data's range.
    std::optional<double> low;
    std::optional<double> high;
    // A tick value's text, in the locale's number form (and for time, a date).
    std::function<QString(double value, double step)> tickText;
};

struct ChartData {
    QString title;
    QString description; // for screen readers: what the chart shows, in a sentence or two
    ChartAxis x;
    ChartAxis y;
    std::vector<ChartSeries> series;
    std::vector<ChartMark> marks;
};

// The colours of a chart on a background: each keeps 4.5:1 against it, light or dark.
struct ChartPalette {
    QColor background;
    QColor text;
    QColor grid;
    std::vector<QColor> series;
};
ChartPalette chartPaletteFor(const QColor& background);

// Where the parts of a drawn chart lie, for hover, tests and the whole-text check.
struct ChartLayout {
    QRectF plot;             // the plot area: every line and marker lies inside it
    QList<QRectF> textRects; // the rectangle of each text drawn (title, ticks, captions, legend, labels)
    QStringList texts;       // the texts, in the order of textRects
    // The legend's samples of each series' line and marker, in the series' colours (the one place
    // outside the plot where they are drawn), in the order of the series named in the legend.
    QList<QRectF> legendRects;
    // The axes' ticks and the rectangle inside the plot that their ranges map onto (the plot less
    // room for a marker, so that a point at the end of a range is drawn whole).
    Ticks xTicks;
    Ticks yTicks;
    QRectF data;
    // Where a value of the axes lies in the painter's coordinates.
    QPointF position(const QPointF& value) const;
};

// Draws the chart into `area` with the painter's current font; returns where its parts went.
// Nothing is drawn outside `area`, and no line or marker outside the plot (a curve leaving the
// range is clipped; values that are not finite are left out).
ChartLayout drawChart(QPainter& painter, const QRectF& area, const ChartData& data, const ChartPalette& palette);

// The chart as a table: one row per point of each series and per mark, with the series' name, x and
// y in the axes' text forms. The "Show as Table" alternative and the tests read this.
struct ChartTable {
    QStringList header;
    QList<QStringList> rows;
};
ChartTable chartTable(const ChartData& data);

// The chart as an SVG document of the given size, and as a picture, each drawn by drawChart.
QByteArray chartSvg(const ChartData& data, const QSize& size, const QColor& background = Qt::white);
QImage chartImage(const ChartData& data, const QSize& size, qreal devicePixelRatio = 1,
                  const QColor& background = Qt::white);
// The same, telling where the parts went (in the picture's device-independent pixels).
QImage chartImage(const ChartData& data, const QSize& size, qreal devicePixelRatio, const QColor& background,
                  ChartLayout* layout);

// A value in the default text form of an axis whose ticks are `step` apart: a plain number in the
// locale's form, with as many decimals as the step needs.
QString defaultTickText(double value, double step);
// A value of an axis in its text form (its tickText, or the default), for a point rather than a
// tick: two decimals finer than the ticks.
QString axisText(const ChartAxis& axis, const Ticks& ticks, double value);

// The "Show as Table" dialog of a chart: a named table of chartTable's rows and a Close button.
std::unique_ptr<QDialog> chartTableDialog(QWidget* parent, const ChartData& data);

// A chart on the screen: drawn by drawChart in the window's palette, with the accessible name and
// description of its data, a tooltip naming the point under the mouse, and a context menu with
// Save as PNG, Save as SVG, Copy and Show as Table.
class ChartView : public QWidget {
    Q_OBJECT
public:
    ChartView(QWidget* parent, const QString& objectName);

    void setData(ChartData data);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    const ChartData& data() const { return m_data; }
    // Where the last paint put the parts, in widget coordinates.
    const ChartLayout& layout() const { return m_layout; }

    // The actions of the context menu, for a window's own File menu to offer as well.
    void saveAsPng();
    void saveAsSvg();
    void copy();
    void showAsTable();

    // The series and index of the point nearest to a widget position, within a few pixels.
    struct Hit {
        int series;
        int index;
    };
    std::optional<Hit> pointAt(const QPointF& position) const;
    // The text naming a point: the series' pointText, or "x, y" in the axes' text forms.
    QString pointDescription(const Hit& hit) const;
    // The point chosen last by a click or the keyboard.
    std::optional<Hit> chosen() const { return m_chosen; }
    // The colours the widget paints in: those of a chart on the palette's Base colour.
    ChartPalette chartPalette() const;

Q_SIGNALS:
    // A point clicked (or chosen with the keyboard: Left and Right step through the points).
    void pointChosen(int series, int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void choose(const Hit& hit);
    void stepPoint(int direction);

    ChartData m_data;
    ChartLayout m_layout;
    std::optional<Hit> m_chosen;
};

} // namespace platform
