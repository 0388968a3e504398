// The efficiency chart window, opened from the calculator's File menu: its marks are the pages'
// figures, it follows each calculation and the units, its charts go out as PNG and SVG and into the
// saved report as lines, and every text of it is whole.
#include "tests/support/calculator_fixture.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/visible_text.h"

#include "ui/charts/efficiency_chart.h"

#include "platform/dialogs.h"
#include "platform/saving.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTableWidget>
#include <QXmlStreamReader>

using namespace testing_support;

namespace {

class ChartWindowTest : public CalculatorFixture {
protected:
    void SetUp() override
    {
        CalculatorFixture::SetUp();
        openCalculator();
    }

    ui::TEfficiencyChartForm* chartWindow()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<ui::TEfficiencyChartForm*>(top); form && form->isVisible())
                return form;
        return nullptr;
    }

    ui::TEfficiencyChartForm* openChart()
    {
        triggerMenu("EfficiencyChart1");
        ui::TEfficiencyChartForm* form = chartWindow();
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
        return form;
    }

    void workedExample()
    {
        calculateWorkedExample();
        ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    }

    static QStringList markLabels(const platform::ChartView* chart)
    {
        QStringList labels;
        for (const platform::ChartMark& mark : chart->data().marks)
            labels << mark.label;
        return labels;
    }

    // The texts of a chart as drawn: each inside the chart and none over another.
    static QStringList cutChartTexts(const platform::ChartView* chart)
    {
        QStringList cut;
        const platform::ChartLayout& layout = chart->layout();
        const QRectF bounds(QPointF(0, 0), QSizeF(chart->size()));
        for (qsizetype i = 0; i < layout.textRects.size(); ++i) {
            if (!bounds.contains(layout.textRects[i]))
                cut << QStringLiteral("\"%1\" leaves the chart").arg(layout.texts[i]);
            for (qsizetype j = i + 1; j < layout.textRects.size(); ++j)
                if (layout.textRects[i].intersects(layout.textRects[j]))
                    cut << QStringLiteral("\"%1\" overlaps \"%2\"").arg(layout.texts[i], layout.texts[j]);
        }
        return cut;
    }
};

TEST_F(ChartWindowTest, the_marks_are_the_pages_figures_and_follow_each_calculation)
{
    ui::TEfficiencyChartForm* form = openChart();
    ASSERT_NE(form, nullptr);
    // Nothing calculated yet: an empty chart that says how to fill it.
    EXPECT_TRUE(form->OxygenChart->data().series.empty());
    EXPECT_TRUE(form->OxygenChart->data().description.contains("Calculate Efficiency"));

    workedExample();
    EXPECT_EQ(markLabels(form->OxygenChart), QStringList({"Current 69.8 %", "Desired 77.5 %"}));
    EXPECT_EQ(markLabels(form->TemperatureChart), QStringList({"Current 69.8 %"}));
    EXPECT_EQ(form->OxygenChart->data().x.caption, "Flue gas oxygen (% wet)");
    EXPECT_EQ(form->TemperatureChart->data().x.caption, "Flue gas temperature (°F)");
    ASSERT_EQ(form->OxygenChart->data().series.size(), 1U);
    EXPECT_EQ(form->OxygenChart->data().series[0].points.size(), 200U);
    EXPECT_EQ(form->OxygenChart->data().marks[0].at, QPointF(10, form->OxygenChart->data().marks[0].at.y()));
    EXPECT_EQ(form->OxygenChart->accessibleName(), "Efficiency against Flue Gas Oxygen");
    EXPECT_TRUE(form->OxygenChart->accessibleDescription().contains("69.8")) << form->OxygenChart->accessibleDescription().toStdString();

    // A new reading calculated: the chart redraws at it.
    clickTab(0);
    enter("PercentOxygen", "4.00");
    click("Button1");
    EXPECT_EQ(markLabels(form->OxygenChart).first(), "Current " + text("Efficiency") + " %");
    EXPECT_EQ(form->OxygenChart->data().marks[0].at.x(), 4);

    // Dry oxygen and desired combustibles of their own: the axis says dry, a second curve.
    choose("OxygenBasis", 1);
    click("Button1");
    clickTab(2);
    type("DesiredCombustibles", "50");
    click("Button3");
    EXPECT_EQ(form->OxygenChart->data().x.caption, "Flue gas oxygen (% dry)");
    ASSERT_EQ(form->OxygenChart->data().series.size(), 2U);
    EXPECT_EQ(form->OxygenChart->data().series[1].name, "At 50 PPM (desired)");

    // Metric units: the temperature axis in degrees C, the same efficiency marked.
    triggerMenu("Units2");
    EXPECT_EQ(form->TemperatureChart->data().x.caption, "Flue gas temperature (°C)");
    EXPECT_EQ(markLabels(form->TemperatureChart), QStringList({"Current " + text("Efficiency") + " %"}));
}

