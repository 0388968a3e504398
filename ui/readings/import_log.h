#pragma once

// Importing an analyzer's log into a boiler's history, from the readings window: the batch reader
// (its columns, options and errors, as `veltrix-calc batch` reads a log) computes each row, and the
// rows that could be computed are stored in one transaction.

#include "store/store.h"

#include "logs/options.h"
#include "model/number_format.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTemporaryFile;
class QThread;
class QTreeWidget;

namespace ui {

// A dialog that first shows how the chosen log will be read: the batch's choices (fuel, units,
// oxygen basis, combustion air, number form), each as the log's header gives it and said so, with
// its first rows as they will be read; Import then reads it on a thread of its own, with a progress
// bar and Cancel (which stores nothing), then lists the first 1,000 rows that failed with their line
// and message and can save all of them as CSV. A log whose header refuses it is said at once. The
// dialog opens its own connection to the store's file: a connection belongs to the thread that made it.
class TImportLogDialog : public QDialog {
    Q_OBJECT
public:
    // `logPath` is the file the user chose; `boilerCaption` names the boiler in the dialog's text
    // ("Boiler 2 at Northside School"). The import starts with Import (StartImport).
    TImportLogDialog(QWidget* parent, std::string databasePath, store::Id boilerId, QString boilerCaption,
                     QString logPath);
    ~TImportLogDialog() override;

    // How many readings the import stored: 0 until it has finished and committed.
    qint64 storedCount() const;
    // Whether the import has ended: stored, cancelled or refused.
    bool hasEnded() const;
    // Whether Import was pressed (or the log was refused before it could be).
    bool hasStarted() const;

    // The rows the list shows at most; Save Failed Rows writes every one.
    static constexpr int kListedRows = 1000;

    // Escape and closing the window stop an import that is running; Escape keeps the dialog open
    // to say so.
    void reject() override;

Q_SIGNALS:
    // Said on the dialog's thread once the import has ended and the dialog shows how.
    void importEnded();

    // From the import's thread, queued to the dialog's. The message of the end is the reason of a
    // refusal, or for a stored log how it was read.
    void progressed(qint64 bytesRead, qint64 totalBytes, const QList<qint64>& failedLines,
                    const QStringList& failedMessages, QPrivateSignal);
    void ended(int outcome, qint64 stored, qint64 failed, const QString& message, QPrivateSignal);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Outcome { Stored, Cancelled, Refused };

    void start();
    void refuse(const QString& message);
    logs::LogOptions chosenOptions() const;
    void showChoices();
    void updatePreview();
    void run(const std::string& databasePath, store::Id boilerId, const model::NumberFormat& format,
             const logs::LogOptions& defaults);
    void showProgress(qint64 bytesRead, qint64 totalBytes, const QList<qint64>& failedLines,
                      const QStringList& failedMessages);
    void showEnd(int outcome, qint64 stored, qint64 failed, const QString& message);
    void cancel();
    void saveFailedRows();

    QString m_logPath;
    std::string m_databasePath;
    store::Id m_boilerId = 0;
    model::NumberFormat m_format; // the user's, read on the dialog's thread
    logs::LogOptions m_surveyed;  // the options as the header gives them
    bool m_hasFuelColumn = false;
    bool m_started = false;
    std::atomic<bool> m_cancel{false};
    // Every failed row as a CSV line, written by the import's thread as the rows come, so that a
    // log whose every row fails costs a file, not memory; read back only when it is saved.
    std::unique_ptr<QTemporaryFile> m_failedFile;
    std::unique_ptr<QThread> m_thread;
    bool m_ended = false;
    qint64 m_stored = 0;
    qint64 m_failed = 0;

    QLabel* m_caption = nullptr;
    QWidget* m_choices = nullptr;
    QComboBox* m_fuel = nullptr;
    QComboBox* m_temperatureUnit = nullptr;
    QComboBox* m_combustiblesUnit = nullptr;
    QComboBox* m_oxygenBasis = nullptr;
    QComboBox* m_air = nullptr;
    QLineEdit* m_airValue = nullptr;
    QComboBox* m_numberForm = nullptr;
    QLabel* m_said = nullptr;
    QTreeWidget* m_preview = nullptr;
    QPushButton* m_startButton = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_failedRows = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};

} // namespace ui
