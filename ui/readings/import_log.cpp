#include "ui/readings/import_log.h"

#include "ui/look.h"

#include "model/result_table.h"
#include "platform/accessibility.h"
#include "platform/errorbox.h"
#include "platform/numbertext.h"
#include "platform/saving.h"
#include "store/log_import.h"
#include "text/csv_field.h"
#include "text/utc_time.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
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

} // namespace

TImportLogDialog::TImportLogDialog(QWidget* parent, std::string databasePath, store::Id boilerId, QString boilerCaption,
                                   QString logPath)
    : QDialog(parent)
    , m_logPath(std::move(logPath))
    , m_failedFile(std::make_unique<QTemporaryFile>())
{
    setObjectName(QStringLiteral("ImportLog"));
    setWindowTitle(QStringLiteral("Import Log"));
    setAccessibleName(platform::windowAccessibleName(look::windowCaption(), windowTitle()));

    m_caption = plainLabel(this, "ImportCaption", QStringLiteral("What is imported"));
    m_caption->setText(QStringLiteral("Importing %1 into %2").arg(QFileInfo(m_logPath).fileName(), boilerCaption));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ImportProgress"));
    m_progress->setAccessibleName(QStringLiteral("Import progress"));
    m_progress->setRange(0, kProgressSteps);
    m_progress->setValue(0);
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
    m_cancelButton = button(this, "CancelImport", QStringLiteral("Cancel"), QStringLiteral("Cancel import"));
    m_closeButton = button(this, "CloseImport", QStringLiteral("Close"), QStringLiteral("Close"));
    m_closeButton->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_saveButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_progress);
    layout->addWidget(m_summary);
    layout->addWidget(m_failedRows, 1);
    layout->addLayout(buttons);
    resize(560, 200);

    connect(m_cancelButton, &QPushButton::clicked, this, &TImportLogDialog::cancel);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { platform::guarded([this] { saveFailedRows(); }); });
    // Queued: the import's thread only posts; the widgets change on the dialog's own thread.
    connect(this, &TImportLogDialog::progressed, this, &TImportLogDialog::showProgress, Qt::QueuedConnection);
    connect(this, &TImportLogDialog::ended, this, &TImportLogDialog::showEnd, Qt::QueuedConnection);

    // A temporary file that cannot be made is said as the import's failure, on the same path as any other.
    m_failedFile->open();
    // The locale's format is read here: the import's thread reads nothing of the application's.
    m_thread.reset(QThread::create([this, databasePath = std::move(databasePath), boilerId,
                                    format = platform::numberFormat()] { run(databasePath, boilerId, format); }));
    m_thread->start();
}

TImportLogDialog::~TImportLogDialog()
{
    // The thread uses the dialog's members to the end: it is stopped and waited for first.
    m_cancel = true;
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

void TImportLogDialog::run(const std::string& databasePath, store::Id boilerId, const model::NumberFormat& format)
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
        logs::LogOptions defaults;
        defaults.threads = std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
        defaults.localeDateOrder = localeDateOrder();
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
    if (!m_ended) {
        cancel();
        return;
    }
    QDialog::reject();
}

void TImportLogDialog::closeEvent(QCloseEvent* event)
{
    if (m_ended) {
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
