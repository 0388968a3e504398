// Labels and result fields that follow their text, shrink a text too long for their room rather
// than cut it, and read to a screen reader as their caption and their value. That each change
// reaches a screen reader is checked through AT-SPI itself (tests/a11y).
#include "platform/controls.h"
#include "tests/support/ui_fixture.h"

#include <QAccessible>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

using namespace platform;

namespace {

// The designed font of these tests: the literal 13 they compare with is the pixel size set here,
// so the two change together.
QFont boldFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

class LabelTest : public testing_support::WindowTest {
protected:
    // The page is made after the base fixture is set up and has no size limits of its own tied to
    // the labels; they are placed on it by hand.
    void SetUp() override
    {
        WindowTest::SetUp();
        page = std::make_unique<QWidget>();
        page->resize(300, 100);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the page and the labels on it are destroyed while the base
        // fixture is still in place.
        page.reset();
        WindowTest::TearDown();
    }

    // Returns a label owned by the page through Qt's parent link, so callers do not delete it. Its
    // left edge at 8 is the start of the room that a right limit ends.
    Label* figure(const QString& text = {})
    {
        auto* label = new Label(page.get(), QStringLiteral("NewFuel"), text);
        label->setFont(boldFont());
        label->move(8, 80);
        label->setAutoSize(true);
        return label;
    }

    std::unique_ptr<QWidget> page;
};

} // namespace

TEST_F(LabelTest, an_auto_size_label_follows_every_change_of_its_text_from_its_left_edge)
{
    Label* label = figure();
    page->show();
    // The long text between two short ones makes the label both grow and shrink.
    for (const QString& text : {QStringLiteral("77.5"), QStringLiteral("120,941,935"), QStringLiteral("5")}) {
        label->setText(text);
        // The expected width is measured with the label's own current font, so it does not depend
        // on fixed pixel numbers.
        EXPECT_EQ(label->width(), label->fontMetrics().size(0, text).width()) << text.toStdString();
        EXPECT_EQ(label->pos(), QPoint(8, 80));
    }
    // Set while hidden, the size follows once the label shows.
    page->hide();
    label->setText(QStringLiteral("$1,234,567"));
    page->show();
    EXPECT_EQ(label->width(), label->fontMetrics().size(0, label->text()).width());
}

TEST_F(LabelTest, a_text_too_long_for_the_room_shrinks_the_font_and_a_short_one_restores_it)
{
    Label* label = figure();
    // The limit is a position on the page, not a width: from the left edge at 8 it leaves 136 - 8
    // = 128 pixels.
    label->setRightLimit(136);
    page->show();
    label->setText(QStringLiteral("1.34769230769083E31"));
    EXPECT_LT(label->font().pixelSize(), 13);
    EXPECT_GE(label->font().pixelSize(), Label::kSmallestFontPixels);
    EXPECT_LE(label->x() + label->width(), 136);
    label->setText(QStringLiteral("77.5"));
    // The size must come back from the designed font. Starting from the shrunk one would leave
    // every later text small.
    EXPECT_EQ(label->font().pixelSize(), 13);
    EXPECT_TRUE(label->font().bold());

    // A fixed-size label keeps its size and shrinks its font instead.
    auto* savings = new Label(page.get(), QStringLiteral("Savings"), QString());
    savings->setFont(boldFont());
    savings->setGeometry(0, 0, 137, 16);
    // Without auto-size the geometry is fixed, so the room is the label's own width of 137 pixels
    // and only the font can give way.
    savings->setShrinkToFit(true);
    savings->show();
    savings->setText(QStringLiteral("($123,456,789,012,345)"));
    EXPECT_EQ(savings->size(), QSize(137, 16));
    EXPECT_LE(savings->fontMetrics().horizontalAdvance(savings->text()), 137);
    savings->setText(QStringLiteral("$66,709"));
    EXPECT_EQ(savings->font().pixelSize(), 13);
}

