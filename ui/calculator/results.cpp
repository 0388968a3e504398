#include "ui/calculator/assumptions_page.h"
#include "ui/calculator/calculator.h"
#include "ui/calculator/report.h"

#include "model/result_table.h"
#include "platform/saving.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>

#include <optional>

namespace ui {

namespace {

// The report's file types, in the order of the dialog's list.
enum class ReportForm { Pdf = 0, PdfAndCsv = 1 };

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

QList<report::Row> TCalculator::resultRows()
{
    copyToModel();
    // Each page's table lists its own inputs and results first and the figures beside its
    // efficiency last, in the order they stand on the page.
    QList<report::Row> rows, figures;
    std::optional<model::Page> page;
    for (const model::TableRow& row : model::resultTable(m_model)) {
        if (page != row.page) {
            rows += figures;
            figures.clear();
            page = row.page;
        }
        const report::Row shown{QString::fromUtf8(model::pageName(row.page)), QString::fromUtf8(row.item),
                                QString::fromStdString(row.shownValue()), QString::fromStdString(row.unitBeside())};
        (row.kind == model::RowKind::Figure ? figures : rows).append(shown);
    }
    return rows + figures;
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
