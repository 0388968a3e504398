#include "ui/reports/assumptions.h"

#include "content/content.h"

#include <QRegularExpression>

#include <algorithm>

namespace ui {

QString assumptionsText(const model::Units& units)
{
    QString text = content::text(QStringLiteral("assumptions.txt")) + QLatin1Char('\n') +
                   content::text(QStringLiteral("flue_gas_assumptions.txt"));
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text += content::text(QStringLiteral("emissions_assumptions.txt"));
    if (!units.metric())
        return text;
    // The item after the last numbered one.
    int last = 0;
    static const QRegularExpression item(QStringLiteral("^(\\d+)\\."), QRegularExpression::MultilineOption);
    for (auto match = item.globalMatch(text); match.hasNext();)
        last = std::max(last, match.next().captured(1).toInt());
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text += QStringLiteral("%1. Under metric units the boiler data are converted with these exact\n"
                           "   factors, the heat values and steam figures above staying as they are:\n")
                .arg(last + 1);
    for (const model::Factor& factor : model::metricFactors())
        text += QStringLiteral("   %1\n      from %2\n")
                    .arg(QString::fromStdString(factor.factor), QString::fromStdString(factor.source));
    return text;
}

} // namespace ui
