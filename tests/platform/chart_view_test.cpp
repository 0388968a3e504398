// The chart on the screen: its colours and ink, what a screen reader reads, hover, click, keys, the
// context menu, the table dialog, saving and copying.
#include "platform/chart.h"
#include "platform/dialogs.h"
#include "platform/saving.h"
#include "tests/platform/chart_test_support.h"
#include "tests/support/platform_test_support.h"
#include "tests/support/ui_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QXmlStreamReader>

#include <memory>

using namespace platform;
using namespace chart_tests;

namespace {

// ---- On the screen --------------------------------------------------------------------------

class ChartViewTest : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("ChartWindow"));
        window->resize(500, 340);
        view = new ChartView(window.get(), QStringLiteral("EfficiencyChart"));
        view->setGeometry(10, 10, 480, 320);
        ChartData data = efficiencyChart();
        // Markup in the series' own text lets the hover test tell escaped text from text shown as
        // rich text.
        data.series[0].pointText = [](int index) { return QStringLiteral("<b>Point</b> %1").arg(index); };
        // A gap at index 1 of the first series: the arrow keys must pass over it and the table
        // must leave its row out. Tests that ask for a position in this series have to use another
        // index.
        data.series[0].points[1] = QPointF(kNaN, kNaN);
        view->setData(data);
        // Key and focus events reach the view only in an active window, so a window that fails to
        // activate stops the test here.
        ASSERT_TRUE(platform_tests::showActive(window.get()));
        // Paints at once instead of waiting for the event loop, so the tests start from a view
        // that has been drawn.
        view->repaint();
    }
    void TearDown() override
    {
        // A tooltip is a window of its own and would otherwise outlive the test and be seen by the
        // next one. The dialog hook is cleared as well, because the function a test puts there
        // captures that test's local variables by reference.
        QToolTip::hideText();
        window.reset();
        platform::setDialogForTesting({});
        WindowTest::TearDown();
    }
    // Turns a data point into the widget pixel to aim the mouse at. It reads the view's current
    // layout, so it follows the data and size in force at the call. Rounding moves the target by
    // at most half a unit each way. Both indexes must exist and the point must be finite.
    QPoint positionOf(int series, int index) const
    {
        return view->layout()
            .position(view->data().series[static_cast<std::size_t>(series)].points[static_cast<std::size_t>(index)])
            .toPoint();
    }

    std::unique_ptr<QWidget> window;
    // Owned by the window as its Qt parent, so it dies with window.reset() and must not be used
    // after that.
    ChartView* view = nullptr;
};

TEST_F(ChartViewTest, draws_in_the_windows_base_colour_with_its_ink_in_the_plot_and_reads_as_its_title)
{
    const QImage picture = view->grab().toImage();
    // Worked out afresh from the widget's base colour rather than taken from the view, so the
    // comparison below can fail if the view draws with another palette.
    const ChartPalette palette = chartPaletteFor(view->palette().color(QPalette::Base));
    EXPECT_EQ(view->chartPalette().background, palette.background);
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 3), palette.background);
    int inked = 0;
    const QStringList faults = faultsOf(picture, view->layout(), palette, view->font(), &inked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // A blank picture would have no stray ink and so pass the fault check; a minimum of series
    // pixels inside the plot rules that out.
    EXPECT_GT(inked, 20);
    // Checked against the widget's own size, in logical units, and not just against the size of
    // the grabbed picture.
    const QRectF widget(QPointF(0, 0), QSizeF(view->size()));
    for (const QRectF& r : view->layout().textRects)
        EXPECT_TRUE(widget.contains(r));

    EXPECT_EQ(view->accessibleName(), view->data().title);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), view->data().title);
    EXPECT_EQ(accessible->text(QAccessible::Description), view->data().description);
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
}

