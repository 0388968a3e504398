#include "ui/readings/readings.h"

#include "ui/kept_readings.h"
#include "ui/look.h"
#include "ui/readings/import_log.h"
#include "ui/readings/reading_texts.h"
#include "ui/readings/readings_model.h"
#include "ui/readings/trend.h"
#include "ui/reports/assumptions.h"
#include "ui/reports/comparison_report.h"

#include "model/reading_comparison.h"
#include "platform/accessibility.h"
#include "platform/dialogs.h"
#include "platform/errorbox.h"
#include "platform/numbertext.h"
#include "platform/saving.h"

#include "store/files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

namespace ui {

namespace {

// A reading chosen on the trend is looked for this far down the list, a page at a time: further
// than that the list would read more than the window keeps in memory at once.
constexpr std::size_t kChosenSearchRows = 20000;

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TReadingsForm::TReadingsForm()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("ReadingsForm"));
    setWindowTitle(QStringLiteral("Kept Readings"));
    setAccessibleName(platform::windowAccessibleName(look::windowCaption(), windowTitle()));
    platform::readAsFrame(this);
    buildControls();
    // As the program's other secondary windows: Escape closes it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    platform::resizeWithinScreen(*this, QSize(1000, 740));
}

TReadingsForm::~TReadingsForm() = default;

void TReadingsForm::buildControls()
{
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("ReadingsMenu"));
    menu->setAccessibleName(QStringLiteral("Readings menu"));
    menu->setNativeMenuBar(false);
    QMenu* file = menu->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    const auto command = [this, file](const char* name, const QString& caption, void (TReadingsForm::*handler)()) {
        QAction* action = file->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); });
    };
    command("ExportAll1", QStringLiteral("&Export All\u2026"), &TReadingsForm::ExportAllClick);
    command("ImportAll1", QStringLiteral("&Import All\u2026"), &TReadingsForm::ImportAllClick);
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("Close1"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("SearchReadings"));
    m_search->setAccessibleName(QStringLiteral("Search"));
    m_search->setPlaceholderText(QStringLiteral("Search sites, boilers, labels and notes"));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &TReadingsForm::filter);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("SitesTree"));
    m_tree->setAccessibleName(QStringLiteral("Sites and boilers"));
    m_tree->setHeaderLabels({QStringLiteral("Site / Boiler")});
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { platform::guarded([this] { chooseBoiler(); }); });
    connect(m_tree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { platform::guarded([this, item] { renamed(item); }); });

    m_model = new ReadingsModel(this);
    m_filtered = new QSortFilterProxyModel(this);
    m_filtered->setSourceModel(m_model);
    m_filtered->setFilterRole(Qt::UserRole);
    m_filtered->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_filtered->setFilterKeyColumn(0);
    m_readings = new QTableView(this);
    m_readings->setObjectName(QStringLiteral("ReadingsTable"));
    m_readings->setAccessibleName(QStringLiteral("Readings of the boiler"));
    m_readings->setModel(m_filtered);
    m_readings->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_readings->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_readings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_readings->verticalHeader()->hide();
    m_readings->horizontalHeader()->setStretchLastSection(true);
    // Rows of one line each: sized once from the font, not row by row from their contents.
    m_readings->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_readings->verticalHeader()->setDefaultSectionSize(m_readings->fontMetrics().height() + 6);
    m_readings->setWordWrap(false);
    // Room for ten readings at least, in the font of any scale.
    m_readings->setMinimumHeight(m_readings->horizontalHeader()->sizeHint().height() +
                                 10 * m_readings->verticalHeader()->defaultSectionSize() +
                                 2 * m_readings->frameWidth());
    connect(m_readings->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { platform::guarded([this] { compareChosen(); }); });
    // A double click or Enter on a reading opens it, as Open in Calculator does.
    connect(m_readings, &QTableView::activated, this,
            [this] { platform::guarded([this] { OpenInCalculatorClick(); }); });

    m_comparison = new QTableWidget(0, 5, this);
    m_comparison->setObjectName(QStringLiteral("ComparisonTable"));
    m_comparison->setAccessibleName(QStringLiteral("Two readings compared"));
    m_comparison->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_comparison->verticalHeader()->hide();
    m_comparison->horizontalHeader()->setStretchLastSection(true);
    m_comparison->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_comparison->setWordWrap(false);
    m_savings = new QLabel(this);
    m_savings->setObjectName(QStringLiteral("ComparisonSavings"));
    m_savings->setTextFormat(Qt::PlainText);
    m_savings->setWordWrap(true);
    m_savings->setText(QStringLiteral("Choose two readings of a boiler to compare them."));

    m_openButton = button(this, "OpenInCalculator", QStringLiteral("&Open in Calculator"));
    QPushButton* rename = button(this, "RenameButton", QStringLiteral("Re&name"));
    QPushButton* remove = button(this, "DeleteButton", QStringLiteral("&Delete\u2026"));
    m_importButton = button(this, "ImportLogButton", QStringLiteral("Import &Log\u2026"));
    m_reportButton = button(this, "ComparisonReportButton", QStringLiteral("Before and After &Report\u2026"));
    const auto clicked = [this](QPushButton* b, void (TReadingsForm::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); });
    };
    clicked(m_openButton, &TReadingsForm::OpenInCalculatorClick);
    clicked(rename, &TReadingsForm::RenameClick);
    clicked(remove, &TReadingsForm::DeleteClick);
    clicked(m_importButton, &TReadingsForm::ImportLogClick);
    clicked(m_reportButton, &TReadingsForm::ComparisonReportClick);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_openButton, rename, remove, m_importButton, m_reportButton})
        buttons->addWidget(b);
    buttons->addStretch();

    m_trend = new TTrendPane(this);
    connect(m_trend, &TTrendPane::readingChosen, this,
            [this](store::Id id) { platform::guarded([this, id] { selectReading(id); }); });

    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(m_readings);
    right->addWidget(m_trend);
    right->setAccessibleName(QStringLiteral("Readings, their trend and their comparison"));
    auto* comparePane = new QWidget(right);
    comparePane->setAccessibleName(QStringLiteral("Comparison"));
    auto* compareLayout = new QVBoxLayout(comparePane);
    compareLayout->setContentsMargins(0, 0, 0, 0);
    compareLayout->addWidget(m_comparison);
    compareLayout->addWidget(m_savings);
    right->addWidget(comparePane);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setAccessibleName(QStringLiteral("Boilers and readings"));
    split->addWidget(m_tree);
    split->addWidget(right);
    split->setStretchFactor(1, 3);
    split->setSizes({200, 760});
    // A screen reader reads a splitter's handle as a panel of its own.
    split->handle(1)->setAccessibleName(QStringLiteral("Divider of boilers and readings"));
    right->handle(1)->setAccessibleName(QStringLiteral("Divider of readings and trend"));
    right->handle(2)->setAccessibleName(QStringLiteral("Divider of trend and comparison"));
    right->setStretchFactor(0, 2);
    right->setStretchFactor(1, 3);
    right->setStretchFactor(2, 3);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(m_search);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    compareChosen();
}

