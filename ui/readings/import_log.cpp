#include "ui/readings/import_log.h"

#include "ui/look.h"
#include "ui/readings/reading_texts.h"

#include "logs/survey.h"
#include "model/items.h"

#include "model/result_table.h"
#include "platform/accessibility.h"
#include "platform/dialogs.h"
#include "platform/edit_controls.h"
#include "platform/errorbox.h"
#include "platform/numbertext.h"
#include "platform/saving.h"
#include "store/log_import.h"
#include "text/csv_field.h"
#include "text/utc_time.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace ui {

namespace {

// The progress bar's steps: a log's size in bytes does not fit the bar's int.
constexpr int kProgressSteps = 1000;

QString counted(qint64 count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(QLocale().toString(count), QString::fromUtf8(count == 1 ? one : many));
}

// The order of day and month in the user's short dates, for a log whose first rows do not tell it.
logs::DateOrder localeDateOrder()
{
    const QString form = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype day = form.indexOf(QLatin1Char('d')), month = form.indexOf(QLatin1Char('M'));
    return month >= 0 && (day < 0 || month < day) ? logs::DateOrder::MonthFirst : logs::DateOrder::DayFirst;
}

QLabel* plainLabel(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(accessibleName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& accessibleName)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(accessibleName);
    b->setAutoDefault(false);
    return b;
}

// One of the program's selectors, so that a screen reader reads it as "caption, choice" as the others.
QComboBox* choice(QWidget* parent, const char* name, const QString& caption, const QStringList& items)
{
    auto* box = new platform::Selector(parent, QString::fromLatin1(name), items);
    box->setAccessibleCaption(caption);
    box->setItemIndex(0);
    return box;
}

QString itemText(const char* text)
{
    return QString::fromUtf8(text);
}

constexpr calc::FuelKind kFuels[] = {calc::FuelKind::NaturalGas, calc::FuelKind::LightOil, calc::FuelKind::HeavyOil,
                                     calc::FuelKind::Coal};
constexpr calc::TemperatureUnit kTemperatureUnits[] = {calc::TemperatureUnit::DegreesF,
                                                       calc::TemperatureUnit::DegreesC};
constexpr calc::CombustiblesUnit kCombustiblesUnits[] = {calc::CombustiblesUnit::Ppm, calc::CombustiblesUnit::Percent};
constexpr calc::OxygenBasis kBases[] = {calc::OxygenBasis::Wet, calc::OxygenBasis::Dry};

template <typename Kind, std::size_t N> QStringList textsOf(const Kind (&kinds)[N], const char* (*text)(Kind))
{
    QStringList texts;
    for (const Kind kind : kinds)
        texts << itemText(text(kind));
    return texts;
}

template <typename Kind, std::size_t N> int indexOf(const Kind (&kinds)[N], Kind kind)
{
    for (std::size_t i = 0; i < N; ++i)
        if (kinds[i] == kind)
            return static_cast<int>(i);
    return 0;
}

// The air choice's first two items; the log's captions follow them.
constexpr int kAirNone = 0;
constexpr int kAirValue = 1;

// A log opened for reading its header or first rows, with the words a refusal takes.
struct OpenLog {
    explicit OpenLog(const std::string& path)
        : file(std::fopen(path.c_str(), "rb"))
    {
        if (!file)
            throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    }
    ~OpenLog() { std::fclose(file); }
    OpenLog(const OpenLog&) = delete;
    OpenLog& operator=(const OpenLog&) = delete;
    std::FILE* file;
};

// The header refuses the log: worded as the import words it, the file named.
template <typename Read> auto readingLog(const std::string& path, Read read)
{
    OpenLog log(path);
    try {
        return read(log.file);
    } catch (const logs::CsvReadError& error) {
        throw std::runtime_error("cannot read " + path + ": " + error.what());
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
}

} // namespace

TImportLogDialog::TImportLogDialog(QWidget* parent, std::string databasePath, store::Id boilerId, QString boilerCaption,
                                   QString logPath)
    : QDialog(parent)
    , m_logPath(std::move(logPath))
    , m_databasePath(std::move(databasePath))
    , m_boilerId(boilerId)
    , m_format(platform::numberFormat())
    , m_failedFile(std::make_unique<QTemporaryFile>())
{
    setObjectName(QStringLiteral("ImportLog"));
    setWindowTitle(QStringLiteral("Import Log"));
    setAccessibleName(platform::windowAccessibleName(look::windowCaption(), windowTitle()));

    m_caption = plainLabel(this, "ImportCaption", QStringLiteral("What is imported"));
    m_caption->setText(QStringLiteral("Importing %1 into %2").arg(QFileInfo(m_logPath).fileName(), boilerCaption));

    // The batch's choices, each set from the header once it is read.
    m_choices = new QWidget(this);
    m_choices->setObjectName(QStringLiteral("ImportChoices"));
    m_fuel = choice(m_choices, "LogFuel", QStringLiteral("Fuel where the log has no fuel column"),
                    textsOf(kFuels, &model::items::fuelText));
    m_temperatureUnit = choice(m_choices, "LogTemperatureUnit", QStringLiteral("Temperature unit"),
                               textsOf(kTemperatureUnits, &model::items::temperatureUnitText));
    m_combustiblesUnit = choice(m_choices, "LogCombustiblesUnit", QStringLiteral("Combustibles unit"),
                                textsOf(kCombustiblesUnits, &model::items::combustiblesUnitText));
    m_oxygenBasis = choice(m_choices, "LogOxygenBasis", QStringLiteral("Oxygen basis"),
                           textsOf(kBases, &model::items::oxygenBasisText));
    m_air = choice(m_choices, "LogAirTemperature", QStringLiteral("Combustion air temperature"),
                   {QStringLiteral("None: air at 60 \u00B0F (15.6 \u00B0C)"), QStringLiteral("The value beside")});
    m_airValue = new QLineEdit(m_choices);
    m_airValue->setObjectName(QStringLiteral("LogAirTemperatureValue"));
    m_airValue->setAccessibleName(QStringLiteral("Combustion air temperature value"));
    m_airValue->setEnabled(false);
    m_numberForm = choice(m_choices, "LogNumberForm", QStringLiteral("Number form"),
                          {QStringLiteral("Decimal point (1234.5)"), QStringLiteral("Decimal comma (1234,5)")});
    auto* air = new QHBoxLayout;
    air->setContentsMargins(0, 0, 0, 0);
    air->addWidget(m_air, 1);
    air->addWidget(m_airValue);
    auto* form = new QFormLayout(m_choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("&Fuel (without a fuel column):"), m_fuel);
    form->addRow(QStringLiteral("&Temperatures in:"), m_temperatureUnit);
    form->addRow(QStringLiteral("Com&bustibles in:"), m_combustiblesUnit);
    form->addRow(QStringLiteral("O&xygen read:"), m_oxygenBasis);
    auto* airCaption = new QLabel(QStringLiteral("Combustion &air:"), m_choices);
    airCaption->setBuddy(m_air);
    form->addRow(airCaption, air);
    form->addRow(QStringLiteral("&Numbers with a:"), m_numberForm);
    m_said = plainLabel(this, "ImportChoicesSaid", QStringLiteral("How the log will be read"));
    m_preview = new QTreeWidget(this);
    m_preview->setObjectName(QStringLiteral("ImportPreview"));
    m_preview->setAccessibleName(QStringLiteral("The first rows as they will be read"));
    m_preview->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Taken"), QStringLiteral("Fuel"),
                                QStringLiteral("Flue Gas"), QStringLiteral("Oxygen"), QStringLiteral("Combustibles"),
                                QStringLiteral("Air"), QStringLiteral("Efficiency or message")});
    m_preview->setRootIsDecorated(false);
    m_preview->setUniformRowHeights(true);
    m_preview->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ImportProgress"));
    m_progress->setAccessibleName(QStringLiteral("Import progress"));
    m_progress->setRange(0, kProgressSteps);
    m_progress->setValue(0);
    m_progress->hide();
    m_summary = plainLabel(this, "ImportSummary", QStringLiteral("Import summary"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_summary->hide();
    m_failedRows = new QTreeWidget(this);
    m_failedRows->setObjectName(QStringLiteral("FailedRows"));
    m_failedRows->setAccessibleName(QStringLiteral("Failed rows"));
    m_failedRows->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Message")});
    m_failedRows->setRootIsDecorated(false);
    m_failedRows->setUniformRowHeights(true);
    m_failedRows->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_failedRows->hide();

    m_saveButton =
        button(this, "SaveFailedRows", QStringLiteral("Save Failed Rows\u2026"), QStringLiteral("Save Failed Rows"));
    m_saveButton->hide();
    m_startButton = button(this, "StartImport", QStringLiteral("&Import"), QStringLiteral("Import"));
    m_cancelButton = button(this, "CancelImport", QStringLiteral("Cancel"), QStringLiteral("Cancel import"));
    m_closeButton = button(this, "CloseImport", QStringLiteral("Close"), QStringLiteral("Close"));
    m_closeButton->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_saveButton);
    buttons->addStretch();
    buttons->addWidget(m_startButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_choices);
    layout->addWidget(m_said);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_summary);
    layout->addWidget(m_failedRows, 1);
    layout->addLayout(buttons);

    connect(m_startButton, &QPushButton::clicked, this, &TImportLogDialog::start);
    connect(m_cancelButton, &QPushButton::clicked, this, &TImportLogDialog::reject);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { platform::guarded([this] { saveFailedRows(); }); });
    // Queued: the import's thread only posts; the widgets change on the dialog's own thread.
    connect(this, &TImportLogDialog::progressed, this, &TImportLogDialog::showProgress, Qt::QueuedConnection);
    connect(this, &TImportLogDialog::ended, this, &TImportLogDialog::showEnd, Qt::QueuedConnection);

    // Room for the preview's columns; less on a small screen or at a large scale.
    platform::resizeWithinScreen(*this, QSize(800, 560));
    // A temporary file that cannot be made is said as the import's failure, on the same path as any other.
    m_failedFile->open();
    showChoices();
}

