// The Emissions window, opened from the calculator's File menu: its fields edit the model's gases,
// leaving one runs its check, each Calculate Efficiency fills its results (a bad gas stopping
// nothing), the limit follows Calculate Annual Fuel Cost, the calculator's pages stay as they were,
// and every text of it is whole and every control named for a screen reader.
#include "tests/support/calculator_fixture.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/visible_text.h"

#include "ui/emissions/emissions.h"

#include "platform/saving.h"

#include <QDir>

#include <QLabel>
#include <QLineEdit>

using namespace testing_support;
using model::Text;

namespace {

class EmissionsWindowTest : public CalculatorFixture {
protected:
    void SetUp() override
    {
        CalculatorFixture::SetUp();
        openCalculator();
        triggerMenu("Emissions1");
        form = added->emissions();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    QLineEdit* field(Text text) { return static_cast<QLineEdit*>(form->control(text)); }
    QString shown(Text text)
    {
        auto* label = qobject_cast<QLabel*>(form->control(text));
        return label ? label->text() : field(text)->text();
    }

    // Types into a gas field and leaves it with Return, as a user ends an entry.
    void typeGas(Text text, const QString& typed)
    {
        QLineEdit* edit = field(text);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    ui::TEmissionsForm* form = nullptr;
};

// A calculator window's texts of its four pages, by control name.
QMap<QString, QString> pageTexts(QWidget* calculator)
{
    QMap<QString, QString> texts;
    for (int i = 0; i < model::kPageTextCount; ++i) {
        const QString name = QString::fromLatin1(model::nameOf(static_cast<Text>(i)));
        for (QWidget* control : calculator->findChildren<QWidget*>(name)) {
            if (auto* label = qobject_cast<QLabel*>(control))
                texts[name] = label->text();
            else if (auto* edit = qobject_cast<QLineEdit*>(control))
                texts[name] = edit->text();
        }
    }
    return texts;
}

} // namespace

TEST_F(EmissionsWindowTest, each_calculate_efficiency_fills_the_models_figures_and_a_bad_gas_stops_nothing)
{
    EXPECT_EQ(shown(Text::ReferenceOxygen), "3");
    // By hand, natural gas at 10.00 % wet (dry 20.9 x 10610 x 10 / (20.9 x 8710 + 10 x 1900) =
    // 11.030), 600 F: lambda 20.9 / 9.870 = 2.1176; NO 40 + NO2 5 at 3 %: 45 x 18 / 9.970 = 81.24.
    typeGas(Text::NitricOxide, "40");
    typeGas(Text::NitrogenDioxide, "5");
    typeGas(Text::CarbonMonoxide, "12x");
    ASSERT_EQ(errors.size(), 1);
    errors.clear();
    click("Button1");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_FALSE(text("Efficiency").isEmpty());
    EXPECT_EQ(shown(Text::AirRatio), "2.12");
    EXPECT_EQ(shown(Text::NoxAtReference), "81");
    EXPECT_EQ(shown(Text::CoAtReference), "");
    EXPECT_EQ(shown(Text::EfficiencyBasis), "Gross (higher heating value)");
    for (int i = model::kPageTextCount; i < model::kTextCount; ++i) {
        const auto text = static_cast<Text>(i);
        EXPECT_EQ(shown(text).toStdString(), calculator->model().text(text)) << model::nameOf(text);
    }
    // The limit once the boiler's output is known: 500 hp is 4905 kW, 9 %.
    EXPECT_EQ(shown(Text::FlueGasLossLimit), "");
    enterBoiler("500", 0, "8000", 0, "70", "5.00");
    click("Button2");
    EXPECT_EQ(shown(Text::FlueGasLossLimit), "9");
    EXPECT_EQ(shown(Text::FlueGasLossWithinLimit), calculator->model().text(Text::FlueGasLossWithinLimit).c_str());
}

TEST_F(EmissionsWindowTest, leaving_a_field_keeps_empty_raises_below_zero_and_bounds_the_reference)
{
    typeGas(Text::SulfurDioxide, "");
    EXPECT_EQ(shown(Text::SulfurDioxide), "");
    typeGas(Text::SulfurDioxide, "-3");
    EXPECT_EQ(shown(Text::SulfurDioxide), "0");
    typeGas(Text::ReferenceOxygen, "25");
    EXPECT_EQ(shown(Text::ReferenceOxygen), "20");
    typeGas(Text::ReferenceOxygen, "");
    EXPECT_EQ(shown(Text::ReferenceOxygen), "3");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    typeGas(Text::NitrogenOxides, "abc");
    ASSERT_EQ(errors.size(), 1);
    const QString gasError = errors.first();
    EXPECT_EQ(shown(Text::NitrogenOxides), "abc");
    // The program's one number error, as the calculator's own fields give it.
    model::Calculator probe = calculator->model();
    probe.setText(Text::PercentOxygen, "abc");
    EXPECT_EQ(gasError.toStdString(), probe.leavePercentOxygen().error.value_or(""));
    // Coal takes its 6 %.
    choose("FuelType", 3);
    EXPECT_EQ(shown(Text::ReferenceOxygen), "6");
}

TEST_F(EmissionsWindowTest, the_calculators_pages_are_as_they_were_and_clear_form_empties_the_gases)
{
    const QMap<QString, QString> before = pageTexts(calculator.get());
    const QSize size = calculator->size();
    typeGas(Text::CarbonMonoxide, "40");
    EXPECT_EQ(pageTexts(calculator.get()), before);
    EXPECT_EQ(calculator->size(), size);
    triggerMenu("ClearForm1");
    EXPECT_EQ(shown(Text::CarbonMonoxide), "");
}

TEST_F(EmissionsWindowTest, the_fields_are_visited_in_order_and_every_control_is_named)
{
    const Text order[] = {Text::CarbonMonoxide, Text::NitricOxide,   Text::NitrogenDioxide,
                          Text::NitrogenOxides, Text::SulfurDioxide, Text::ReferenceOxygen};
    // The next control the Tab key stops at after each field.
    const auto nextTabStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (next != from && !((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(next->window())))
            next = next->nextInFocusChain();
        return next;
    };
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(nextTabStop(field(order[i])), field(order[i + 1])) << model::nameOf(order[i]);
    EXPECT_EQ(field(Text::CarbonMonoxide)->accessibleName(), "CO, PPM");
    EXPECT_EQ(field(Text::ReferenceOxygen)->accessibleName(), "Reference Oxygen, % dry");
    for (int i = model::kPageTextCount; i < model::kTextCount; ++i) {
        QWidget* control = form->control(static_cast<Text>(i));
        ASSERT_NE(control, nullptr) << model::nameOf(static_cast<Text>(i));
        EXPECT_EQ(control->objectName().toStdString(), model::nameOf(static_cast<Text>(i)));
        EXPECT_FALSE(control->accessibleName().isEmpty()) << model::nameOf(static_cast<Text>(i));
    }
    // The basis is said beside the efficiency.
    bool said = false;
    for (QWidget* control : calculator->findChildren<QWidget*>(QStringLiteral("Efficiency")))
        said = said || control->toolTip().contains("higher heating value");
    EXPECT_TRUE(said);
}

using ReadableEmissionsWindowTest = EmissionsWindowTest;

// Run at the larger screens' scale factors too (calculator_tests.cmake).
TEST_F(ReadableEmissionsWindowTest, every_text_is_whole_with_every_figure_filled)
{
    for (const auto& [text, typed] : {std::pair{Text::CarbonMonoxide, "40000"}, std::pair{Text::NitricOxide, "3800"},
                                      std::pair{Text::NitrogenDioxide, "200"}, std::pair{Text::SulfurDioxide, "3000"}})
        typeGas(text, QString::fromLatin1(typed));
    click("Button1");
    enterBoiler("500", 0, "8000", 0, "70", "5.00");
    click("Button2");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_FALSE(shown(Text::So2LbPerMMBtu).isEmpty());
    // As drawn: once the event loop has let the window lay itself out for its new texts.
    QTest::qWait(100);
    EXPECT_EQ(clippedTexts(form), QStringList());
    form->resize(form->minimumSizeHint());
    QApplication::processEvents();
    EXPECT_EQ(clippedTexts(form), QStringList());
}

TEST_F(EmissionsWindowTest, copy_results_and_the_saved_report_list_the_emissions_with_their_limit)
{
    typeGas(Text::NitrogenOxides, "45");
    click("Button1");
    enterBoiler("20", 2, "2000", 0, "50", "5.00"); // 20 BTU output per hour: below 4 kW, no limit
    click("Button2");
    EXPECT_EQ(shown(Text::FlueGasLossLimit), "None");
    enterBoiler("60000", 2, "2000", 0, "50", "5.00"); // 17.6 kW: 11 %
    click("Button2");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(shown(Text::FlueGasLossLimit), "11");

    const QString path = QDir(tempDir.path()).filePath("report.pdf");
    platform::setSaveDialogForTesting([&path](const QString&, const QStringList&) {
        return std::optional<platform::SaveChoice>(platform::SaveChoice{path, 0});
    });
    triggerMenu("SaveReport1");
    platform::setSaveDialogForTesting({});
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    const QString report = runTool("pdftotext", {"-layout", path, "-"});
    for (const QString& line :
         {QStringLiteral("Efficiency Basis"), QStringLiteral("Gross (higher heating value)"),
          QStringLiteral("NOx (as NO2) Mass Concentration"), QStringLiteral("Flue Gas Loss Limit"),
          QStringLiteral("Flue Gas Loss Within Limit"), QStringLiteral("Reference Oxygen"),
          QStringLiteral("12. The efficiency of these pages is on the gross basis")})
        EXPECT_TRUE(report.contains(line)) << line.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("mg/m³"))) << report.toStdString();
}
