#include "ui/reports/efficiency_charts.h"

#include <QPainter>

#include <cmath>

namespace ui {

namespace {

std::function<QString(double, double)> tickTexts(const model::NumberFormat& format)
{
    return [format](double value, double step) {
        return QString::fromStdString(format.fixed(value, 15, platform::decimalsOfStep(step)));
    };
}

std::vector<QPointF> pointsOf(const std::vector<model::CurvePoint>& curve)
{
    std::vector<QPointF> points;
    points.reserve(curve.size());
    for (const model::CurvePoint& p : curve)
        points.emplace_back(static_cast<double>(p.x), static_cast<double>(p.efficiency));
    return points;
}

// A curve's point as a hover names it: "3.50 %: 77.9 %".
std::function<QString(int)> pointTexts(const std::vector<model::CurvePoint>& curve, const model::NumberFormat& format,
                                       int xDecimals, const QString& xUnit)
{
    return [curve, format, xDecimals, xUnit](int index) {
        if (index < 0 || index >= static_cast<int>(curve.size()))
            return QString();
        const model::CurvePoint& p = curve[static_cast<size_t>(index)];
        return QStringLiteral("%1 %2: %3 %")
            .arg(QString::fromStdString(format.fixed(p.x, 15, xDecimals)), xUnit,
                 QString::fromStdString(format.fixed(p.efficiency, 5, 1)));
    };
}

platform::ChartMark mark(const model::MarkedPoint& point, const QString& name, platform::MarkerShape shape, int colour)
{
    return {QPointF(static_cast<double>(point.at.x), static_cast<double>(point.at.efficiency)),
            QStringLiteral("%1 %2 %").arg(name, QString::fromStdString(point.shown)), shape, colour};
}

const QString kEfficiencyAxis = QStringLiteral("Efficiency (%)");

// A chart of efficiency against x, as yet without curves.
platform::ChartData efficiencyAgainst(const QString& title, const QString& xCaption, const model::NumberFormat& format)
{
    platform::ChartData data;
    data.title = title;
    data.x.caption = xCaption;
    data.y.caption = kEfficiencyAxis;
    data.y.tickText = tickTexts(format);
    data.x.tickText = tickTexts(format);
    data.description = QStringLiteral("No efficiency has been calculated yet: Calculate Efficiency draws the curve.");
    return data;
}

} // namespace

platform::ChartData oxygenChart(const std::optional<model::EfficiencyCurves>& curves, const model::NumberFormat& format)
{
    platform::ChartData data = efficiencyAgainst(QStringLiteral("Efficiency against Flue Gas Oxygen"),
                                                 QStringLiteral("Flue gas oxygen (%)"), format);
    if (!curves)
        return data;
    const QString basis = curves->oxygenBasis == calc::OxygenBasis::Dry ? QStringLiteral("dry") : QStringLiteral("wet");
    data.x.caption = QStringLiteral("Flue gas oxygen (% %1)").arg(basis);
    data.x.low = static_cast<double>(curves->lowestOxygen);
    data.x.high = static_cast<double>(curves->highestOxygen);
    const QString xUnit = QStringLiteral("% ") + basis;
    platform::ChartSeries measured;
    measured.name = QStringLiteral("At %1").arg(QString::fromStdString(curves->combustibles));
    measured.points = pointsOf(curves->byOxygen);
    measured.pointText = pointTexts(curves->byOxygen, format, 2, xUnit);
    data.series.push_back(std::move(measured));
    if (!curves->byOxygenAtDesiredCombustibles.empty()) {
        platform::ChartSeries desired;
        desired.name = QStringLiteral("At %1 (desired)").arg(QString::fromStdString(curves->desiredCombustibles));
        desired.points = pointsOf(curves->byOxygenAtDesiredCombustibles);
        desired.line = platform::LineStyle::Dashed;
        desired.marker = platform::MarkerShape::Square;
        desired.colourIndex = 1;
        desired.pointText = pointTexts(curves->byOxygenAtDesiredCombustibles, format, 2, xUnit);
        data.series.push_back(std::move(desired));
    }
    QString said = QStringLiteral("Efficiency from %1 to 14 % oxygen at the measured temperature.")
                       .arg(QString::fromStdString(format.fixed(curves->lowestOxygen, 15, 1)));
    if (curves->current) {
        data.marks.push_back(mark(*curves->current, QStringLiteral("Current"), platform::MarkerShape::Circle, 0));
        said += QStringLiteral(" Current: %1 % at %2 % oxygen.")
                    .arg(QString::fromStdString(curves->current->shown),
                         QString::fromStdString(format.fixed(curves->current->at.x, 15, 2)));
    }
    if (curves->desired) {
        data.marks.push_back(mark(*curves->desired, QStringLiteral("Desired"), platform::MarkerShape::Diamond, 1));
        said += QStringLiteral(" Desired: %1 % at %2 % oxygen.")
                    .arg(QString::fromStdString(curves->desired->shown),
                         QString::fromStdString(format.fixed(curves->desired->at.x, 15, 2)));
    }
    data.description = said;
    return data;
}

platform::ChartData temperatureChart(const std::optional<model::EfficiencyCurves>& curves,
                                     const model::NumberFormat& format)
{
    platform::ChartData data = efficiencyAgainst(QStringLiteral("Efficiency against Flue Gas Temperature"),
                                                 QStringLiteral("Flue gas temperature"), format);
    if (!curves)
        return data;
    const bool celsius = curves->temperatureUnit == calc::TemperatureUnit::DegreesC;
    const QString unit = celsius ? QStringLiteral("°C") : QStringLiteral("°F");
    data.x.caption = QStringLiteral("Flue gas temperature (%1)").arg(unit);
    data.x.low = static_cast<double>(curves->lowestTemperature);
    data.x.high = static_cast<double>(curves->highestTemperature);
    platform::ChartSeries series;
    series.name = QStringLiteral("At the measured oxygen and %1").arg(QString::fromStdString(curves->combustibles));
    series.points = pointsOf(curves->byTemperature);
    series.marker = platform::MarkerShape::Triangle;
    series.colourIndex = 2;
    series.pointText = pointTexts(curves->byTemperature, format, 0, unit);
    data.series.push_back(std::move(series));
    QString said = QStringLiteral("Efficiency from %1 to %2 %3 at the measured oxygen and combustibles.")
                       .arg(QString::fromStdString(format.fixed(curves->lowestTemperature, 15, 0)),
                            QString::fromStdString(format.fixed(curves->highestTemperature, 15, 0)), unit);
    if (curves->currentByTemperature) {
        data.marks.push_back(
            mark(*curves->currentByTemperature, QStringLiteral("Current"), platform::MarkerShape::Circle, 0));
        said += QStringLiteral(" Current: %1 % at %2 %3.")
                    .arg(QString::fromStdString(curves->currentByTemperature->shown),
                         QString::fromStdString(format.fixed(curves->currentByTemperature->at.x, 15, 1)), unit);
    }
    data.description = said;
    return data;
}

void drawEfficiencyCharts(QPainter& painter, const QRectF& area, const model::EfficiencyCurves& curves,
                          const model::NumberFormat& format)
{
    const platform::ChartPalette palette = platform::chartPaletteFor(Qt::white);
    const qreal gap = area.height() * 0.04;
    const qreal height = (area.height() - gap) / 2;
    platform::drawChart(painter, QRectF(area.left(), area.top(), area.width(), height), oxygenChart(curves, format),
                        palette);
    platform::drawChart(painter, QRectF(area.left(), area.top() + height + gap, area.width(), height),
                        temperatureChart(curves, format), palette);
}

} // namespace ui