void TReadingsForm::refresh()
{
    store::Store& s = keptReadings();
    const store::Id chosen = m_boiler ? m_boiler->id : 0; // ids start at 1
    m_filling = true;
    m_tree->clear();
    QTreeWidgetItem* current = nullptr;
    for (const store::Site& site : s.sites()) {
        auto* siteItem = new QTreeWidgetItem(m_tree, {shown::qtText(site.name)});
        siteItem->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(site.id));
        siteItem->setFlags(siteItem->flags() | Qt::ItemIsEditable);
        for (const store::Boiler& boiler : s.boilers(site.id)) {
            auto* boilerItem = new QTreeWidgetItem(siteItem, {shown::qtText(boiler.name)});
            boilerItem->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(boiler.id));
            boilerItem->setFlags(boilerItem->flags() | Qt::ItemIsEditable);
            if (chosen == boiler.id)
                current = boilerItem;
        }
    }
    m_tree->expandAll();
    m_filling = false;
    if (current)
        m_tree->setCurrentItem(current);
    chooseBoiler();
    filter();
}

void TReadingsForm::showRead()
{
    refresh();
    show();
    raise();
    activateWindow();
    m_tree->setFocus(Qt::ActiveWindowFocusReason);
}

void TReadingsForm::chooseBoiler()
{
    if (m_filling)
        return;
    QTreeWidgetItem* item = m_tree->currentItem();
    m_site.reset();
    m_boiler.reset();
    if (item) {
        store::Store& s = keptReadings();
        QTreeWidgetItem* siteItem = item->parent() ? item->parent() : item;
        const store::Id siteId = siteItem->data(0, Qt::UserRole).toLongLong();
        for (const store::Site& site : s.sites())
            if (site.id == siteId)
                m_site = site;
        if (item->parent()) {
            const store::Id boilerId = item->data(0, Qt::UserRole).toLongLong();
            for (const store::Boiler& boiler : s.boilers(siteId))
                if (boiler.id == boilerId)
                    m_boiler = boiler;
        }
    }
    m_shownSearch = readingSearch();
    m_model->show(m_boiler ? std::optional(m_boiler->id) : std::nullopt, m_shownSearch);
    // No chart of nothing: the trend shows once there is a boiler to draw.
    m_trend->setVisible(m_boiler.has_value());
    m_trend->showBoiler(m_boiler);
    // The columns take the width of the first page's texts, once: later pages scroll in without
    // measuring every row again.
    m_readings->resizeColumnsToContents();
    m_importButton->setEnabled(m_boiler.has_value());
    compareChosen();
}

