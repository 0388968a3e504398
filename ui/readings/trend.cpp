#include "ui/readings/trend.h"

#include "ui/kept_readings.h"

#include "platform/edit_controls.h"
#include "platform/errorbox.h"
#include "platform/numbertext.h"

#include "model/reading_values.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Up to this many readings in the range, each is marked as a point of its own; beyond it the line
// alone, its points still there for hover and click.
constexpr std::int64_t kMarkedReadings = 120;

const store::TrendFigure& figureOf(const store::TrendColumn& c, TrendFigure figure)
{
    switch (figure) {
    case TrendFigure::Oxygen:
        return c.oxygen;
    case TrendFigure::FlueGasTemperature:
        return c.flueTemperatureF;
    case TrendFigure::Efficiency:
    default:
        return c.efficiency;
    }
}

std::optional<double> markedValue(const store::TrendLabelled& l, TrendFigure figure)
{
    switch (figure) {
    case TrendFigure::Oxygen:
        return l.oxygen;
    case TrendFigure::FlueGasTemperature:
        return l.flueTemperatureF;
    case TrendFigure::Efficiency:
    default:
        return l.efficiency;
    }
}

QString figureName(TrendFigure figure)
{
    switch (figure) {
    case TrendFigure::Oxygen:
        return QStringLiteral("Flue Gas Oxygen");
    case TrendFigure::FlueGasTemperature:
        return QStringLiteral("Flue Gas Temperature");
    case TrendFigure::Efficiency:
    default:
        return QStringLiteral("Efficiency");
    }
}

QString unitOf(TrendFigure figure)
{
    return figure == TrendFigure::FlueGasTemperature ? QStringLiteral("\u00B0F") : QStringLiteral("%");
}

QString dateOf(std::int64_t unix)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(unix).toLocalTime().date(), QLocale::ShortFormat);
}

QString timeOf(std::int64_t unix)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(unix).toLocalTime(), QLocale::ShortFormat);
}

QString numberText(double value, int decimals)
{
    return QString::fromStdString(platform::numberFormat().fixed(value, 15, decimals));
}

} // namespace

platform::ChartData trendChart(const std::vector<store::TrendColumn>& columns, TrendFigure figure, std::int64_t from,
                               std::int64_t to, const QString& boilerName, std::vector<store::TrendPoint>* points)
{
    platform::ChartData data;
    const QString name = figureName(figure);
    data.title = boilerName.isEmpty() ? name : QStringLiteral("%1 of %2").arg(name, boilerName);
    data.x.caption = QStringLiteral("Date");
    data.x.low = static_cast<double>(from);
    data.x.high = static_cast<double>(to);
    data.x.tickText = [](double value, double step) {
        const auto unix = static_cast<std::int64_t>(std::llround(value));
        // Ticks less than a day apart need the time of day to tell them apart.
        return step < 86400 ? timeOf(unix) : dateOf(unix);
    };
    data.y.tickText = [](double value, double step) { return numberText(value, platform::decimalsOfStep(step)); };

    std::int64_t readings = 0;
    std::int64_t withFigure = 0;
    std::int64_t dry = 0;
    std::optional<double> lowest;
    std::optional<double> highest;
    platform::ChartSeries line;
    line.name = name;
    std::vector<store::TrendPoint> behind;
    for (const store::TrendColumn& c : columns) {
        readings += c.count;
        dry += c.oxygenDryCount;
        const store::TrendFigure& f = figureOf(c, figure);
        withFigure += f.count;
        if (!f.low || !f.high)
            continue;
        lowest = std::min(lowest.value_or(f.low->value), f.low->value);
        highest = std::max(highest.value_or(f.high->value), f.high->value);
        // The column's two readings in the order they were taken, so that the line runs through
        // time as the readings did.
        const store::TrendPoint& low = *f.low;
        const store::TrendPoint& high = *f.high;
        const bool lowFirst = std::pair(low.takenUnix, low.id) <= std::pair(high.takenUnix, high.id);
        behind.push_back(lowFirst ? low : high);
        if (low.id != high.id)
            behind.push_back(lowFirst ? high : low);
    }
    for (const store::TrendPoint& p : behind)
        line.points.emplace_back(static_cast<double>(p.takenUnix), p.value);
    line.markEveryPoint = withFigure <= kMarkedReadings;
    if (figure == TrendFigure::Oxygen) {
        // Oxygen as each reading gave it: the caption says on which basis.
        const QString basis = dry == 0            ? QStringLiteral("% wet")
                              : dry == withFigure ? QStringLiteral("% dry")
                                                  : QStringLiteral("% as measured, wet or dry");
        data.y.caption = QStringLiteral("Flue gas oxygen (%1)").arg(basis);
    } else if (figure == TrendFigure::FlueGasTemperature) {
        data.y.caption = QStringLiteral("Flue gas temperature (\u00B0F)");
    } else {
        data.y.caption = QStringLiteral("Efficiency (%)");
    }
    int before = 0;
    int after = 0;
    for (const store::TrendColumn& c : columns) {
        for (auto [labelled, label, shape, colour, count] :
             {std::tuple{&c.before, "before", platform::MarkerShape::Triangle, 1, &before},
              std::tuple{&c.after, "after", platform::MarkerShape::Diamond, 2, &after}}) {
            if (!*labelled)
                continue;
            const std::optional<double> value = markedValue(**labelled, figure);
            if (!value)
                continue;
            data.marks.push_back({QPointF(static_cast<double>((*labelled)->takenUnix), *value),
                                  QString::fromLatin1(label), shape, colour});
            ++*count;
        }
    }
    if (readings == 0) {
        data.description = QStringLiteral("No readings of the boiler from %1 to %2.").arg(dateOf(from), dateOf(to));
    } else if (!lowest) {
        data.description = QStringLiteral("%1 readings from %2 to %3, none with a %4.")
                               .arg(readings)
                               .arg(dateOf(from), dateOf(to), name.toLower());
    } else {
        const int decimals = figure == TrendFigure::FlueGasTemperature ? 0 : 1;
        data.description = QStringLiteral("%1 of %2 readings from %3 to %4: lowest %5 %6, highest %7 %6; %8 "
                                          "before and %9 after marked.")
                               .arg(name)
                               .arg(withFigure)
                               .arg(dateOf(from), dateOf(to), numberText(*lowest, decimals), unitOf(figure),
                                    numberText(*highest, decimals))
                               .arg(before)
                               .arg(after);
    }
    data.series.push_back(std::move(line));
    if (points)
        *points = std::move(behind);
    return data;
}