TEST_F(LabelTest, a_unit_keeps_its_place_until_the_figure_reaches_it)
{
    Label* label = figure();
    label->setRightLimit(136);
    auto* unit = new Label(page.get(), QStringLiteral("WhatIfLabel2"), QStringLiteral("cu. ft."));
    unit->move(90, 79);
    unit->setAutoSize(true);
    // The unit is tied to the figure with a gap of 3 pixels, which counts only once the figure
    // gets that close to it.
    label->setFollower(unit, 3);
    page->show();
    label->setText(QStringLiteral("120,941,935"));
    // The figure still ends short of the unit, so the unit stays at its designed place.
    EXPECT_EQ(unit->pos(), QPoint(90, 79));
    label->setText(QStringLiteral("-12,345,678,901"));
    EXPECT_EQ(unit->x(), label->x() + label->width() + 3);
    // The right limit holds for figure and unit together: the figure leaves room for the unit
    // behind it, with one pixel of tolerance here.
    EXPECT_LE(unit->x() + unit->width(), 136 + 1);
    label->setText(QStringLiteral("1"));
    // The designed place is remembered, so a short figure brings the unit back from where it was
    // pushed.
    EXPECT_EQ(unit->pos(), QPoint(90, 79));
}

TEST_F(LabelTest, a_figure_reads_as_caption_value_and_unit)
{
    Label* label = figure();
    auto* unit = new Label(page.get(), QStringLiteral("WhatIfLabel2"), QStringLiteral("cu. ft."));
    // The unit is passed as a widget, not as a text, so a later change of its text can reach the
    // name.
    label->setAccessibleCaption(QStringLiteral("New annual fuel consumption"), unit);
    auto* field = new ResultField(page.get(), QStringLiteral("Efficiency"));
    auto* percent = new Label(page.get(), QStringLiteral("Label12"), QStringLiteral("%"));
    field->setAccessibleCaption(QStringLiteral("Efficiency"), percent);
    page->show();
    EXPECT_EQ(label->accessibleName(), "New annual fuel consumption"); // no value yet
    label->setText(QStringLiteral("120,941,935"));
    EXPECT_EQ(label->accessibleName(), "New annual fuel consumption, 120,941,935 cu. ft.");
    // Only the unit changes here; the figure's name must follow without a new setText on the
    // figure.
    unit->setText(QStringLiteral("Gallons"));
    EXPECT_EQ(label->accessibleName(), "New annual fuel consumption, 120,941,935 Gallons");

    field->setText(QStringLiteral("-15.2"));
    EXPECT_EQ(field->accessibleName(), "Efficiency, -15.2 %");
    percent->setText(QStringLiteral("percent"));
    EXPECT_EQ(field->accessibleName(), "Efficiency, -15.2 percent");
}

TEST_F(LabelTest, a_result_field_shrinks_a_figure_too_long_for_it)
{
    auto* field = new ResultField(page.get(), QStringLiteral("FuelPerYear"));
    field->setFont(boldFont());
    field->setGeometry(168, 10, 97, 24);
    page->show();
    field->setText(QStringLiteral("1.25501432664598E31"));
    EXPECT_LT(field->font().pixelSize(), 13);
    // The text has 97 - 4 = 93 pixels, because the line edit keeps 2 on each side.
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), 97 - 4);
    field->setText(QStringLiteral("134,283,668"));
    EXPECT_EQ(field->font().pixelSize(), 13);
}

