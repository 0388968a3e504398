#include "ui/calculator/calculator.h"
#include "ui/reports/assumptions.h"
#include "ui/reports/efficiency_charts.h"
#include "ui/reports/report.h"

#include "model/result_table.h"
#include "platform/saving.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextDocument>

#include <optional>
#include <stdexcept>

namespace ui {

namespace {

// The report's file types, in the order of the dialog's list.
enum class ReportForm { Pdf = 0, PdfAndCsv = 1 };

} // namespace

QList<report::Row> TCalculator::resultRows()
{
    copyToModel();
    // Each page's table lists its own inputs and results first and the figures beside its
    // efficiency after them, in the order they stand on the page; its note of the fields changed
    // since it was calculated comes last. The values are numbers alone, their units beside them.
    QList<report::Row> rows, figures, notes;
    std::optional<model::Page> page;
    for (const model::TableRow& row : model::resultTable(m_model)) {
        if (page != row.page) {
            rows += figures + notes;
            figures.clear();
            notes.clear();
            page = row.page;
        }
        const bool note = row.kind == model::RowKind::Note;
        const report::Row plain{QString::fromUtf8(model::pageName(row.page)), QString::fromUtf8(row.item),
                                QString::fromStdString(row.plainValue), QString::fromStdString(row.plainUnit), note};
        (note ? notes : row.kind == model::RowKind::Figure ? figures : rows).append(plain);
    }
    return rows + figures + notes;
}

void TCalculator::CopyResults1Click()
{
    const QList<report::Row> rows = resultRows();
    auto* copied = new QMimeData;
    copied->setText(report::tabSeparated(rows));
    copied->setHtml(report::htmlTable(rows));
    QGuiApplication::clipboard()->setMimeData(copied); // the clipboard owns it
}

void TCalculator::SaveReport1Click()
{
    // A report of empty results would be a form with nothing on it, which a reader could take for
    // a report whose figures went missing.
    if (!m_model.anyResults())
        throw std::runtime_error("There is nothing to report yet. Calculate the efficiency first.");
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const std::optional<platform::SaveAsChoice> choice =
        platform::askSaveAs(this, QStringLiteral("Save Report"),
                            QStringLiteral("Efficiency report %1.pdf").arg(today.toString(Qt::ISODate)),
                            {{QStringLiteral("PDF report (*.pdf)"), {QStringLiteral("pdf")}},
                             {QStringLiteral("PDF report and CSV table beside it (*.pdf *.csv)"),
                              {QStringLiteral("pdf"), QStringLiteral("csv")}}});
    if (!choice)
        return;
    const QList<report::Row> rows = resultRows();
    QTextDocument document;
    report::writeDocument(document, rows, assumptionsText(m_model.units()), now, m_reportHeader);
    // The efficiency chart on a page of its own after the figures, drawn as lines, not a picture.
    std::vector<platform::FigurePage> charts;
    if (const std::optional<model::EfficiencyCurves> curves = model::efficiencyCurves(m_model))
        charts.push_back([curves = *curves, format = m_model.format()](QPainter& painter, const QRectF& area) {
            drawEfficiencyCharts(painter, area, curves, format);
        });
    std::vector<platform::FileContents> files{
        {choice->paths[0], platform::pdfOf(document, report::title(), report::pageFooter, charts)}};
    if (choice->fileType == static_cast<int>(ReportForm::PdfAndCsv))
        files.push_back({choice->paths[1], report::commaSeparated(rows)});
    platform::writeWhole(files);
}

} // namespace ui
