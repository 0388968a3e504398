#include "ui/calculator/assumptions_page.h"
#include "ui/calculator/calculator.h"
#include "ui/calculator/report.h"

#include "platform/saving.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>

namespace ui {

namespace {

const QString kEfficiencyPage = QStringLiteral("Efficiency");
const QString kFuelCostPage = QStringLiteral("Fuel Cost");
const QString kWhatIfPage = QStringLiteral("What If");

// The report's file types, in the order of the dialog's list.
enum class ReportForm { Pdf = 0, PdfAndCsv = 1 };

void addFlueGas(QList<report::Row>& rows, const QString& page, const FlueGasReadout& readout)
{
    rows.append({page, QStringLiteral("Excess Air"), readout.ExcessAir->text(), {}});
    rows.append({page, QStringLiteral("CO2 (dry)"), readout.CarbonDioxide->text(), {}});
    if (!readout.AirFreeCombustibles->isHidden())
        rows.append({page, QStringLiteral("Air-free Combustibles"), readout.AirFreeCombustibles->text(), {}});
}

// The chosen name with the suffix of each file written: a name typed without ".pdf" gets it.
QString withSuffix(const QString& path, const QString& suffix)
{
    const QFileInfo file(path);
    const QString ownSuffix = file.suffix().toLower();
    if (ownSuffix == suffix)
        return path;
    if (ownSuffix == QLatin1String("pdf") || ownSuffix == QLatin1String("csv"))
        return path.left(path.size() - ownSuffix.size()) + suffix;
    return path + QLatin1Char('.') + suffix;
}

} // namespace

QList<report::Row> TCalculator::resultRows() const
{
    QList<report::Row> rows;
    const QString& e = kEfficiencyPage;
    rows.append({e, QStringLiteral("Fuel"), efficiency.FuelType->currentText(), {}});
    rows.append({e, QStringLiteral("Flue Gas Temperature"), efficiency.FlueGasTemperature->text(),
                 efficiency.TempUnits->currentText()});
    rows.append({e, QStringLiteral("Percent Oxygen"), efficiency.PercentOxygen->text(), QStringLiteral("%")});
    rows.append({e, QStringLiteral("Oxygen Basis"), efficiency.OxygenBasis->currentText(), {}});
    rows.append({e, QStringLiteral("Combustibles"), efficiency.PercentCombustibles->text(),
                 efficiency.CombustibleSelector->currentText()});
    rows.append({e, QStringLiteral("Efficiency"), efficiency.Efficiency->text(), QStringLiteral("%")});
    addFlueGas(rows, e, efficiency.flueGas);

    const QString& f = kFuelCostPage;
    rows.append(
        {f, QStringLiteral("Boiler Rating"), fuelCost.BoilerRating->text(), fuelCost.RatingUnits->currentText()});
    rows.append({f, QStringLiteral("Hours of Operation"), fuelCost.HoursOfOperation->text(),
                 fuelCost.OperationUnits->currentText()});
    rows.append({f, QStringLiteral("Firing Rate (%)"), fuelCost.FiringRate->text(), {}});
    rows.append({f, QStringLiteral("Fuel Cost ($)"), fuelCost.FuelCost->text(), fuelCost.FuelUnits->text()});
    rows.append({f, QStringLiteral("Efficiency"), fuelCost.EfficiencyLabel->text(), {}});
    rows.append({f, QStringLiteral("Annual Fuel Consumption"), fuelCost.FuelPerYear->text(),
                 fuelCost.FuelConsumptionLabel->text()});
    rows.append({f, QStringLiteral("Annual Fuel Cost"), fuelCost.AnnualFuelCost->text(), {}});

    const QString& w = kWhatIfPage;
    rows.append({w, QStringLiteral("Current Oxygen"), whatIf.CurrentOxygen->text(), {}});
    rows.append({w, QStringLiteral("Current Combustibles"), whatIf.CurrentCombustibles->text(), {}});
    rows.append({w, QStringLiteral("Current Efficiency"), whatIf.WhatIfEfficiency->text(), {}});
    rows.append({w, QStringLiteral("Current Annual Fuel Consumption"), whatIf.WhatIfConsumption->text(),
                 whatIf.WhatIfLabel->text()});
    rows.append({w, QStringLiteral("Current Annual Fuel Cost"), whatIf.WhatIfCost->text(), {}});
    rows.append({w, QStringLiteral("Desired Oxygen"), whatIf.DesiredOxygen->text(), QStringLiteral("%")});
    rows.append({w, QStringLiteral("Desired Oxygen Basis"), whatIf.DesiredOxygenBasis->currentText(), {}});
    rows.append({w, QStringLiteral("Desired Combustibles"), whatIf.DesiredCombustibles->text(),
                 whatIf.DesiredCombustibleSelector->currentText()});
    rows.append({w, QStringLiteral("New Efficiency"), whatIf.NewEfficiency->text(), QStringLiteral("%")});
    rows.append(
        {w, QStringLiteral("New Annual Fuel Consumption"), whatIf.NewFuel->text(), whatIf.WhatIfLabel2->text()});
    rows.append({w, QStringLiteral("New Annual Fuel Cost"), whatIf.NewCost->text(), {}});
    rows.append({w, QStringLiteral("Annual Fuel Savings"), whatIf.Savings->text(), {}});
    addFlueGas(rows, w, whatIf.flueGas);
    return rows;
}

void TCalculator::CopyResults1Click()
{
    QGuiApplication::clipboard()->setText(report::tabSeparated(resultRows()));
}

void TCalculator::SaveReport1Click()
{
    const QDate today = QDate::currentDate();
    const QStringList fileTypes{QStringLiteral("PDF report (*.pdf)"),
                                QStringLiteral("PDF report and CSV table beside it (*.pdf *.csv)")};
    const std::optional<platform::SaveChoice> choice =
        platform::askSavePath(this, QStringLiteral("Save Report"),
                              QStringLiteral("Efficiency report %1.pdf").arg(today.toString(Qt::ISODate)), fileTypes);
    if (!choice)
        return;
    const QList<report::Row> rows = resultRows();
    QTextDocument document;
    report::writeDocument(document, rows, assumptionsText(), today);
    std::vector<platform::FileContents> files{
        {withSuffix(choice->path, QStringLiteral("pdf")), platform::pdfOf(document, report::title())}};
    if (choice->fileType == static_cast<int>(ReportForm::PdfAndCsv))
        files.push_back({withSuffix(choice->path, QStringLiteral("csv")), report::commaSeparated(rows)});

    QStringList existing;
    for (const platform::FileContents& file : files) {
        if (QFileInfo::exists(file.path))
            existing << file.path;
    }
    if (!existing.isEmpty() && !platform::askReplace(this, existing))
        return;
    platform::writeWhole(files);
}

} // namespace ui
