#pragma once

// Importing an analyzer's log into a boiler's history, from the readings window: the batch reader
// (its columns, options and errors, as `veltrix-calc batch` reads a log) computes each row, and the
// rows that could be computed are stored in one transaction.

#include "store/store.h"

#include <QDialog>
#include <QString>

#include <string>

namespace ui {

// A dialog that reads the chosen log on a thread of its own, with a progress bar and Cancel (which
// stores nothing), then lists the first 1,000 rows that failed with their line and message and can
// save all of them as CSV. The dialog opens its own connection to the store's file: a connection
// belongs to the thread that made it.
class TImportLogDialog : public QDialog {
    Q_OBJECT
public:
    // `logPath` is the file the user chose; `boilerCaption` names the boiler in the dialog's text
    // ("Boiler 2 at Northside School").
    TImportLogDialog(QWidget* parent, std::string databasePath, store::Id boilerId, QString boilerCaption,
                     QString logPath);
    ~TImportLogDialog() override;

    // How many readings the import stored: 0 until it has finished and committed.
    qint64 storedCount() const;
};

} // namespace ui