void TImportLogDialog::showChoices()
{
    logs::LogSurvey survey;
    try {
        const std::string path = m_logPath.toStdString();
        logs::LogOptions base;
        base.localeDateOrder = localeDateOrder();
        survey = readingLog(path, [&](std::FILE* file) { return logs::surveyLog(file, base, m_format); });
    } catch (const std::exception& error) {
        refuse(QString::fromStdString(error.what()));
        return;
    }
    m_surveyed = survey.options;
    m_hasFuelColumn = survey.hasFuelColumn;
    m_fuel->setCurrentIndex(indexOf(kFuels, survey.options.fuel));
    m_fuel->setEnabled(!survey.hasFuelColumn);
    m_temperatureUnit->setCurrentIndex(indexOf(kTemperatureUnits, survey.options.temperatureUnit));
    m_combustiblesUnit->setCurrentIndex(indexOf(kCombustiblesUnits, survey.options.combustiblesUnit));
    m_oxygenBasis->setCurrentIndex(indexOf(kBases, survey.options.oxygenBasis));
    for (const std::string& caption : survey.captions)
        m_air->addItem(QStringLiteral("The column %1").arg(shown::qtText(caption)), shown::qtText(caption));
    if (survey.options.airTemperatureColumn)
        m_air->setCurrentIndex(m_air->findData(shown::qtText(*survey.options.airTemperatureColumn)));
    m_numberForm->setCurrentIndex(survey.options.decimalSign == ',' ? 1 : 0);

    // What the header gave and what is assumed, said before anything is imported.
    const auto quoted = [](const std::string& text) { return QStringLiteral("'%1'").arg(shown::qtText(text)); };
    const char delimiter = survey.options.delimiter.value_or(',');
    const QString delimiterName = delimiter == '\t'  ? QStringLiteral("tab")
                                  : delimiter == ';' ? QStringLiteral("semicolon")
                                                     : QStringLiteral("comma");
    QStringList fromHeader, assumed;
    const QString temperature = QStringLiteral("temperatures in %1")
                                    .arg(itemText(model::items::temperatureUnitText(survey.options.temperatureUnit)));
    (survey.temperatureUnitFromHeader ? fromHeader : assumed) << temperature;
    const QString combustibles =
        QStringLiteral("combustibles in %1")
            .arg(itemText(model::items::combustiblesUnitText(survey.options.combustiblesUnit)));
    (survey.combustiblesUnitFromHeader ? fromHeader : assumed) << combustibles;
    const QString oxygen =
        QStringLiteral("oxygen %1").arg(itemText(model::items::oxygenBasisText(survey.options.oxygenBasis)).toLower());
    (survey.oxygenBasisFromHeader ? fromHeader : assumed) << oxygen;
    if (survey.options.airTemperatureColumn)
        fromHeader << QStringLiteral("combustion air from %1").arg(quoted(*survey.options.airTemperatureColumn));
    else
        assumed << QStringLiteral("combustion air at 60 \u00B0F");
    if (survey.hasFuelColumn)
        fromHeader << QStringLiteral("the fuel of each row");
    else
        assumed << QStringLiteral("the fuel chosen above");
    QStringList said;
    said << QStringLiteral("From the header: %1.").arg(fromHeader.join(QStringLiteral(", ")));
    if (!assumed.isEmpty())
        said << QStringLiteral("Not in the header, so assumed: %1.").arg(assumed.join(QStringLiteral(", ")));
    said << QStringLiteral("Numbers with a decimal %1, as a %2-delimited log writes them.")
                .arg(survey.options.decimalSign == ',' ? QStringLiteral("comma") : QStringLiteral("point"),
                     delimiterName);
    said << (survey.hasTimeColumn
                 ? QStringLiteral("Each reading's time from the log's date and time, on this computer's clock.")
                 : QStringLiteral("The log has no date or time column: every reading gets the time of the import."));
    m_said->setText(said.join(QLatin1Char('\n')));

    for (QComboBox* box : {m_fuel, m_temperatureUnit, m_combustiblesUnit, m_oxygenBasis, m_air, m_numberForm})
        connect(box, &QComboBox::currentIndexChanged, this, &TImportLogDialog::updatePreview);
    connect(m_airValue, &QLineEdit::editingFinished, this, &TImportLogDialog::updatePreview);
    updatePreview();
    m_startButton->setDefault(true);
    m_startButton->setFocus();
}

