#pragma once

// A boiler's trend in the readings window: its efficiency, flue gas oxygen or flue gas temperature
// over time, one figure at a time (a chooser), over a range of days (From, To, Whole History), with
// its "before" and "after" readings marked. The store thins the readings of the range to the
// chart's pixel columns (store::Store::trendOf), so a boiler of a million readings draws as fast as
// one of ten; each point is a real reading, the lowest or highest of its column, and a hover names
// it, a click chooses it.

#include "platform/chart.h"
#include "store/store.h"

#include <QWidget>

#include <optional>
#include <vector>

class QDateEdit;
class QLabel;
class QPushButton;
class QTimer;

namespace platform {
class Selector;
}

namespace ui {

enum class TrendFigure { Efficiency, Oxygen, FlueGasTemperature };

// The chart of one figure of a boiler's thinned readings over [from, to] (seconds since 1970 UTC):
// a line through each column's lowest and highest reading in time order, the marks of the labelled
// readings, dates on the x axis in the locale's form. `points` gets the reading behind each point
// of the line, by index.
platform::ChartData trendChart(const std::vector<store::TrendColumn>& columns, TrendFigure figure, std::int64_t from,
                               std::int64_t to, const QString& boilerName, std::vector<store::TrendPoint>* points);

class TTrendPane : public QWidget {
    Q_OBJECT
public:
    explicit TTrendPane(QWidget* parent);

    // Shows the boiler's whole history (none: an empty chart). Throws store::StoreError.
    void showBoiler(const std::optional<store::Boiler>& boiler);
    // Asks the store again for the chosen range at the chart's width. Throws store::StoreError.
    void refreshTrend();
    // The From and To dates set to the boiler's first and last reading, and the trend asked for.
    void WholeHistoryClick();

    // What the chart was last drawn from: the store's columns, how many were asked for, the range.
    const std::vector<store::TrendColumn>& trend() const { return m_trend; }
    int askedColumns() const { return m_askedColumns; }
    std::int64_t from() const { return m_from; }
    std::int64_t to() const { return m_to; }
    // The reading behind a point of the chart's line.
    store::Id readingOfPoint(int index) const;
    platform::ChartView* chart() const { return m_chart; }

Q_SIGNALS:
    // A point of the chart clicked or chosen with the keyboard: the reading behind it.
    void readingChosen(store::Id reading);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draw();
    QString pointText(int index) const;
    int plotWidth() const;

    platform::Selector* m_figure = nullptr;
    QDateEdit* m_fromDate = nullptr;
    QDateEdit* m_toDate = nullptr;
    QPushButton* m_wholeHistory = nullptr;
    platform::ChartView* m_chart = nullptr;
    QLabel* m_summary = nullptr;
    QTimer* m_resized = nullptr;
    std::optional<store::Boiler> m_boiler;
    std::optional<store::TimeSpan> m_span;
    std::vector<store::TrendColumn> m_trend;
    std::vector<store::TrendPoint> m_points;
    int m_askedColumns = 0;
    std::int64_t m_from = 0;
    std::int64_t m_to = 0;
    bool m_setting = false;
    bool m_adjusted = false;     // the last query was the one after a paint
    bool m_chartResized = false; // since the last query
};

} // namespace ui