TTrendPane::TTrendPane(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TrendPane"));
    setAccessibleName(QStringLiteral("Trend"));
    const auto label = [this](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        l->setTextFormat(Qt::PlainText);
        l->setBuddy(buddy);
        return l;
    };
    // The program's selector, so that a screen reader reads it as its caption and its value.
    m_figure = new platform::Selector(this, QStringLiteral("TrendFigure"),
                                      {figureName(TrendFigure::Efficiency), figureName(TrendFigure::Oxygen),
                                       figureName(TrendFigure::FlueGasTemperature)});
    m_figure->setAccessibleCaption(QStringLiteral("Show"));
    m_figure->setItemIndex(0);
    m_figure->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const QString dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    const auto dateEdit = [this, &dateFormat](const char* name, const QString& accessible) {
        auto* edit = new QDateEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(accessible);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(dateFormat);
        edit->setDate(QDate::currentDate());
        return edit;
    };
    m_fromDate = dateEdit("TrendFrom", QStringLiteral("Trend from"));
    m_toDate = dateEdit("TrendTo", QStringLiteral("Trend to"));
    m_wholeHistory = new QPushButton(QStringLiteral("&Whole History"), this);
    m_wholeHistory->setObjectName(QStringLiteral("TrendWholeHistory"));
    m_wholeHistory->setAccessibleName(QStringLiteral("Whole History"));
    m_chart = new platform::ChartView(this, QStringLiteral("TrendChart"));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("TrendSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);

    auto* controls = new QHBoxLayout;
    controls->addWidget(label(QStringLiteral("S&how:"), m_figure));
    controls->addWidget(m_figure);
    controls->addSpacing(12);
    controls->addWidget(label(QStringLiteral("&From:"), m_fromDate));
    controls->addWidget(m_fromDate);
    controls->addWidget(label(QStringLiteral("&To:"), m_toDate));
    controls->addWidget(m_toDate);
    controls->addWidget(m_wholeHistory);
    controls->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(controls);
    layout->addWidget(m_chart, 1);
    layout->addWidget(m_summary);

    // A plot of another width than the one asked for (the chart resized, or the axis texts of new
    // figures taking other room) asks again at its width, once the painting has settled; after a
    // paint, once only, so that texts whose width changes with the columns cannot ask forever.
    m_resized = new QTimer(this);
    m_resized->setSingleShot(true);
    m_resized->setInterval(0);
    connect(m_resized, &QTimer::timeout, this, [this] {
        if (!m_boiler || plotWidth() == m_askedColumns || (m_adjusted && !m_chartResized))
            return;
        m_chartResized = false;
        platform::guarded([this] {
            refreshTrend();
            m_adjusted = true;
        });
    });
    m_chart->installEventFilter(this);

    connect(m_figure, &QComboBox::currentIndexChanged, this, [this] { draw(); });
    for (QDateEdit* edit : {m_fromDate, m_toDate})
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (!m_setting)
                platform::guarded([this] { refreshTrend(); });
        });
    connect(m_wholeHistory, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { WholeHistoryClick(); }); });
    connect(m_chart, &platform::ChartView::pointChosen, this, [this](int series, int index) {
        if (series == 0 && index >= 0 && index < static_cast<int>(m_points.size()))
            Q_EMIT readingChosen(m_points[static_cast<std::size_t>(index)].id);
    });
    showBoiler(std::nullopt);
}

bool TTrendPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chart && (event->type() == QEvent::Resize || event->type() == QEvent::Paint)) {
        m_chartResized |= event->type() == QEvent::Resize;
        m_resized->start();
    }
    return QWidget::eventFilter(watched, event);
}