logs::LogOptions TImportLogDialog::chosenOptions() const
{
    logs::LogOptions options = m_surveyed;
    options.fuel = kFuels[std::max(0, m_fuel->currentIndex())];
    options.temperatureUnit = kTemperatureUnits[std::max(0, m_temperatureUnit->currentIndex())];
    options.combustiblesUnit = kCombustiblesUnits[std::max(0, m_combustiblesUnit->currentIndex())];
    options.oxygenBasis = kBases[std::max(0, m_oxygenBasis->currentIndex())];
    options.airTemperature.reset();
    options.airTemperatureColumn.reset();
    if (m_air->currentIndex() == kAirValue && !m_airValue->text().trimmed().isEmpty())
        options.airTemperature = m_airValue->text().trimmed().toStdString();
    else if (m_air->currentIndex() > kAirValue)
        options.airTemperatureColumn = m_air->currentData().toString().toStdString();
    options.decimalSign = m_numberForm->currentIndex() == 1 ? ',' : '.';
    // Each row of an analyzer's log is one line: a stray quote costs its own row alone.
    options.oneLinePerRow = true;
    options.localeDateOrder = localeDateOrder();
    return options;
}

void TImportLogDialog::updatePreview()
{
    m_airValue->setEnabled(m_air->currentIndex() == kAirValue);
    m_preview->clear();
    constexpr std::size_t kPreviewRows = 5;
    std::vector<logs::LogRow> rows;
    try {
        const std::string path = m_logPath.toStdString();
        const logs::LogOptions options = chosenOptions();
        rows =
            readingLog(path, [&](std::FILE* file) { return logs::previewLog(file, options, m_format, kPreviewRows); });
    } catch (const std::exception& error) {
        // A choice the header refuses (a column that is not right for the air) is said in the list.
        m_preview->addTopLevelItem(
            new QTreeWidgetItem(QStringList{QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                            QString::fromStdString(error.what())}));
        m_startButton->setEnabled(false);
        return;
    }
    m_startButton->setEnabled(true);
    QList<QTreeWidgetItem*> items;
    for (const logs::LogRow& row : rows) {
        const QString taken = row.takenAt.empty() ? QString() : shown::localTime(row.takenAt);
        if (row.error) {
            QString message = QString::fromStdString(*row.error);
            const QString prefix = QStringLiteral("line %1: ").arg(row.line);
            if (message.startsWith(prefix))
                message.remove(0, prefix.size());
            items << new QTreeWidgetItem(QStringList{QString::number(row.line), QString(), QString(), QString(),
                                                     QString(), QString(), QString(), message});
            continue;
        }
        const auto withUnit = [](const std::string& text, const char* unit) {
            return QStringLiteral("%1 %2").arg(shown::qtText(text), itemText(unit));
        };
        items << new QTreeWidgetItem(QStringList{
            QString::number(row.line), taken, itemText(model::items::fuelText(row.fuel)),
            withUnit(row.temperature, model::items::temperatureUnitText(row.temperatureUnit)),
            QStringLiteral("%1 % %2").arg(shown::qtText(row.oxygen),
                                          itemText(model::items::oxygenBasisText(row.oxygenBasis)).toLower()),
            withUnit(row.combustibles.empty() ? std::string("0") : row.combustibles,
                     model::items::combustiblesUnitText(row.combustiblesUnit)),
            row.airTemperature.empty()
                ? QString()
                : withUnit(row.airTemperature, model::items::temperatureUnitText(row.airTemperatureUnit)),
            QStringLiteral("%1 %").arg(shown::qtText(row.efficiency))});
    }
    m_preview->addTopLevelItems(items);
}