TEST_F(ChartViewTest, hover_names_the_nearest_point_as_plain_text_and_a_click_chooses_it)
{
    // Sends the tooltip event directly, with no waiting for the hover delay, and returns the text
    // shown. An empty string means the view did not accept the event or no tooltip is visible.
    auto hover = [&](const QPoint& at) {
        QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &help);
        // A tooltip event left unaccepted shows none (the last one fades out).
        return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The series' own text, whatever it holds, shown as it is, not as markup.
    const QString own = hover(positionOf(0, 4) + QPoint(2, 1));
    EXPECT_TRUE(own.contains(QStringLiteral("&lt;b&gt;Point&lt;/b&gt; 4"))) << own.toStdString();
    // The default: "x, y" in the axes' forms.
    const QPointF p = view->data().series[1].points[10];
    const QString expected = axisText(view->data().x, view->layout().xTicks, p.x()) + QStringLiteral(", ") +
                             axisText(view->data().y, view->layout().yTicks, p.y());
    // Pins the wanted text to fixed digits. Without this line, a mistake in axisText would appear
    // in both the expected and the shown text and go unnoticed.
    EXPECT_EQ(expected, QStringLiteral("7.10, 76.03"));
    EXPECT_TRUE(hover(positionOf(1, 10)).contains(expected));
    // Far from every point: no tooltip.
    const QPoint empty(qRound(view->layout().plot.center().x()), qRound(view->layout().plot.top()) + 3);
    EXPECT_EQ(hover(empty), QString());

    QSignalSpy chosen(view, &ChartView::pointChosen);
    // Again slightly off the point. The signal carries the series first and the index second.
    QTest::mouseClick(view, Qt::LeftButton, {}, positionOf(1, 3) + QPoint(1, -2));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 1);
    EXPECT_EQ(chosen[0][1].toInt(), 3);
    QTest::mouseClick(view, Qt::LeftButton, {}, empty);
    EXPECT_EQ(chosen.size(), 1) << "a click on no point chose one";
}

TEST_F(ChartViewTest, left_and_right_step_through_the_first_series_passing_over_a_missing_value)
{
    view->setFocus();
    QSignalSpy chosen(view, &ChartView::pointChosen);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right); // index 1 is not finite
    QTest::keyClick(view, Qt::Key_Left);
    ASSERT_EQ(chosen.size(), 3);
    // With nothing chosen yet, Right takes index 0. The next Right passes over the gap at 1 to
    // reach 2, and Left passes over it again on the way back to 0.
    EXPECT_EQ((QList<int>{chosen[0][1].toInt(), chosen[1][1].toInt(), chosen[2][1].toInt()}), (QList<int>{0, 2, 0}));
    for (const QList<QVariant>& signal : chosen)
        EXPECT_EQ(signal[0].toInt(), 0);
    // At the end of the series the key changes nothing, so no signal is sent and the count stays
    // at three.
    QTest::keyClick(view, Qt::Key_Left); // already at the first
    EXPECT_EQ(chosen.size(), 3);
    ASSERT_TRUE(view->chosen());
    EXPECT_EQ(view->chosen()->index, 0);
    // A screen reader hears which point was chosen.
    EXPECT_TRUE(view->accessibleDescription().endsWith(
        QStringLiteral("Chosen: %1.").arg(view->pointDescription(*view->chosen()))))
        << view->accessibleDescription().toStdString();
}

TEST_F(ChartViewTest, the_context_menu_offers_saving_copying_and_the_table)
{
    QStringList offered;
    QTimer closer;
    closer.setInterval(10);
    // The entries can be read only while the menu is open, and they are compared as soon as
    // sendEvent returns. The timer therefore has to be running before the event is sent. Closing
    // the menu in the same tick keeps a later tick from listing the entries twice.
    QObject::connect(&closer, &QTimer::timeout, view, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                offered << a->text();
            menu->close();
        }
    });
    closer.start();
    // A way out after three seconds: it closes any popup, even one that is not a QMenu, so the
    // test ends with a failed comparison instead of hanging.
    QTimer::singleShot(3000, view, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    const QPoint at = view->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Save as PNG\u2026"), QStringLiteral("Save as SVG\u2026"),
                                    QStringLiteral("Copy"), QStringLiteral("Show as Table")}));
}

