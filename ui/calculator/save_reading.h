#pragma once

// Save Reading: the calculator's last calculations kept as a reading of a boiler at a site.

#include "store/store.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {

// Asks which site and boiler the reading is of (chosen from the store's or typed new), its label
// ("before", "after" or free text), the technician and a note. Fields changed since the results were
// calculated are named, with a button that calculates again first: a reading keeps the inputs its
// results came from, never fields typed since.
class TSaveReadingDialog : public QDialog {
    Q_OBJECT
public:
    // What the dialog offers at first: the site, boiler and technician of the reading saved last.
    struct Offered {
        QString site;
        QString boiler;
        QString technician;
    };

    // `changedSince` gives the captions of the fields changed since; `recalculate` runs the
    // calculations again.
    TSaveReadingDialog(QWidget* parent, store::Store& store, std::function<QStringList()> changedSince,
                       std::function<void()> recalculate, const Offered& offered = {});

    QString siteName() const;
    QString boilerName() const;
    QString label() const;
    QString technician() const;
    QString note() const;

    void accept() override; // refuses an empty site or boiler name

private:
    void showChanges();
    void fillBoilers();

    store::Store& m_store;
    std::vector<store::Site> m_sites;
    std::function<QStringList()> m_changedSince;
    std::function<void()> m_recalculate;
    QComboBox* m_site = nullptr;
    QComboBox* m_boiler = nullptr;
    QComboBox* m_label = nullptr;
    QLineEdit* m_technician = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QLabel* m_changes = nullptr;
    QPushButton* m_recalculateButton = nullptr;
};

// A reading as saved, with the site and boiler it is of.
struct SavedReading {
    store::Site site;
    store::Boiler boiler;
    store::Reading reading;
};

// The reading of `values`, saved into the store under the dialog's site and boiler (made when new; a
// new boiler takes the fuel and the Fuel Cost page's data of the reading), taken now.
SavedReading saveReading(store::Store& store, const TSaveReadingDialog& dialog,
                         std::vector<store::ReadingValue> values);

// What Save Reading says once it has saved: the reading, its boiler and site, and the store's file.
QString savedText(const SavedReading& saved, const std::string& storePath);

} // namespace ui