void TImportLogDialog::refuse(const QString& message)
{
    m_started = true;
    m_choices->hide();
    m_said->hide();
    m_preview->hide();
    m_startButton->hide();
    showEnd(static_cast<int>(Outcome::Refused), 0, 0, message);
}

void TImportLogDialog::start()
{
    if (m_started)
        return;
    m_started = true;
    const logs::LogOptions defaults = chosenOptions();
    m_choices->setEnabled(false);
    m_startButton->hide();
    m_progress->show();
    // The locale's format was read on the dialog's thread: the import's thread reads nothing of the application's.
    m_thread.reset(QThread::create([this, defaults] { run(m_databasePath, m_boilerId, m_format, defaults); }));
    m_thread->start();
}

TImportLogDialog::~TImportLogDialog()
{
    // The thread uses the dialog's members to the end: it is stopped and waited for first.
    m_cancel = true;
    if (m_thread)
        m_thread->wait();
}

qint64 TImportLogDialog::storedCount() const
{
    return m_stored;
}

bool TImportLogDialog::hasEnded() const
{
    return m_ended;
}

bool TImportLogDialog::hasStarted() const
{
    return m_started;
}

void TImportLogDialog::run(const std::string& databasePath, store::Id boilerId, const model::NumberFormat& format,
                           const logs::LogOptions& chosen)
{
    QList<qint64> lines;
    QStringList messages;
    qint64 listed = 0;
    QTemporaryFile& failedFile = *m_failedFile;
    std::string csvLine;

    store::LogImportEvents events;
    events.cancel = &m_cancel;
    events.rowFailed = [&](long long line, const std::string& message) {
        csvLine.assign(std::to_string(line));
        csvLine += ',';
        // A message quotes the log's own captions and cells, which a spreadsheet must not run.
        text::appendCsvField(csvLine, model::inertCell(message, format));
        csvLine += "\r\n";
        if (failedFile.write(csvLine.data(), static_cast<qint64>(csvLine.size())) !=
            static_cast<qint64>(csvLine.size()))
            throw std::runtime_error("the failed rows cannot be kept in " + failedFile.fileName().toStdString() + ": " +
                                     failedFile.errorString().toStdString());
        if (listed < kListedRows) {
            ++listed;
            lines << line;
            messages << QString::fromStdString(message);
        }
    };
    // The failed rows go with the progress, so that a log of bad rows posts no more than its blocks.
    events.progress = [&](std::uint64_t bytesRead, std::uint64_t totalBytes) {
        Q_EMIT progressed(static_cast<qint64>(bytesRead), static_cast<qint64>(totalBytes), lines, messages,
                          QPrivateSignal());
        lines.clear();
        messages.clear();
    };

    std::string notices;
    events.notice = [&notices](const std::string& notice) { notices += (notices.empty() ? "" : "\n") + notice; };

    Outcome outcome = Outcome::Stored;
    logs::LogCounts counts;
    QString message;
    try {
        if (!failedFile.isOpen())
            throw std::runtime_error("the failed rows cannot be kept in a temporary file: " +
                                     failedFile.errorString().toStdString());
        // Opened, used and closed on this thread alone.
        const std::unique_ptr<store::Store> s = store::Store::open(databasePath);
        store::LogReadings readings;
        readings.takenAt = text::utcNow();
        readings.logName = m_logPath.toStdString();
        logs::LogOptions defaults = chosen;
        defaults.threads = std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
        counts = store::importLogFile(*s, boilerId, readings.logName, readings, defaults, format, events);
        if (!failedFile.flush())
            throw std::runtime_error("the failed rows cannot be kept in " + failedFile.fileName().toStdString() + ": " +
                                     failedFile.errorString().toStdString());
        message = QString::fromStdString(notices);
    } catch (const store::ImportCancelled&) {
        outcome = Outcome::Cancelled;
    } catch (const std::exception& error) {
        outcome = Outcome::Refused;
        message = QString::fromStdString(error.what());
    }
    if (!lines.isEmpty())
        Q_EMIT progressed(0, 0, lines, messages, QPrivateSignal());
    const bool stored = outcome == Outcome::Stored;
    Q_EMIT ended(static_cast<int>(outcome), stored ? counts.rows - counts.failed : 0, stored ? counts.failed : 0,
                 message, QPrivateSignal());
}