TEST_F(ChartViewTest, show_as_table_lists_the_rows_of_the_chart_table_in_a_named_dialog)
{
    const ChartTable expected = chartTable(view->data());
    QList<QStringList> rows;
    QStringList header;
    QString dialogName;
    QString tableName;
    // Everything needed is copied out of the dialog inside this function, and the checks run after
    // showAsTable has returned. If the table is not found, the names and rows stay empty and the
    // comparisons below fail.
    platform::setDialogForTesting([&](QDialog& dialog) {
        dialogName = dialog.accessibleName();
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("ChartTable"));
        if (!table)
            return 0;
        tableName = table->accessibleName();
        for (int c = 0; c < table->columnCount(); ++c)
            header << table->horizontalHeaderItem(c)->text();
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columnCount(); ++c)
                row << table->item(r, c)->text();
            rows << row;
        }
        return 0;
    });
    view->showAsTable();
    EXPECT_FALSE(dialogName.isEmpty());
    EXPECT_EQ(tableName, view->data().title);
    EXPECT_EQ(header, expected.header);
    EXPECT_EQ(rows, expected.rows);
    // The first series gives 20 rows because its point 1 is missing, the second gives 21 and the
    // two marks one each: 43 in all.
    EXPECT_EQ(rows.size(), 20 + 21 + 2); // a missing value is no row
}

TEST_F(ChartViewTest, save_as_png_and_svg_write_the_chosen_files_and_copy_puts_picture_and_table_on_the_clipboard)
{
    QStringList offeredTypes;
    QString chosen;
    // Stands in for the user's answer. It holds chosen by reference, so each step below sets the
    // path before it saves.
    platform::setSaveDialogForTesting([&](const QString& start, const QStringList& types) {
        offeredTypes << types;
        EXPECT_TRUE(start.endsWith(view->data().title + QStringLiteral(".png")) ||
                    start.endsWith(view->data().title + QStringLiteral(".svg")))
            << start.toStdString();
        return std::optional<SaveChoice>(SaveChoice{chosen, 0});
    });
    chosen = tempDir.filePath(QStringLiteral("chart")); // no suffix: the type's is added
    view->saveAsPng();
    const QImage png(tempDir.filePath(QStringLiteral("chart.png")));
    ASSERT_FALSE(png.isNull()) << errors.join(QLatin1Char('\n')).toStdString();
    // The file has device pixels: a view of 480 by 320 at a ratio of 2 is saved as 960 by 640.
    EXPECT_EQ(png.size(), (QSizeF(view->size()) * view->devicePixelRatioF()).toSize());

    chosen = tempDir.filePath(QStringLiteral("chart.svg"));
    view->saveAsSvg();
    QFile svg(chosen);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    // Reads the file to its end to prove it is well-formed XML. The loop also stops at the first
    // error, which hasError then reports.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // A file that cannot be written is said in the error box.
    chosen = tempDir.filePath(QStringLiteral("no such folder/chart.svg"));
    view->saveAsSvg();
    // The list was empty after the two good saves, so this one message belongs to the failed save.
    EXPECT_EQ(errors.size(), 1);

    view->copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasImage());
    const QStringList lines = copied->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const ChartTable table = chartTable(view->data());
    // One line for the header and one for each row. Empty parts were skipped above, so a line
    // break at the end of the text does not count as a line.
    ASSERT_EQ(lines.size(), table.rows.size() + 1);
    EXPECT_EQ(lines.front(), table.header.join(QLatin1Char('\t')));
    EXPECT_EQ(lines.back(), table.rows.back().join(QLatin1Char('\t')));
}

} // namespace