std::string TReadingsForm::readingSearch() const
{
    // A search that names the chosen boiler or its site shows all its readings.
    const QString needle = m_search->text().trimmed();
    const bool namesBoiler =
        m_boiler && (shown::qtText(m_boiler->name).contains(needle, Qt::CaseInsensitive) ||
                     (m_site && shown::qtText(m_site->name).contains(needle, Qt::CaseInsensitive)));
    return namesBoiler ? std::string() : needle.toStdString();
}

void TReadingsForm::filter()
{
    const QString needle = m_search->text().trimmed();
    // The boilers named by the search, at sites it names, or holding a reading it finds: a search
    // for a label or a technician keeps the boilers that have one, not an empty tree.
    std::vector<store::Id> holding;
    if (!needle.isEmpty())
        platform::guarded([&] { holding = keptReadings().boilersWithReadingsHolding(needle.toStdString()); });
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* site = m_tree->topLevelItem(i);
        const bool siteMatches = site->text(0).contains(needle, Qt::CaseInsensitive);
        bool anyBoiler = false;
        for (int k = 0; k < site->childCount(); ++k) {
            QTreeWidgetItem* boiler = site->child(k);
            const store::Id id = boiler->data(0, Qt::UserRole).toLongLong();
            const bool matches = siteMatches || boiler->text(0).contains(needle, Qt::CaseInsensitive) ||
                                 boiler == m_tree->currentItem() ||
                                 std::find(holding.begin(), holding.end(), id) != holding.end();
            boiler->setHidden(!matches);
            anyBoiler |= matches;
        }
        site->setHidden(!siteMatches && !anyBoiler && site != m_tree->currentItem());
    }
    // Within the chosen boiler, the readings the store finds, over all of them, a page at a time.
    m_filtered->setFilterFixedString(QString());
    const std::string search = readingSearch();
    if (m_boiler && search != m_shownSearch)
        m_model->show(m_boiler->id, search);
    m_shownSearch = search;
}

std::vector<store::Reading> TReadingsForm::chosenReadings() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_readings->selectionModel()->selectedRows())
        rows.push_back(m_filtered->mapToSource(index).row());
    std::sort(rows.begin(), rows.end());
    std::vector<store::Reading> chosen;
    // Oldest first: a comparison reads from before to after.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        chosen.push_back(m_model->reading(*row));
    return chosen;
}

std::optional<report::Comparison> TReadingsForm::comparison() const
{
    const std::vector<store::Reading> chosen = chosenReadings();
    if (chosen.size() != 2 || !m_boiler || !m_site)
        return std::nullopt;
    const store::Reading& first = chosen[0];
    const store::Reading& second = chosen[1];
    const model::ReadingComparison compared =
        model::compareReadings(first.values, second.values, platform::numberFormat());
    report::Comparison c;
    c.header = {shown::qtText(m_site->name), shown::qtText(m_boiler->name), shown::qtText(m_site->client),
                shown::qtText(second.technician.empty() ? first.technician : second.technician)};
    c.firstTitle = shown::sideTitle(first);
    c.secondTitle = shown::sideTitle(second);
    c.units = compared.units;
    for (const model::ComparedValue& value : compared.rows)
        c.rows.append({shown::qtText(value.item), shown::qtText(value.first), shown::qtText(value.second),
                       shown::qtText(value.unit), shown::qtText(value.difference)});
    c.savings = shown::qtText(compared.savings);
    c.savingsBasis = shown::qtText(compared.savingsBasis);
    return c;
}