void TImportLogDialog::showProgress(qint64 bytesRead, qint64 totalBytes, const QList<qint64>& failedLines,
                                    const QStringList& failedMessages)
{
    if (totalBytes > 0)
        m_progress->setValue(static_cast<int>(std::min(bytesRead, totalBytes) * kProgressSteps / totalBytes));
    else if (bytesRead > 0)
        m_progress->setRange(0, 0); // a size not known: the bar shows that it is busy
    QList<QTreeWidgetItem*> items;
    for (qsizetype i = 0; i < failedLines.size() && i < failedMessages.size(); ++i)
        items << new QTreeWidgetItem(QStringList{QString::number(failedLines[i]), failedMessages[i]});
    m_failedRows->addTopLevelItems(items);
}

void TImportLogDialog::showEnd(int outcome, qint64 stored, qint64 failed, const QString& message)
{
    if (m_thread)
        m_thread->wait();
    m_ended = true;
    m_stored = stored;
    m_failed = failed;
    QString summary;
    switch (static_cast<Outcome>(outcome)) {
    case Outcome::Stored:
        m_progress->setRange(0, kProgressSteps);
        m_progress->setValue(kProgressSteps);
        summary = counted(stored, "reading", "readings") + QStringLiteral(" stored.");
        if (failed > 0) {
            summary += QLatin1Char(' ') + counted(failed, "row", "rows") +
                       QStringLiteral(" could not be computed and %1 not stored.")
                           .arg(failed == 1 ? QStringLiteral("was") : QStringLiteral("were"));
        }
        if (failed > kListedRows) {
            summary += QStringLiteral(" The list shows the first %1; Save Failed Rows keeps them all.")
                           .arg(QLocale().toString(kListedRows));
        }
        if (!message.isEmpty())
            summary += QLatin1Char('\n') + message; // how the log was read
        break;
    case Outcome::Cancelled:
        summary = QStringLiteral("The import was cancelled. Nothing was stored.");
        break;
    case Outcome::Refused:
        summary = QStringLiteral("The log could not be imported. Nothing was stored.\n") + message;
        break;
    }
    // Rows listed before a cancel or a failure were never stored: a list of them would mislead.
    if (static_cast<Outcome>(outcome) != Outcome::Stored)
        m_failedRows->clear();
    m_summary->setText(summary);
    m_summary->show();
    m_failedRows->setVisible(m_failedRows->topLevelItemCount() > 0);
    if (m_failedRows->isVisibleTo(this))
        resize(std::max(width(), 640), std::max(height(), 420)); // room for the list to be read
    m_saveButton->setVisible(failed > 0);
    m_cancelButton->hide();
    m_closeButton->show();
    m_closeButton->setDefault(true);
    m_closeButton->setFocus();
    Q_EMIT importEnded();
}