int TTrendPane::plotWidth() const
{
    // The plot's own width once drawn; before the first paint, the chart's less the room its
    // axis texts take, about a fifth.
    const QRectF plot = m_chart->layout().plot;
    const double width = plot.width() > 0 ? plot.width() : m_chart->width() * 0.8;
    return std::max(1, static_cast<int>(width));
}

void TTrendPane::showBoiler(const std::optional<store::Boiler>& boiler)
{
    m_boiler = boiler;
    m_span.reset();
    if (m_boiler)
        m_span = keptReadings().timeSpanOf(m_boiler->id);
    for (QWidget* w : std::initializer_list<QWidget*>{m_figure, m_fromDate, m_toDate, m_wholeHistory})
        w->setEnabled(m_boiler.has_value());
    WholeHistoryClick();
}

void TTrendPane::WholeHistoryClick()
{
    m_setting = true;
    const QDate today = QDate::currentDate();
    m_fromDate->setDate(m_span ? QDateTime::fromSecsSinceEpoch(m_span->first).toLocalTime().date() : today);
    m_toDate->setDate(m_span ? QDateTime::fromSecsSinceEpoch(m_span->last).toLocalTime().date() : today);
    m_setting = false;
    refreshTrend();
}

void TTrendPane::refreshTrend()
{
    // The days from the start of From to the end of To, on the user's clock.
    m_from = QDateTime(m_fromDate->date(), QTime(0, 0)).toSecsSinceEpoch();
    m_to = QDateTime(m_toDate->date().addDays(1), QTime(0, 0)).toSecsSinceEpoch() - 1;
    m_askedColumns = plotWidth();
    m_adjusted = false;
    m_trend.clear();
    if (m_boiler && m_from <= m_to)
        m_trend = keptReadings().trendOf(m_boiler->id, m_from, m_to, m_askedColumns);
    draw();
}

void TTrendPane::draw()
{
    const auto figure = static_cast<TrendFigure>(std::max(0, m_figure->currentIndex()));
    platform::ChartData data = trendChart(m_trend, figure, m_from, m_to,
                                          m_boiler ? QString::fromStdString(m_boiler->name) : QString(), &m_points);
    if (!data.series.empty())
        data.series.front().pointText = [this](int index) { return pointText(index); };
    std::int64_t readings = 0;
    for (const store::TrendColumn& c : m_trend)
        readings += c.count;
    if (!m_boiler) {
        data.description = QStringLiteral("Choose a boiler to see its trend.");
        m_summary->setText(data.description);
    } else if (m_from > m_to) {
        m_summary->setText(QStringLiteral("The From date is after the To date."));
    } else if (readings > static_cast<std::int64_t>(m_points.size())) {
        m_summary->setText(QStringLiteral("%1 readings, drawn as the lowest and highest of each of %2 columns of time. "
                                          "Point at a reading to see it; click it to choose it in the list.")
                               .arg(QLocale().toString(static_cast<qlonglong>(readings)))
                               .arg(m_askedColumns));
    } else {
        m_summary->setText(readings == 0 ? data.description
                                         : QStringLiteral("%1 readings. Point at a reading to see it; click it to "
                                                          "choose it in the list.")
                                               .arg(QLocale().toString(static_cast<qlonglong>(readings))));
    }
    m_chart->setData(std::move(data));
}

store::Id TTrendPane::readingOfPoint(int index) const
{
    return index >= 0 && index < static_cast<int>(m_points.size()) ? m_points[static_cast<std::size_t>(index)].id : 0;
}

QString TTrendPane::pointText(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return {};
    const store::TrendPoint& p = m_points[static_cast<std::size_t>(index)];
    const auto figure = static_cast<TrendFigure>(std::max(0, m_figure->currentIndex()));
    // The reading as it was kept: its figure in the text and unit it was given in.
    static const model::Value values[] = {model::Value::Efficiency, model::Value::PercentOxygen,
                                          model::Value::FlueGasTemperature};
    QString value = numberText(p.value, 1) + QLatin1Char(' ') + unitOf(figure);
    QString label;
    try {
        const store::Reading r = keptReadings().reading(p.id);
        if (const store::ReadingValue* v = r.find(model::keyOf(values[static_cast<int>(figure)]));
            v && !v->shown.empty()) {
            value = QString::fromStdString(v->shown + (v->unit.empty() ? "" : " " + v->unit));
            if (figure == TrendFigure::Oxygen)
                if (const store::ReadingValue* basis = r.find(model::keyOf(model::Value::OxygenBasis)))
                    value += QLatin1Char(' ') + QString::fromStdString(basis->shown).toLower();
        }
        label = QString::fromStdString(r.label);
    } catch (const store::StoreError&) {
        // A reading gone since the trend was asked for: what the trend knew of it.
    }
    QString text = QStringLiteral("%1: %2").arg(timeOf(p.takenUnix), value);
    if (!label.isEmpty())
        text += QStringLiteral(" (%1)").arg(label);
    return text;
}

} // namespace ui
