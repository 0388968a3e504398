#pragma once

// A chart on the screen, with hover, a chosen point and a context menu.

#include "platform/chart_data.h"
#include "platform/chart_drawing.h"
#include "platform/chart_palette.h"

#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

namespace platform {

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