TEST_F(ChartWindowTest, each_chart_saves_as_png_and_svg_and_shows_as_a_table)
{
    workedExample();
    ui::TEfficiencyChartForm* form = openChart();
    ASSERT_NE(form, nullptr);
    const QString folder = tempDir.path();
    QString answer;
    platform::setSaveDialogForTesting([&answer](const QString&, const QStringList&) {
        return std::optional<platform::SaveChoice>(platform::SaveChoice{answer, 0});
    });
    const auto trigger = [form](const char* name) {
        auto* action = form->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    };
    answer = QDir(folder).filePath("oxygen.png");
    trigger("OxygenSavePng1");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    const QImage image(answer);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 300);

    answer = QDir(folder).filePath("temperature.svg");
    trigger("TemperatureSaveSvg1");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    QFile svg(answer);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    int paths = 0;
    bool titled = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && (xml.name() == QLatin1String("path") || xml.name() == QLatin1String("polyline")))
            ++paths;
        if (xml.isCharacters() && xml.text().toString().contains("Efficiency against Flue Gas Temperature"))
            titled = true;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GE(paths, 1);
    EXPECT_TRUE(titled);

    // Show as Table: the same figures as the chart's data, a row per point and mark.
    QList<QStringList> shown;
    platform::setDialogForTesting([&shown](QDialog& dialog) {
        auto* table = dialog.findChild<QTableWidget*>();
        EXPECT_NE(table, nullptr);
        for (int r = 0; table && r < table->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columnCount(); ++c)
                row << (table->item(r, c) ? table->item(r, c)->text() : QString());
            shown << row;
        }
        return 0;
    });
    trigger("OxygenShowAsTable1");
    const platform::ChartTable expected = platform::chartTable(form->OxygenChart->data());
    EXPECT_EQ(shown, expected.rows);
    EXPECT_EQ(shown.size(), 200 + 2);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QStringList& row) {
        return row.join('|').contains("69.8");
    })) << "the current reading's figure is in the table";
}

TEST_F(ChartWindowTest, the_saved_report_holds_the_charts_as_lines)
{
    workedExample();
    const QString path = QDir(tempDir.path()).filePath("report.pdf");
    platform::setSaveDialogForTesting([&path](const QString&, const QStringList&) {
        return std::optional<platform::SaveChoice>(platform::SaveChoice{path, 0});
    });
    triggerMenu("SaveReport1");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    const int pages = pageCount(path);
    const QString last = runTool("pdftotext", {"-layout", "-f", QString::number(pages), "-l", QString::number(pages), path, "-"});
    EXPECT_TRUE(last.contains("Efficiency against Flue Gas Oxygen")) << last.toStdString();
    EXPECT_TRUE(last.contains("Efficiency against Flue Gas Temperature")) << last.toStdString();
    EXPECT_TRUE(last.contains("Current 69.8 %")) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("Page %1 of %1").arg(pages))) << last.toStdString();
    // Vector: the chart is no picture in the file.
    const QString images = runTool("pdfimages", {"-list", "-f", QString::number(pages), "-l", QString::number(pages), path});
    EXPECT_EQ(images.split('\n', Qt::SkipEmptyParts).size(), 2) << "only the header lines: " << images.toStdString();
}

class ReadableChartTest : public ChartWindowTest {};

TEST_F(ReadableChartTest, every_text_of_the_chart_window_is_whole)
{
    workedExample();
    clickTab(0);
    choose("FuelType", 3); // coal: the lowest oxygen 0.4
    click("Button1");
    ui::TEfficiencyChartForm* form = openChart();
    ASSERT_NE(form, nullptr);
    for (const QSize size : {QSize(960, 480), QSize(720, 400)}) {
        form->resize(size);
        QCoreApplication::processEvents();
        form->OxygenChart->repaint();
        form->TemperatureChart->repaint();
        const QStringList cut = clippedTexts(form);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        for (const platform::ChartView* chart : {form->OxygenChart, form->TemperatureChart}) {
            ASSERT_FALSE(chart->layout().texts.isEmpty());
            const QStringList chartCut = cutChartTexts(chart);
            EXPECT_TRUE(chartCut.isEmpty()) << chart->objectName().toStdString() << ":\n"
                                            << chartCut.join('\n').toStdString();
        }
    }
}

} // namespace
