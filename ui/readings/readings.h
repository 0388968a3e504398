#pragma once

// The readings window: the kept readings by site and boiler, newest first, with search, rename,
// delete, the chosen boiler's trend (ui/readings/trend.h), Open in Calculator, two readings
// compared, the before-and-after report, a log imported into a boiler, and the whole store exported
// and imported as one backup file.

#include "ui/readings/comparison_report.h"

#include "store/store.h"

#include "platform/saving.h"

#include <QWidget>

#include <functional>
#include <optional>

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

// The reading chosen to open, with the site and boiler it is of.
struct OpenedReading {
    store::Site site;
    store::Boiler boiler;
    store::Reading reading;
};

class TReadingsForm : public QWidget {
    Q_OBJECT
public:
    using OpenInCalculator = std::function<void(const OpenedReading&)>;
    explicit TReadingsForm(OpenInCalculator open);
    ~TReadingsForm() override;

    // Reads the sites and boilers afresh, keeping the chosen boiler; throws store::StoreError.
    void refresh();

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

private:
    void buildControls();
    void chooseBoiler();
    void filter();
    void compareChosen();
    void renamed(QTreeWidgetItem* item);
    std::vector<store::Reading> chosenReadings() const;
    std::optional<report::Comparison> comparison() const;
    // The trend on a page of the before-and-after report.
    std::vector<platform::FigurePage> trendPage() const;

    OpenInCalculator m_open;
    QLineEdit* m_search = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTableView* m_readings = nullptr;
    ReadingsModel* m_model = nullptr;
    QSortFilterProxyModel* m_filtered = nullptr;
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
