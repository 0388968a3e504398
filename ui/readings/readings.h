#pragma once

// The readings window (ui/readings/): the kept readings by site and boiler, newest first, with
// search, rename, delete, the chosen boiler's trend, Open in Calculator, two readings compared, the
// before-and-after report, a log imported into a boiler, and the whole store exported and imported
// as one backup file.
//   readings.*          the window: its controls and their handlers
//   readings_model.*    its list of a boiler's readings, read a page at a time
//   reading_texts.*     the texts it shows of a reading: times, values with units, captions
//   trend.*             the chosen boiler's trend (TTrendPane)
//   import_log.*        TImportLogDialog, a log imported into a boiler's history
// The store is ui/kept_readings.h, the before-and-after report ui/reports/comparison_report.h. A
// reading opened goes to the calculator by the readingOpened signal, which the window set connects.
// The window is one of those added to the designed ones: laid out by Qt's layouts, it fits any screen.

#include "ui/kept_readings.h"
#include "ui/reports/comparison_report.h"

#include "store/store.h"

#include "platform/saving.h"

#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

class ReadingsModel;
class TTrendPane;

class TReadingsForm : public QWidget {
    Q_OBJECT
public:
    TReadingsForm();
    ~TReadingsForm() override;

    // Reads the sites and boilers afresh, keeping the chosen boiler; throws store::StoreError.
    void refresh();
    // Reads them afresh and brings the window to the front, its tree of sites and boilers focused.
    void showRead();

    // The handlers of the window's buttons and menu commands.
    void OpenInCalculatorClick();
    void RenameClick();
    void DeleteClick();
    void ImportLogClick();
    void ComparisonReportClick();
    void ExportAllClick();
    void ImportAllClick();
    // Selects the reading in the list (a point chosen on the trend), its page read first.
    void selectReading(store::Id id);

Q_SIGNALS:
    // Open in Calculator: the reading chosen, read whole from the store.
    void readingOpened(const OpenedReading& opened);

private:
    void buildControls();
    void chooseBoiler();
    void filter();
    // The text the chosen boiler's readings are searched for: none when the search names the boiler.
    std::string readingSearch() const;
    void compareChosen();
    void renamed(QTreeWidgetItem* item);
    std::vector<store::Reading> chosenReadings() const;
    std::optional<report::Comparison> comparison() const;
    // The trend on a page of the before-and-after report.
    std::vector<platform::FigurePage> trendPage() const;

    QLineEdit* m_search = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTableView* m_readings = nullptr;
    ReadingsModel* m_model = nullptr;
    QSortFilterProxyModel* m_filtered = nullptr;
    std::string m_shownSearch; // what the list was last searched for
    TTrendPane* m_trend = nullptr;
    QTableWidget* m_comparison = nullptr;
    QLabel* m_savings = nullptr;
    QPushButton* m_openButton = nullptr;
    QPushButton* m_reportButton = nullptr;
    QPushButton* m_importButton = nullptr;
    std::optional<store::Site> m_site;
    std::optional<store::Boiler> m_boiler;
    bool m_filling = false;
};

} // namespace ui