// Labels and result fields share one rule for a text too long for their room, checked on each kind
// with the same room and the same texts in turn: a text that fits keeps the designed font, a longer
// one shrinks the font until it fits, one too long for any font stops at the floor rather than
// going below it, and a short text afterwards brings the designed font back.
TEST_F(LabelTest, every_fitted_control_keeps_shrinks_or_floors_its_font_by_the_length_of_its_text)
{
    constexpr int room = 137;
    Label* autoSize = figure();
    // The limit is a position, so the left edge is added: 8 + 137 = 145.
    autoSize->setRightLimit(autoSize->x() + room);
    auto* fixed = new Label(page.get(), QStringLiteral("Savings"), QString());
    fixed->setFont(boldFont());
    fixed->setGeometry(0, 0, room, 16);
    fixed->setShrinkToFit(true);
    auto* field = new ResultField(page.get(), QStringLiteral("FuelPerYear"));
    field->setFont(boldFont());
    field->setGeometry(0, 40, room + 4, 24); // a line edit keeps 2 pixels either side of its text
    page->show();

    const auto advance = [](const QWidget* control, const QString& text) {
        return control->fontMetrics().horizontalAdvance(text);
    };
    // QWidget has no setText, so each row brings its own. The lambdas capture the controls, which
    // is why std::function is used and not a function pointer.
    const struct {
        const char* kind;
        QWidget* control;
        std::function<void(const QString&)> setText;
        std::function<bool()> fits;
    } controls[] = {
        {"auto-size label", autoSize, [&](const QString& text) { autoSize->setText(text); },
         [&] { return autoSize->width() <= room; }},
        {"fixed-size label", fixed, [&](const QString& text) { fixed->setText(text); },
         [&] { return advance(fixed, fixed->text()) <= room; }},
        {"result field", field, [&](const QString& text) { field->setText(text); },
         [&] { return advance(field, field->text()) <= room; }},
    };
    enum class Font { Designed, Shrunk, Floor };
    const struct {
        QString text;
        Font font;
    } texts[] = {
        {QStringLiteral("77.5"), Font::Designed},
        {QStringLiteral("-12,345,678,901,234,567"), Font::Shrunk},
        {QStringLiteral("123,456,789,012,345,678,901,234,567,890,123,456,789,012"), Font::Floor},
        {QStringLiteral("$66,709"), Font::Designed},
    };
    // The order of the texts matters: the last one follows the text that reached the floor, so it
    // checks the way back from the smallest font.
    for (const auto& control : controls) {
        for (const auto& step : texts) {
            // Names the control and the text in every failure of this pass, as the checks below
            // are shared by twelve combinations.
            SCOPED_TRACE(std::string(control.kind) + ": " + step.text.toStdString());
            control.setText(step.text);
            const int pixels = control.control->font().pixelSize();
            switch (step.font) {
            case Font::Designed:
                EXPECT_EQ(pixels, 13);
                EXPECT_TRUE(control.fits());
                break;
            case Font::Shrunk:
                EXPECT_LT(pixels, 13);
                // Strictly above the floor, so this text shows a size found by fitting and not the
                // smallest one used as a fallback.
                EXPECT_GT(pixels, Label::kSmallestFontPixels);
                EXPECT_TRUE(control.fits());
                break;
            case Font::Floor:
                EXPECT_EQ(pixels, Label::kSmallestFontPixels);
                // At the floor the text is still wider than its room: legibility wins over
                // fitting, and the overflow is accepted.
                EXPECT_FALSE(control.fits());
                break;
            }
            // Refitting changes only the size, so the weight of the designed font has to survive
            // each step.
            EXPECT_TRUE(control.control->font().bold());
        }
    }
}

TEST_F(LabelTest, a_selector_reads_as_its_caption_and_its_value)
{
    auto* selector = new Selector(page.get(), QStringLiteral("TempUnits"),
                                  {QStringLiteral("Degrees F"), QStringLiteral("Degrees C")});
    selector->setAccessibleCaption(QStringLiteral("Flue gas temperature unit"));
    selector->setItemIndex(0);
    page->show();
    // Qt owns the returned interface, so it is not deleted here. The same pointer is asked again
    // after the selection changes, which shows that the name is not a copy taken once.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(selector);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Flue gas temperature unit, Degrees F");
    EXPECT_EQ(accessible->text(QAccessible::Value), "Degrees F");
    ASSERT_NE(accessible->actionInterface(), nullptr);
    // This action lets a screen reader open the list of choices without a mouse or a key press.
    EXPECT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    selector->setItemIndex(1);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Flue gas temperature unit, Degrees C");
}
