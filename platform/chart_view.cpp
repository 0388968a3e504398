/*
 * Shows a chart in a widget and lets the user inspect, choose, save and copy it. Each paint stores
 * the layout drawChart returns, and hit testing and point texts read that layout, so they answer
 * for the last paint. A left click or an arrow key ends in choose, which records the point,
 * schedules a repaint that rings it, and emits the signal. Saving and copying do not grab the
 * widget's pixels: they draw the chart anew from the data, at the widget's size and on its
 * background colour.
 */
#include "platform/chart_view.h"

#include "platform/chart_export.h"
#include "platform/dialogs.h"
#include "platform/errorbox.h"
#include "platform/saving.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace platform {

ChartView::ChartView(QWidget* parent, const QString& objectName)
    : QWidget(parent)
{
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(false);
    // Each action is a child of the widget and is added to its action list, which is what
    // contextMenuEvent shows, in the order of the calls below.
    auto action = [this](const char* name, const QString& text, void (ChartView::*slot)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    action("SaveChartAsPng", QStringLiteral("Save as PNG\u2026"), &ChartView::saveAsPng);
    action("SaveChartAsSvg", QStringLiteral("Save as SVG\u2026"), &ChartView::saveAsSvg);
    action("CopyChart", QStringLiteral("Copy"), &ChartView::copy);
    action("ShowChartAsTable", QStringLiteral("Show as Table"), &ChartView::showAsTable);
}

void ChartView::setData(ChartData data)
{
    m_data = std::move(data);
    // The choice is a pair of indices into the old data; kept, it could make paintEvent read past
    // the end of the new vectors. Setting the description below also drops the "Chosen" sentence
    // that choose added.
    m_chosen.reset();
    setAccessibleName(m_data.title);
    setAccessibleDescription(m_data.description);
    update();
}

QSize ChartView::sizeHint() const
{
    return QSize(480, 320);
}

QSize ChartView::minimumSizeHint() const
{
    // The minimum grows with the font, so the chart's texts keep some room: a line height of 16
    // gives 256 by 160.
    const int line = fontMetrics().height();
    return QSize(16 * line, 10 * line);
}

ChartPalette ChartView::chartPalette() const
{
    // The chart is a view of data, like a list or a table: it stands on the Base colour.
    return chartPaletteFor(palette().color(QPalette::Base));
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const ChartPalette colours = chartPalette();
    // Stored before the ring is drawn, because the ring's place comes from this layout.
    m_layout = drawChart(painter, QRectF(rect()), m_data, colours);
    if (m_chosen) {
        const QPointF p =
            m_data.series[static_cast<std::size_t>(m_chosen->series)].points[static_cast<std::size_t>(m_chosen->index)];
        const QPointF at = m_layout.position(p);
        // stepPoint can choose a finite point that lies outside the plot; such a point stays
        // chosen but gets no ring.
        if (m_layout.plot.contains(at)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            // A ring around a point near the edge is cut off at the plot. The restore below lifts
            // this clip, which would otherwise hide the focus frame.
            painter.setClipRect(m_layout.plot);
            painter.setPen(QPen(colours.text, 1.5));
            painter.setBrush(Qt::NoBrush);
            const qreal r = fontMetrics().height() * 0.55;
            painter.drawEllipse(at, r, r);
            painter.restore();
        }
    }
    if (hasFocus()) {
        painter.setPen(QPen(colours.text, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the one-pixel lines inside the widget; on the bare rectangle,
        // the right and bottom ones would fall outside it.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

std::optional<ChartView::Hit> ChartView::pointAt(const QPointF& position) const
{
    // Distances are compared squared, which saves the square root. With a line height of 20 the
    // reach is 12, so the search starts at 144 and a point 3 across and 4 down, at 25, is a hit.
    const qreal reach = std::max<qreal>(8, fontMetrics().height() * 0.6);
    std::optional<Hit> best;
    qreal bestDistance = reach * reach;
    for (int s = 0; s < static_cast<int>(m_data.series.size()); ++s) {
        const std::vector<QPointF>& points = m_data.series[static_cast<std::size_t>(s)].points;
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            const QPointF& p = points[static_cast<std::size_t>(i)];
            if (!finitePoint(p))
                continue;
            const QPointF at = m_layout.position(p);
            // A point outside the plot is not visible, so the mouse cannot find it.
            if (!m_layout.plot.contains(at))
                continue;
            const QPointF d = at - position;
            const qreal distance = d.x() * d.x() + d.y() * d.y();
            // Equality counts, so a point exactly at the reach is found, and of two points at the
            // same distance the later one wins.
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = Hit{s, i};
            }
        }
    }
    return best;
}

QString ChartView::pointDescription(const Hit& hit) const
{
    const ChartSeries& s = m_data.series[static_cast<std::size_t>(hit.series)];
    // A series with its own text function gets just the index; the ticks of the last paint matter
    // only for the fallback below.
    if (s.pointText)
        return s.pointText(hit.index);
    const QPointF& p = s.points[static_cast<std::size_t>(hit.index)];
    // Both texts go in with one arg call, so a "%2" inside the first is not taken for a
    // placeholder.
    return QStringLiteral("%1, %2").arg(axisText(m_data.x, m_layout.xTicks, p.x()),
                                        axisText(m_data.y, m_layout.yTicks, p.y()));
}

void ChartView::choose(const Hit& hit)
{
    // The description is rebuilt from the data's own each time, so earlier choices do not pile up
    // in it.
    m_chosen = hit;
    update();
    // A screen reader hears the point chosen, as a sighted user sees it marked.
    setAccessibleDescription(QStringLiteral("%1 Chosen: %2.").arg(m_data.description, pointDescription(hit)));
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    // Emitted last, so that a receiver calling chosen() already gets the new point.
    Q_EMIT pointChosen(hit.series, hit.index);
}

void ChartView::stepPoint(int direction)
{
    if (m_data.series.empty())
        return;
    const std::vector<QPointF>& points = m_data.series.front().points;
    const int n = static_cast<int>(points.size());
    // Stepping covers the first series only. With no choice there, it starts just outside the
    // series: of 5 points, Right begins at -1 and reaches 0, Left begins at 5 and reaches 4.
    int index = m_chosen && m_chosen->series == 0 ? m_chosen->index : (direction > 0 ? -1 : n);
    // Points that are not finite are stepped over. Past either end the loop finishes without a
    // call to choose, so the choice stays and does not wrap round; an empty series ends at once.
    for (index += direction; index >= 0 && index < n; index += direction) {
        if (finitePoint(points[static_cast<std::size_t>(index)])) {
            choose(Hit{0, index});
            return;
        }
    }
}

bool ChartView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<Hit> hit = pointAt(help->pos())) {
            // A tooltip takes text that looks like markup as markup: the point's text is escaped
            // into a paragraph of its own, so that it shows as it is.
            QToolTip::showText(
                help->globalPos(),
                QStringLiteral("<p style='white-space:pre'>%1</p>").arg(pointDescription(*hit).toHtmlEscaped()), this);
        } else {
            // Away from any point, a tip still showing is taken down, and the ignored event can go
            // on to the parent widget.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // A click that hits no point leaves the earlier choice in place.
            if (const std::optional<Hit> hit = pointAt(mouse->position()))
                choose(*hit);
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            // The key counts as handled even when there is no further point, so it does not go on
            // to the base class.
            stepPoint(key->key() == Qt::Key_Right ? 1 : -1);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The dotted frame depends on hasFocus, so gaining or losing focus needs a repaint.
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ChartView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu::exec(actions(), event->globalPos(), nullptr, this);
}

void ChartView::saveAsPng()
{
    guarded([this] {
        const std::optional<SaveAsChoice> choice =
            askSaveAs(this, QStringLiteral("Save as PNG"), suggestedName(m_data.title, QStringLiteral(".png")),
                      {{QStringLiteral("PNG image (*.png)"), {QStringLiteral("png")}}}, NameSuffix::KeptIfAny);
        // Without a choice, nothing is drawn or written. The image is made only after the answer,
        // from the data and size of that moment.
        if (!choice)
            return;
        // What the screen shows, at its pixels.
        const QImage image = chartImage(m_data, size(), devicePixelRatioF(), chartPalette().background);
        // The PNG is encoded in memory first, so writeWhole receives the finished bytes.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        writeWhole({{choice->paths.front(), bytes}});
    });
}

void ChartView::saveAsSvg()
{
    guarded([this] {
        const std::optional<SaveAsChoice> choice =
            askSaveAs(this, QStringLiteral("Save as SVG"), suggestedName(m_data.title, QStringLiteral(".svg")),
                      {{QStringLiteral("SVG image (*.svg)"), {QStringLiteral("svg")}}}, NameSuffix::KeptIfAny);
        if (!choice)
            return;
        // No device pixel ratio is passed, since the SVG describes shapes and not pixels.
        writeWhole({{choice->paths.front(), chartSvg(m_data, size(), chartPalette().background)}});
    });
}

void ChartView::copy()
{
    // The picture for a document, the table for a spreadsheet or a text.
    auto* mime = new QMimeData;
    mime->setImageData(chartImage(m_data, size(), devicePixelRatioF(), chartPalette().background));
    mime->setText(tableText(chartTable(m_data)));
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

void ChartView::showAsTable()
{
    // The dialog holds its own copy of the rows, so a later setData does not change it, and it is
    // destroyed when this method returns.
    const std::unique_ptr<QDialog> dialog = chartTableDialog(this, m_data);
    runDialog(*dialog);
}

} // namespace platform