void TReadingsForm::compareChosen()
{
    const std::optional<report::Comparison> c = comparison();
    m_reportButton->setEnabled(c.has_value());
    m_openButton->setEnabled(m_readings->selectionModel()->selectedRows().size() == 1);
    m_comparison->setRowCount(0);
    // The table shows only with two readings to compare: no empty frame before.
    m_comparison->setVisible(c.has_value());
    if (!c) {
        m_comparison->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("First"),
                                                 QStringLiteral("Second"), QStringLiteral("Unit"),
                                                 QStringLiteral("Difference")});
        m_savings->setText(QStringLiteral("Choose two readings of a boiler to compare them."));
        return;
    }
    m_comparison->setHorizontalHeaderLabels(
        {QStringLiteral("Item"), c->firstTitle, c->secondTitle, QStringLiteral("Unit"), QStringLiteral("Difference")});
    m_comparison->setRowCount(static_cast<int>(c->rows.size()));
    for (int i = 0; i < c->rows.size(); ++i) {
        const report::ComparisonRow& row = c->rows[i];
        const QStringList cells{row.item, row.first, row.second, row.unit, row.difference};
        for (int column = 0; column < cells.size(); ++column)
            m_comparison->setItem(i, column, new QTableWidgetItem(cells[column]));
    }
    m_comparison->resizeColumnsToContents();
    m_savings->setText(c->savings.isEmpty()
                           ? c->savingsBasis
                           : QStringLiteral("Annual Fuel Savings: %1. %2").arg(c->savings, c->savingsBasis));
}