void TImportLogDialog::cancel()
{
    m_cancel = true;
    m_cancelButton->setEnabled(false);
}

void TImportLogDialog::reject()
{
    if (m_started && !m_ended) {
        cancel();
        return;
    }
    QDialog::reject();
}

void TImportLogDialog::closeEvent(QCloseEvent* event)
{
    if (m_ended || !m_started) {
        QDialog::closeEvent(event);
        return;
    }
    // The window goes at once; the import stops behind it and its end is shown should it open again.
    cancel();
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void TImportLogDialog::saveFailedRows()
{
    const std::optional<platform::SaveAsChoice> choice = platform::askSaveAs(
        this, QStringLiteral("Save Failed Rows"),
        QFileInfo(m_logPath).completeBaseName() + QStringLiteral(" failed rows.csv"),
        {{QStringLiteral("CSV table (*.csv)"), {QStringLiteral("csv")}}}, platform::NameSuffix::KeptIfAny);
    if (!choice)
        return;
    const QString& path = choice->paths.front();
    if (!m_failedFile->seek(0))
        throw std::runtime_error("The failed rows cannot be read back from " + m_failedFile->fileName().toStdString() +
                                 ": " + m_failedFile->errorString().toStdString());
    const QByteArray rows = m_failedFile->readAll();
    if (rows.size() != m_failedFile->size())
        throw std::runtime_error("The failed rows cannot be read back from " + m_failedFile->fileName().toStdString() +
                                 ": " + m_failedFile->errorString().toStdString());
    const QByteArray bytes = QByteArrayLiteral("Line,Message\r\n") + rows;
    platform::writeWhole({{path, bytes}});
}

} // namespace ui
