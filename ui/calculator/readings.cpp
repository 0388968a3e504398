#include "ui/calculator/calculator.h"

#include "ui/calculator/save_reading.h"
#include "ui/kept_readings.h"

#include "model/kept_reading.h"
#include "model/reading_replay.h"
#include "model/result_table.h"
#include "platform/dialogs.h"
#include "platform/errorbox.h"
#include "platform/numbertext.h"

#include <stdexcept>

namespace ui {

namespace {

report::ReportHeader headerOf(const store::Site& site, const store::Boiler& boiler, const store::Reading& reading)
{
    return {QString::fromStdString(site.name), QString::fromStdString(boiler.name), QString::fromStdString(site.client),
            QString::fromStdString(reading.technician)};
}

using Step = model::Outcome (model::Calculator::*)();
Step stepOf(model::Calculation calculation)
{
    switch (calculation) {
    case model::Calculation::Efficiency:
        return &model::Calculator::calculateEfficiency;
    case model::Calculation::AnnualFuelCost:
        return &model::Calculator::calculateAnnualFuelCost;
    case model::Calculation::WhatIf:
        break;
    }
    return &model::Calculator::calculateWhatIf;
}

} // namespace

QStringList TCalculator::changedSinceCalculated()
{
    copyToModel();
    QStringList changed;
    for (const model::TableRow& row : model::resultTable(m_model))
        if (row.kind == model::RowKind::Note)
            changed << QStringLiteral("%1 (%2 page)")
                           .arg(QString::fromStdString(row.value), QString::fromUtf8(model::pageName(row.page)));
    return changed;
}

void TCalculator::recalculateChanged()
{
    // In the order a user runs them: a new efficiency changes what the later pages read.
    for (const model::Calculation calculation :
         {model::Calculation::Efficiency, model::Calculation::AnnualFuelCost, model::Calculation::WhatIf}) {
        copyToModel();
        if (m_model.lastRun(calculation) &&
            (!m_model.textsChangedSince(calculation).empty() || !m_model.choicesChangedSince(calculation).empty()))
            runStep(stepOf(calculation));
    }
}

void TCalculator::SaveReading1Click()
{
    if (!m_model.anyResults())
        throw std::runtime_error("There is nothing to keep yet. Calculate the efficiency first.");
    store::Store& kept = keptReadings();
    TSaveReadingDialog dialog(
        this, kept, [this] { return changedSinceCalculated(); }, [this] { recalculateChanged(); }, m_lastSaved);
    if (platform::runDialog(dialog) != QDialog::Accepted)
        return;
    copyToModel();
    const SavedReading saved = saveReading(kept, dialog, model::valuesOfCalculator(m_model));
    m_reportHeader = headerOf(saved.site, saved.boiler, saved.reading);
    m_lastSaved = {dialog.siteName(), dialog.boilerName(), dialog.technician()};
    Q_EMIT readingSaved();
    platform::showInformation(savedText(saved, kept.path()));
}

void TCalculator::Readings1Click()
{
    Q_EMIT readingsWanted();
}

void TCalculator::openReading(const OpenedReading& opened)
{
    const store::Reading& reading = opened.reading;
    const std::vector<model::KeptInput> inputs = model::keptInputsOf(reading.values);
    const std::vector<model::Calculation> calculations = model::calculationsOf(reading.values);
    Show();
    m_model.setFormat(platform::numberFormat());
    // The reading's calculations run as the user ran them; each puts back the inputs first, as
    // Calculate Efficiency copies the current readings onto the What If page's desired ones.
    for (const model::Calculation calculation : calculations) {
        copyToModel();
        showOutcome(model::restoreInputs(m_model, inputs));
        runStep(stepOf(calculation));
    }
    if (calculations.empty()) {
        copyToModel();
        showOutcome(model::restoreInputs(m_model, inputs));
    }
    m_reportHeader = headerOf(opened.site, opened.boiler, reading);

    // The kept results are what was shown then; a calculation changed since would give others.
    QStringList differences;
    for (const model::ChangedResult& changed : model::changedResults(m_model, reading.values))
        differences << QStringLiteral("%1: kept %2, now %3")
                           .arg(QString::fromStdString(changed.key), QString::fromStdString(changed.kept),
                                QString::fromStdString(changed.now));
    if (!differences.isEmpty())
        platform::showError(QStringLiteral("The calculation gives other results than the kept reading's; the kept "
                                           "reading is unchanged.\n%1")
                                .arg(differences.join(QLatin1Char('\n'))));
}

} // namespace ui