void TReadingsForm::selectReading(store::Id id)
{
    const std::optional<int> row = m_model->rowOf(id, kChosenSearchRows);
    const QModelIndex index = row ? m_filtered->mapFromSource(m_model->index(*row, 0)) : QModelIndex();
    if (!index.isValid()) {
        const QString why = m_model->searching() ? QStringLiteral("the search hides it")
                                                 : QStringLiteral("it is further down the list "
                                                                  "than the window reads at once");
        throw std::runtime_error(
            QStringLiteral("The reading chosen on the trend cannot be shown in the list: %1.").arg(why).toStdString());
    }
    m_readings->selectionModel()->setCurrentIndex(index,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_readings->scrollTo(index);
}

void TReadingsForm::OpenInCalculatorClick()
{
    std::vector<store::Reading> chosen = chosenReadings();
    // The reading under the keyboard's cursor when none is selected.
    const QModelIndex current = m_readings->currentIndex();
    if (chosen.empty() && current.isValid())
        chosen.push_back(m_model->reading(m_filtered->mapToSource(current).row()));
    if (chosen.size() != 1 || !m_site || !m_boiler)
        throw std::runtime_error("Choose one reading to open in the calculator.");
    Q_EMIT readingOpened({*m_site, *m_boiler, keptReadings().reading(chosen.front().id)});
}

void TReadingsForm::RenameClick()
{
    if (QTreeWidgetItem* item = m_tree->currentItem())
        m_tree->editItem(item, 0);
}

void TReadingsForm::renamed(QTreeWidgetItem* item)
{
    if (m_filling)
        return;
    const QString name = item->text(0).trimmed();
    const store::Id id = item->data(0, Qt::UserRole).toLongLong();
    store::Store& s = keptReadings();
    if (name.isEmpty()) {
        refresh(); // a name cannot be taken away: the old one comes back
        throw std::runtime_error("A site or boiler needs a name.");
    }
    if (!item->parent()) {
        for (store::Site site : s.sites())
            if (site.id == id) {
                site.name = name.toStdString();
                s.updateSite(site);
            }
    } else {
        const store::Id siteId = item->parent()->data(0, Qt::UserRole).toLongLong();
        for (store::Boiler boiler : s.boilers(siteId))
            if (boiler.id == id) {
                boiler.name = name.toStdString();
                s.updateBoiler(boiler);
            }
    }
    refresh();
}

void TReadingsForm::DeleteClick()
{
    store::Store& s = keptReadings();
    const std::vector<store::Reading> chosen = chosenReadings();
    if (!chosen.empty()) {
        const QString question =
            chosen.size() == 1
                ? QStringLiteral("Delete the reading of %1?").arg(shown::localTime(chosen.front().takenAt))
                : QStringLiteral("Delete these %1 readings?").arg(chosen.size());
        if (!platform::askQuestion(this, question))
            return;
        for (const store::Reading& r : chosen)
            s.removeReading(r.id);
        refresh();
        return;
    }
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    const store::Id id = item->data(0, Qt::UserRole).toLongLong();
    if (item->parent()) {
        const std::int64_t count = s.readingCount(id);
        if (!platform::askQuestion(
                this, QStringLiteral("Delete the boiler %1 and its %2 readings?").arg(item->text(0)).arg(count)))
            return;
        s.removeBoiler(id);
    } else {
        if (!platform::askQuestion(
                this, QStringLiteral("Delete the site %1 with its boilers and all their readings?").arg(item->text(0))))
            return;
        s.removeSite(id);
    }
    m_boiler.reset();
    refresh();
}

void TReadingsForm::ImportLogClick()
{
    if (!m_boiler || !m_site)
        throw std::runtime_error("Choose the boiler the log is of.");
    const std::optional<QString> log =
        platform::askOpenPath(this, QStringLiteral("Import Log"),
                              {QStringLiteral("Analyzer logs (*.csv *.txt)"), QStringLiteral("All files (*)")});
    if (!log)
        return;
    TImportLogDialog dialog(this, keptReadingsPath().toStdString(), m_boiler->id,
                            QStringLiteral("%1 at %2").arg(shown::qtText(m_boiler->name), shown::qtText(m_site->name)),
                            *log);
    platform::runDialog(dialog);
    refresh();
}

std::vector<platform::FigurePage> TReadingsForm::trendPage() const
{
    // The boiler's trend as the window shows it, on a page of its own after the figures, as lines.
    const platform::ChartData trend = m_trend->chart()->data();
    if (trend.series.empty())
        return {};
    return {[trend](QPainter& painter, const QRectF& area) {
        platform::drawChart(painter, QRectF(area.topLeft(), QSizeF(area.width(), area.height() * 0.5)), trend,
                            platform::chartPaletteFor(Qt::white));
    }};
}

void TReadingsForm::ComparisonReportClick()
{
    const std::optional<report::Comparison> c = comparison();
    if (!c)
        throw std::runtime_error("Choose two readings of a boiler to compare them.");
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<platform::SaveAsChoice> choice =
        platform::askSaveAs(this, QStringLiteral("Before and After Report"),
                            QStringLiteral("Before and after %1.pdf").arg(now.date().toString(Qt::ISODate)),
                            {{QStringLiteral("PDF report (*.pdf)"), {QStringLiteral("pdf")}},
                             {QStringLiteral("PDF report and CSV table beside it (*.pdf *.csv)"),
                              {QStringLiteral("pdf"), QStringLiteral("csv")}}});
    if (!choice)
        return;
    QTextDocument document;
    report::writeComparisonDocument(document, *c, assumptionsText(c->units), now);
    std::vector<platform::FileContents> files{
        {choice->paths[0], platform::pdfOf(document, report::comparisonTitle(), report::pageFooter, trendPage())}};
    if (choice->fileType == 1)
        files.push_back({choice->paths[1], report::comparisonCsv(*c)});
    platform::writeWhole(files);
}

void TReadingsForm::ExportAllClick()
{
    store::Store& s = keptReadings();
    QByteArray bytes;
    // The store's own file is refused before the question of replacing it, and the backup read
    // before that question too, so that a store that fails asks nothing.
    const auto check = [&s, &bytes](const QStringList& paths) {
        if (store::files::isStoreFile(s.path(), paths.front().toStdString()))
            throw std::runtime_error(QStringLiteral("%1 is the store of kept readings itself: the backup would be "
                                                    "written over it. Choose another file.")
                                         .arg(paths.front())
                                         .toStdString());
        store::exportBackup(
            s, [&bytes](std::string_view piece) { bytes.append(piece.data(), static_cast<qsizetype>(piece.size())); });
    };
    const std::optional<platform::SaveAsChoice> choice =
        platform::askSaveAs(this, QStringLiteral("Export All"),
                            QStringLiteral("Kept readings %1.json").arg(QDate::currentDate().toString(Qt::ISODate)),
                            {{QStringLiteral("Backup of kept readings (*.json)"), {QStringLiteral("json")}}},
                            platform::NameSuffix::KeptIfAny, check);
    if (!choice)
        return;
    platform::writeWhole({{choice->paths.front(), bytes}});
}

void TReadingsForm::ImportAllClick()
{
    const std::optional<QString> path =
        platform::askOpenPath(this, QStringLiteral("Import All"), {QStringLiteral("Backup of kept readings (*.json)")});
    if (!path)
        return;
    // Read a reading at a time into the store's one transaction: a backup of any size takes the memory
    // of one reading, and one that is refused anywhere adds nothing.
    std::ifstream file(path->toStdString(), std::ios::binary);
    if (!file)
        throw std::runtime_error(QStringLiteral("The file %1 could not be read: %2.")
                                     .arg(*path, QString::fromLocal8Bit(std::strerror(errno)))
                                     .toStdString());
    store::importBackup(keptReadings(), file, path->toStdString());
    refresh();
}

} // namespace ui
